#include "store/compaction.h"

#include "store/database.h"
#include "store/file_holders.h"
#include "store/program_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <future>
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
                file =
                    QUrl::fromPercentEncoding(file.mid(5).section(QLatin1Char('?'), 0, 0).toUtf8());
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

// A crash can leave a journal that holds nothing to roll back (empty, or with a zeroed
// header). SQLite ignores such a journal but does not remove it until some later change
// commits, and while it lies there the file looks busy. Leaving the persistent journal
// mode makes SQLite delete the journal itself, under the lock that proves no other
// connection is writing; a hot journal is rolled back first. When the lock cannot be had
// the journal stays, and so does the file.
void dropIdleJournal(const QSqlDatabase& db) {
    QSqlQuery pragma(db);
    if (pragma.exec(QStringLiteral("PRAGMA journal_mode=PERSIST")))
        pragma.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

bool writeCompactedCopy(const QString& path, const QString& temp) {
    // Made and closed on the thread that writes the copy: a connection belongs to the
    // thread that made it.
    const QString connection = QStringLiteral("compaction");
    bool written = false;
    try {
        QSqlDatabase db = openConnection(path, connection);
        dropIdleJournal(db);
        QSqlQuery query(db);
        query.prepare(QStringLiteral("VACUUM INTO ?"));
        query.addBindValue(temp);
        written = query.exec();
    } catch (const DatabaseError&) {
        written = false;
    }
    closeConnection(connection);
    return written;
}

// With our own connections closed, a journal beside the file belongs to another process
// in the middle of a change, and a process that still has the file open would go on
// working on the replaced file, where it can no longer write.
bool heldElsewhere(const QString& path) {
    return QFile::exists(path + QStringLiteral("-journal")) ||
           QFile::exists(path + QStringLiteral("-wal")) || heldByAnotherProcess(path);
}

bool writeCompactedCopy(const QString& path, const QString& temp,
                        const WhileCompacting& whileWaiting) {
    if (!whileWaiting)
        return writeCompactedCopy(path, temp);
    std::future<bool> writing =
        std::async(std::launch::async, [&path, &temp] { return writeCompactedCopy(path, temp); });
    while (writing.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        whileWaiting();
    return writing.get();
}

} // namespace

bool compactFile(const QString& path, const WhileCompacting& whileWaiting) {
    if (!Funkcije::File_Exists(path))
        return false;
    const QString temp = path + QStringLiteral(".temp");
    if (QFile::exists(temp) && !QFile::remove(temp))
        return false;
    if (heldByAnotherProcess(path))
        return false;

    const bool written = writeCompactedCopy(path, temp, whileWaiting);
    if (!written || heldElsewhere(path) || !syncFile(temp)) {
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

bool Compact_Database(const WhileCompacting& whileWaiting) {
    const QString path = ProgramFolder::file(QStringLiteral("data.mdb"));
    closeConnectionsTo(path);
    return compactFile(path, whileWaiting);
}

} // namespace store
