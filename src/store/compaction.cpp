#include "store/compaction.h"

#include "store/database.h"
#include "store/program_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>

#include <cstdio>
#include <unistd.h>

namespace store {
namespace {

void closeConnectionsTo(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const QString& name : QSqlDatabase::connectionNames()) {
        bool sameFile = false;
        {
            const QSqlDatabase db = QSqlDatabase::database(name, false);
            QString file = db.databaseName();
            if (file.startsWith(QStringLiteral("file:"))) {
                file = QUrl::fromPercentEncoding(file.mid(5).section(QLatin1Char('?'), 0, 0)
                                                     .toUtf8());
            }
            sameFile = QFileInfo(file).canonicalFilePath() == canonical;
        }
        if (sameFile)
            closeConnection(name);
    }
}

bool syncFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return ::fsync(file.handle()) == 0;
}

} // namespace

bool compactFile(const QString& path) {
    if (!Funkcije::File_Exists(path))
        return false;
    const QString temp = path + QStringLiteral(".temp");
    if (QFile::exists(temp) && !QFile::remove(temp))
        return false;

    const QString connection = QStringLiteral("compaction");
    bool written = false;
    try {
        QSqlDatabase db = openConnection(path, connection);
        QSqlQuery query(db);
        query.prepare(QStringLiteral("VACUUM INTO ?"));
        query.addBindValue(temp);
        written = query.exec();
    } catch (const DatabaseError&) {
        written = false;
    }
    closeConnection(connection);

    // With our connections closed, a journal beside the file belongs to another process
    // in the middle of a change; replacing the file under it would pair its journal
    // with the wrong file.
    const bool heldElsewhere = QFile::exists(path + QStringLiteral("-journal")) ||
                               QFile::exists(path + QStringLiteral("-wal"));
    if (!written || heldElsewhere || !syncFile(temp)) {
        QFile::remove(temp);
        return false;
    }
    QFile::setPermissions(temp, QFile::permissions(path));
    // rename(2) replaces the old file in one step: a crash leaves either file whole.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) !=
        0) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

bool Compact_Database() {
    const QString path = ProgramFolder::file(QStringLiteral("data.mdb"));
    closeConnectionsTo(path);
    return compactFile(path);
}

} // namespace store
