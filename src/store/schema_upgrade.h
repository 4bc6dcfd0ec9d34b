#pragma once

#include <QSqlDatabase>
#include <QString>

namespace store {

// Brings a data.mdb made by an older version up to the current schema, in place: tables
// the store lacks are added (empty); nothing is removed, renamed or emptied, so the
// user's playlist, slots and archive stay as they are. Does nothing on a store that is
// already current. False, with `error` set, when a table cannot be added (a write-protected
// file, for one).
bool upgradeMainStore(const QSqlDatabase& db, QString* error = nullptr);

} // namespace store
