#pragma once

#include "store/ordered_rowids.h"

#include <QLatin1StringView>
#include <QStringList>

#include <vector>

struct sqlite3;

namespace store {

// The order every group list and grid shows a playlist's group rows in: by kind (the
// `type` column, compared as the store compares text), then by number, ties by rowid.
inline constexpr QLatin1StringView kGroupListOrder("type, broj");

// Reads the rowids of the selected rows in that order (the selection's own order is not
// used) into `ids`, and, when `names` is given, their `grupa` in the same order. The store
// would sort every row by the kind's text, which at 167k group rows takes half a second;
// the kinds are few, so the rows are read as stored, each kind's text compared once with
// the store's own collation, and the rows sorted here on whole numbers. Rows this cannot
// order as the store would (a number that is not whole, a kind that is not text) are left to
// the store's ORDER BY. False when a statement fails; `ids` and `names` are then left as
// they were.
// A selection of the whole table (no condition) is served from the list kept for it while the
// store is unchanged (group_list_cache.h).
bool readInGroupListOrder(sqlite3* handle, const RowSelection& rows, std::vector<qint64>& ids,
                          QStringList* names = nullptr);
// The same, always read from the table.
bool readInGroupListOrderAfresh(sqlite3* handle, const RowSelection& rows, std::vector<qint64>& ids,
                                QStringList* names = nullptr);

} // namespace store
