#pragma once

#include <QSqlDatabase>

struct sqlite3;

namespace store {

// The engine's own handle behind an open Qt connection, for the few paths where a million
// rows pass through one statement and Qt's per-value conversions would dominate (bulk
// writes, exports, the grids' pages). Null when the connection is closed or not SQLite.
sqlite3* rawHandle(const QSqlDatabase& db);

} // namespace store
