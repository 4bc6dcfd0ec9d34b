#pragma once

#include <QSqlDatabase>
#include <QString>

namespace store {

// How much of the store goes when the open playlist is replaced.
enum class Emptying {
    // Opening a file, opening an address, closing: the live tables, the load snapshot,
    // the five backup slots, the playlist's name and its EPG address.
    WithSlots,
    // Creating a new playlist: the same but the five slots, which can be restored into it.
    KeepSlots,
};

// Empties the tables of `emptying`, groups first, then channels, then the playlist's name
// and EPG address. Runs inside the caller's transaction; false, with `error` set, when a
// statement fails.
bool emptyPlaylistTables(const QSqlDatabase& db, Emptying emptying, QString* error = nullptr);

// Izbrana_Playlista := one row holding `name` (a file path or an address, kept exactly as
// given). Runs inside the caller's transaction.
bool writePlaylistName(const QSqlDatabase& db, const QString& name, QString* error = nullptr);

// The stored name of the open playlist; "" when none is stored.
QString playlistName(const QSqlDatabase& db);

// True when Playlist holds at least one channel.
bool hasChannels(const QSqlDatabase& db);

// Replaces the open playlist by an empty one in one transaction: emptyPlaylistTables()
// and, when `name` is not null, writePlaylistName(). On failure everything is as before.
bool Replace_Playlist(const QSqlDatabase& db, Emptying emptying, const QString& name = QString(),
                      QString* error = nullptr);

} // namespace store
