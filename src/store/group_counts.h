#pragma once

#include "store/table_names.h"

#include <QSqlDatabase>

namespace store {

// Writes into each group row's count the number of channels carrying its name (by the
// store's case rule, whatever the row's kind). Groups without channels keep the count
// they had. One statement, one transaction; returns false (and changes nothing) on failure,
// with `error` (when given) set to the engine's text.
bool Zapisi_Stevilo_Grupa(const QSqlDatabase& db, const TablePair& tables = tables::live(),
                          QString* error = nullptr);

} // namespace store
