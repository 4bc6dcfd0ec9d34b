#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace store {

enum class StoreVersion {
    Current, // made by this version, or brought up to it
    Older,   // made by an older version and not (yet) brought up to this one
    Newer,   // made by a newer version: this one would not read or write it correctly
};

// How the schema version of the store on `db` (PRAGMA user_version) compares with the
// schema this version ships.
StoreVersion storeVersion(const QSqlDatabase& db);

// A table of the store whose columns are not those of the shipped schema in their order,
// other than by lacking columns at its end: one missing before others, out of order, or
// not shipped. Rows are copied between a table and its copies column by position, so such
// a store cannot be brought up without moving every row.
struct ColumnFault {
    QString table;
    QString column; // the shipped column missing or out of place, or the column not shipped
};

// The first such fault of the store on `db` (tables in the shipped order); nullopt when
// every table the store has can be brought up to the shipped schema.
std::optional<ColumnFault> misplacedColumn(const QSqlDatabase& db);

// Brings a data.mdb made by an older version up to the shipped schema, in place and in one
// transaction: every table, index and trailing column the store lacks is added, a load
// snapshot table that was missing starts as a copy of its live table (so the first
// "Restore original playlist" brings back what the user has, guide address included), a
// text that would not read back as stored is mended (text_mending.h), and the store is
// stamped with the shipped version. Nothing is removed, renamed or emptied,
// so the user's playlist, slots and archive stay as they are. A current store is only
// looked over. False, with `error` set and the store as it was, when the store comes from
// a newer version (see storeVersion), has a misplacedColumn(), or a change cannot be made
// (a write-protected file).
bool upgradeMainStore(const QSqlDatabase& db, QString* error = nullptr);

} // namespace store
