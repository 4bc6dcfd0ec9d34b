#pragma once

#include "editing/ordering_operation.h"
#include "store/rowid_values.h"

#include <vector>

namespace editing::detail {

// The numbers 1..N the whole playlist takes: the groups' channels one group after the
// other in group order (a name's place is that of its first group row in number order,
// so a name held by two group rows is numbered once), each group's channels in their
// present order, and channels of no group row last in theirs. Gives only the channels
// whose number changes, sorted by rowid; records a failure in `op`.
std::vector<store::RowidValue> plannedChannelNumbers(Operation& op);

} // namespace editing::detail
