#pragma once

#include "editing/ordering_operation.h"

#include <QStringList>

#include <functional>

// The renaming of groups that every group name tool shares (group_names.h says what it
// guarantees).
namespace editing::rename::detail {

struct GroupRename {
    // The new names of the group names it is given, in the same order (a rule may look at
    // all names at once).
    std::function<QStringList(const QStringList&)> rule;
    // Only the ticked group rows, not all of them.
    bool tickedOnly = false;
    // The rule for channels whose group name matches no group row; none leaves them alone.
    std::function<QString(const QString&)> unmatchedChannels;
    // The letter-case tools: channels that spell their group's name in another letter case
    // take the row's spelling also when the row itself keeps its name.
    bool respellChannels = false;
};

// Renames the groups of `op`'s pair by `rename`, their channels with them. True when a
// group row got a new name.
bool renameGroups(editing::detail::Operation& op, const GroupRename& rename);

} // namespace editing::rename::detail
