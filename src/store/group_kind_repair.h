#pragma once

#include "store/table_names.h"

#include <QSqlDatabase>
#include <QString>

namespace store {

// What the repair reports back to the window that ran it.
struct GroupKindRepairResult {
    bool ok = false;       // committed; false: rolled back, every group kept its kind
    int groupsChanged = 0; // group rows whose kind is now different
    QString error;         // the engine's text when !ok
};

// The message the main window shows once the repair has committed (a fixed English text),
// also when nothing changed. A repair that failed is reported instead, never followed by it.
inline constexpr char kGroupKindRepairDoneMessage[] = "Group type error fixed !";

// The progress window's text while the repair runs.
inline constexpr char kGroupKindRepairBusyText[] = "Please wait. I sort programs !";

// The kind a group takes from its channels: L channels of kind "Live" and V of kind "VOD"
// ("Radio" channels do not count). Empty when the counts decide nothing: equal counts, or
// a smaller count of exactly 10. The thresholds are strict on purpose, so that a few
// strays of the other kind do not mark a group as mixed.
QString kindFromCounts(qint64 live, qint64 vod);

// Glavna.Popravi_Group_Type: recomputes the kind of every group row from the kinds of the
// channels carrying its name (names compared by the store's case rule), by the rule of
// kindFromCounts(). Groups the rule decides nothing for keep their kind. One statement in
// one transaction; a failure leaves every group as it was.
GroupKindRepairResult Popravi_Group_Type(const QSqlDatabase& db,
                                         const TablePair& tables = tables::live());

} // namespace store
