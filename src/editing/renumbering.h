#pragma once

#include "editing/ordering_result.h"
#include "store/table_names.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// Renumbering of a playlist held in a channel table and its group table (the open
// playlist by default; the windows that work on a copy pass that copy's pair).
//
// The order model: `broj` of a channel is its place in the whole playlist, one running
// number; each group's channels form one block of consecutive numbers, the blocks in
// group order. `broj` of a group is its place 1..n. Group names are matched by the
// store's case rule. Each operation is one transaction and changes nothing on failure.
namespace editing {

// Numbers every channel 1..N: group after group in group-number order, each group's
// channels in their present order. Channels of a name held by two group rows are numbered
// once, at the first of those rows; channels whose group has no group row follow the
// others, in their present order, so no number is left held twice.
OrderingResult Zapisi_Nove_Brojeve(const QSqlDatabase& db,
                                   const store::TablePair& tables = store::tables::live());

// Numbers one group's channels in their present order from `xPocetniBroj` (from 1 when it
// is below 1) and writes their number, 0 included, into the count of every row of the
// group's name. When the block would run into another group's channels, the group shares out its
// own numbers instead, so no number is ever held twice.
OrderingResult Zapisi_Nove_Brojeve_Channels(const QSqlDatabase& db, const QString& xGrupa,
                                            qint64 xPocetniBroj,
                                            const store::TablePair& tables = store::tables::live());

// Numbers the groups 1..n; by default by kind, then by their old number, which also sorts
// them by kind (empty kind first).
OrderingResult Zapisi_Nove_Brojeve_Grupa(const QSqlDatabase& db,
                                         GroupOrder order = GroupOrder::KindThenNumber,
                                         const store::TablePair& tables = store::tables::live());

// Numbers the groups 1..n by name.
OrderingResult
Zapisi_Nove_Brojeve_Groups_Sort_By_Name(const QSqlDatabase& db,
                                        const store::TablePair& tables = store::tables::live());

// Writes the group's channel count into every group row of that name and the kind of its
// last channel (in the order the channels were added) into the last of those rows. Does nothing for
// "..." (the group menus' placeholder), for a group without channels, or without a group row.
OrderingResult Osvezi_Grupu(const QSqlDatabase& db, const QString& xGrupa,
                            const store::TablePair& tables = store::tables::live());

// Sorts one group's channels by name inside the group's own block of numbers.
OrderingResult
Zapisi_Nove_Brojeve_Channels_Sort_By_Name(const QSqlDatabase& db, const QString& xGrupa,
                                          const store::TablePair& tables = store::tables::live());

// Numbers every channel 1..N by group name, then channel name.
OrderingResult
Zapisi_Nove_Brojeve_Sort_By_Name(const QSqlDatabase& db,
                                 const store::TablePair& tables = store::tables::live());

// The lowest number among a group's channels: the start number that callers of
// Zapisi_Nove_Brojeve_Channels take before their change. Empty for a group without
// channels (callers pass 0 then) or when the store cannot be read.
std::optional<qint64> groupFirstNumber(const QSqlDatabase& db, const QString& group,
                                       const store::TablePair& tables = store::tables::live());

} // namespace editing
