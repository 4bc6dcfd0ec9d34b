#include "store/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace store {
namespace {

QString& currentFolder() {
    static QString folder;
    return folder;
}

// Copies the shipped files that the user folder lacks; files the user already has
// (their playlist, their settings) are never overwritten.
void fillFromShare(const QString& target) {
    const QDir share(QStringLiteral(KALVENTO_SHARE_DIR));
    if (!share.exists())
        return;
    const QStringList shipped = share.entryList(
        {QStringLiteral("*.mdb"), QStringLiteral("*.ini"), QStringLiteral("*.lng")}, QDir::Files);
    for (const QString& name : shipped) {
        const QString destination = target + QLatin1Char('/') + name;
        if (!QFile::exists(destination) && QFile::copy(share.filePath(name), destination))
            QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner);
    }
}

} // namespace

QString ProgramFolder::resolve() {
    const QString exeFolder = QCoreApplication::applicationDirPath();
    if (!exeFolder.isEmpty() && QFile::exists(exeFolder + QStringLiteral("/data.mdb")))
        return exeFolder;

    QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (userFolder.isEmpty())
        return exeFolder;
    QDir().mkpath(userFolder);
    QFile::setPermissions(userFolder,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    fillFromShare(userFolder);
    return userFolder;
}

QString ProgramFolder::path() {
    QString& folder = currentFolder();
    if (folder.isEmpty())
        folder = resolve();
    return folder;
}

void ProgramFolder::setPath(const QString& folder) {
    currentFolder() = QDir::cleanPath(QDir(folder).absolutePath());
}

QString ProgramFolder::file(const QString& name) {
    return path() + QLatin1Char('/') + name;
}

} // namespace store
