/*
 * Empties the playlist tables, stores and reads the playlist's name, and combines both for
 * Replace_Playlist in one transaction. Every table name comes from the fixed lists or from
 * literals, so putting names into the DELETE text with arg() takes in no user data.
 */
#include "store/playlist_emptying.h"

#include "store/sql.h"
#include "store/table_names.h"
#include "store/transaction.h"

#include <QSqlError>
#include <QStringList>

namespace store {

namespace {

// The tables in the order they are emptied; every name comes from the fixed lists.
QStringList tablesToEmpty(Emptying emptying) {
    QStringList groups{tables::live().groups, tables::loadSnapshot().groups};
    QStringList channels{tables::live().channels, tables::loadSnapshot().channels};
    // Each slot's group table joins the group list and its channel table joins the channel list,
    // so all groups are still emptied before any channels.
    if (emptying == Emptying::WithSlots) {
        for (int k = 1; k <= tables::kSlotCount; ++k) {
            groups << tables::slot(k).groups;
            channels << tables::slot(k).channels;
        }
    }
    return groups + channels +
           QStringList{QStringLiteral("Izbrana_Playlista"), QStringLiteral("SS_Epg"),
                       QStringLiteral("SS_Epg_backup")};
}

} // namespace

bool emptyPlaylistTables(const QSqlDatabase& db, Emptying emptying, QString* error) {
    for (const QString& table : tablesToEmpty(emptying)) {
        // There is no WHERE clause, so every row goes. The loop stops at the first failing table;
        // tables emptied before it rely on the caller's transaction.
        if (!execute(db, QStringLiteral("DELETE FROM %1").arg(table), {}, error))
            return false;
    }
    return true;
}

bool writePlaylistName(const QSqlDatabase& db, const QString& name, QString* error) {
    // Deleting before inserting keeps the table at a single row.
    return execute(db, QStringLiteral("DELETE FROM Izbrana_Playlista"), {}, error) &&
           execute(db, QStringLiteral("INSERT INTO Izbrana_Playlista (Ime) VALUES (?)"), {name},
                   error);
}

QString playlistName(const QSqlDatabase& db) {
    // The earliest row wins. With no row the variant is invalid and toString() gives "".
    return scalar(db, QStringLiteral("SELECT Ime FROM Izbrana_Playlista ORDER BY rowid LIMIT 1"))
        .toString();
}

bool hasChannels(const QSqlDatabase& db) {
    // The result is valid only when a row came back.
    return scalar(db, QStringLiteral("SELECT 1 FROM Playlist LIMIT 1")).isValid();
}

bool Replace_Playlist(const QSqlDatabase& db, Emptying emptying, const QString& name,
                      QString* error) {
    Transaction transaction(db);
    if (!transaction.active()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    // These returns leave before commit(), so the changes are never committed.
    if (!emptyPlaylistTables(db, emptying, error))
        return false;
    // A null `name` (the default) skips the name entirely. An empty but non-null name is written
    // as an empty row.
    if (!name.isNull() && !writePlaylistName(db, name, error))
        return false;
    if (!transaction.commit()) {
        if (error)
            *error = transaction.commitError();
        return false;
    }
    return true;
}

} // namespace store
