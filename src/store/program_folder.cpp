#include "store/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace store {
namespace {

QString& currentFolder() {
    static QString folder;
    return folder;
}

bool isLanguageFile(const QString& name) {
    return name.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive);
}

// Puts the installed language file in place of the user folder's copy when the two
// differ: whole, in one step, so a failure leaves the copy as it was. The contents decide,
// not the dates: a package may give its files any date.
void refreshLanguageFile(const QString& shipped, const QString& destination) {
    QFile from(shipped);
    QFile old(destination);
    if (!from.open(QIODevice::ReadOnly) || !old.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = from.readAll();
    if (text == old.readAll())
        return;
    old.close();
    QSaveFile to(destination);
    if (to.open(QIODevice::WriteOnly) && to.write(text) == text.size() && to.commit())
        QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

void ProgramFolder::fillFromShare(const QString& shareFolder, const QString& target) {
    const QDir share(shareFolder);
    if (!share.exists())
        return;
    const QStringList shipped = share.entryList(
        {QStringLiteral("*.mdb"), QStringLiteral("*.ini"), QStringLiteral("*.lng")}, QDir::Files);
    for (const QString& name : shipped) {
        const QString destination = target + QLatin1Char('/') + name;
        if (!QFile::exists(destination)) {
            if (QFile::copy(share.filePath(name), destination))
                QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner);
        } else if (isLanguageFile(name)) {
            // An upgrade ships texts the user's copy lacks; language files hold no user
            // data. The databases and Settings.ini are the user's and stay.
            refreshLanguageFile(share.filePath(name), destination);
        }
    }
}

QString ProgramFolder::resolve() {
    const QString exeFolder = QCoreApplication::applicationDirPath();
    if (!exeFolder.isEmpty() && QFile::exists(exeFolder + QStringLiteral("/data.mdb")))
        return exeFolder;

    QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (userFolder.isEmpty())
        return exeFolder;
    QDir().mkpath(userFolder);
    QFile::setPermissions(userFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    fillFromShare(QStringLiteral(KALVENTO_SHARE_DIR), userFolder);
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
