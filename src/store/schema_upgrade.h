#pragma once

#include <QSqlDatabase>
#include <QString>

namespace store {

enum class StoreVersion {
    Current, // made by this version, or brought up to it
    Older,   // made by an older version and not (yet) brought up to this one
    Newer,   // made by a newer version: this one would not read or write it correctly
};

// How the schema version of the store on `db` (PRAGMA user_version) compares with the
// schema this version ships.
StoreVersion storeVersion(const QSqlDatabase& db);

// Brings a data.mdb made by an older version up to the shipped schema, in place and in one
// transaction: every table, index and trailing column the store lacks is added, a load
// snapshot table that was missing starts as a copy of its live table (so the first
// "Restore original playlist" brings back what the user has, guide address included), and
// the store is stamped with the shipped version. Nothing is removed, renamed or emptied,
// so the user's playlist, slots and archive stay as they are. A current store is only
// looked over. False, with `error` set and the store as it was, when the store comes from
// a newer version (see storeVersion) or a change cannot be made (a write-protected file).
bool upgradeMainStore(const QSqlDatabase& db, QString* error = nullptr);

} // namespace store
