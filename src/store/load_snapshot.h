#pragma once

#include "store/table_names.h"

#include <QSqlDatabase>
#include <QString>

namespace store {

// Replaces the rows of `to` by a copy of every row of `from`, groups first, then channels,
// in table order. Runs inside the caller's transaction (one statement pair per table), so
// it serves the load snapshot, the backup slots and any other whole-playlist copy.
// False, with `error` set, on failure or when a name is not a table of the store.
bool copyPlaylist(const QSqlDatabase& db, const TablePair& from, const TablePair& to,
                  QString* error = nullptr);

// Makes the open playlist a copy of `from` (a snapshot or slot) inside the caller's
// transaction, and the copy whole: a copy may disagree with itself (one half seeded from the
// live playlist when its table was added beside a half kept from an earlier load, or a count
// a command left stale), so every channel's group that has no group row gets one (after the
// highest number, of the kind of its first channel) and every group row counts the
// channels it holds (0 where none; a group never counted stays so while it holds none). A
// whole copy comes back exactly as it was taken.
bool restorePlaylist(const QSqlDatabase& db, const TablePair& from, QString* error = nullptr);

// True when the group table of `tables` holds no row (or cannot be read).
bool hasNoGroups(const QSqlDatabase& db, const TablePair& tables);

// True when the group table of `tables` counts channels (a group with a count above 0) of
// which the channel table holds not one: a pair whose channel half is missing or was
// emptied, which restored would leave groups without their channels. Counts a command
// left stale on a group of its own do not make a whole pair damaged. Also true when the
// tables cannot be read.
bool lacksItsChannels(const QSqlDatabase& db, const TablePair& tables);

// Why a snapshot or slot with lacksItsChannels() was not restored (a language text).
QString lacksItsChannelsText();

// Takes the load snapshot inside the caller's transaction: Playlist_backup and
// Grupa_backup become an exact copy of the live tables, and SS_Epg_backup of the guide
// address (SS_Epg).
bool takeLoadSnapshot(const QSqlDatabase& db, QString* error = nullptr);

// takeLoadSnapshot() in a transaction of its own; on failure the previous snapshot stays
// and false returns, with `error` (when given) set to the cause.
bool Backup(const QSqlDatabase& db, QString* error = nullptr);

enum class RestoreResult {
    Restored,
    SnapshotEmpty, // no snapshot to go back to: nothing was changed
    Damaged,       // its groups count channels it does not hold: nothing was changed
    Failed,        // rolled back: the live tables are as they were
};

// Brings the load snapshot back: the live tables become a copy of it made whole by
// restorePlaylist() (numbers, counts and kinds as loaded) and the guide address is the one the
// snapshot was taken with, so a save after it writes the header the load found. The snapshot stays,
// so this can be repeated. A snapshot that lacksItsChannels() is not restored. One transaction; on
// failure `error` (when given) is set to the cause.
RestoreResult Restore(const QSqlDatabase& db, QString* error = nullptr);

} // namespace store
