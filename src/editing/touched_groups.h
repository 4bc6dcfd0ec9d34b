#pragma once

#include "editing/ordering_operation.h"

#include <QList>
#include <QStringList>

// What the deletes and the moves to another group share: finding the groups a change
// touches, and leaving each of them with a true count afterwards.
namespace editing::detail {

// Runs another operation as a step of `op`, taking over its changes or its failure.
void takeStep(Operation& op, const Result& inner);

// The distinct group names (as the channel rows spell them) of the channels that still
// exist among `rowids`; channels without a group name are left out.
QStringList groupsOfChannels(Operation& op, const QList<qint64>& rowids);

// Writes each group's channel count into its rows, 0 for a group left without channels; with
// `removeEmptied` such a group's rows are deleted instead. Returns whether a group row was deleted
// (the group lists and menus then need rebuilding).
bool settleGroups(Operation& op, const QStringList& groups, bool removeEmptied);

// The spelling of the first group row named `name` by the store's case rule; empty, with
// the failure recorded in `op`, when no group row has that name, so that no channel is
// ever given a group the group list does not show.
QString existingGroup(Operation& op, const QString& name);

} // namespace editing::detail
