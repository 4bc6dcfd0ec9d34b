#include "support/temp_program_folder.h"

#include "store/database.h"
#include "store/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>

namespace testing_support {

QString TempProgramFolder::pristineFolder() {
    const QString fromEnvironment = qEnvironmentVariable("KALVENTO_PRISTINE_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(KALVENTO_BUILD_PRISTINE_DIR)
                                     : fromEnvironment;
}

QString TempProgramFolder::testData(const QString& relative) {
    return qEnvironmentVariable("KALVENTO_TEST_DATA") + QLatin1Char('/') + relative;
}

TempProgramFolder::TempProgramFolder(bool open) {
    if (!dir_.isValid())
        return;
    const QDir source(pristineFolder());
    const QStringList files = source.entryList(QDir::Files);
    if (files.isEmpty())
        return;
    for (const QString& name : files) {
        if (!QFile::copy(source.filePath(name), dir_.filePath(name)))
            return;
        QFile::setPermissions(dir_.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
    }
    store::ProgramFolder::setPath(dir_.path());
    valid_ = true;
    if (open)
        Funkcije::Open_Database();
}

TempProgramFolder::~TempProgramFolder() {
    // A folder kept in a static outlives the application, and with it Qt's list of
    // connections: touching that list then crashes, and the process is ending anyway.
    if (QCoreApplication::instance() == nullptr)
        return;
    for (const QString& name : QSqlDatabase::connectionNames())
        store::closeConnection(name);
}

} // namespace testing_support
