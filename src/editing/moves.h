#pragma once

#include "editing/ordering_result.h"
#include "store/table_names.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Moves of channels inside their group and of groups in the group list, on a channel
// table and its group table (the open playlist by default). Single rows are addressed by
// rowid. A channel move renumbers only channels of the moved channel's group, and never
// to a number that another channel holds; a group move renumbers groups only. Each
// operation is one transaction and changes nothing on failure.
namespace editing {

// --- One step -------------------------------------------------------------------------

// A one-step move of one channel also names the rows it renumbered (the channel and, when
// they traded numbers, its neighbour), so a grid can put just those rows in place.
struct ChannelStepResult : OrderingResult {
    QList<qint64> renumbered;
};

// Exchanges a channel with the channel numbered one lower (higher) when that channel is
// of the same group. Across a gap that no channel holds, the channel takes the free
// number. When the neighbouring number belongs to another group's channel (a group that is
// not one block yet), the channel trades with the nearest channel of its own group
// instead. A channel that stands first (last) in its group does not move.
ChannelStepResult Pozicija_Nova_Gore(const QSqlDatabase& db, qint64 channelRowid,
                                     const store::TablePair& tables = store::tables::live());
ChannelStepResult Pozicija_Nova_Dole(const QSqlDatabase& db, qint64 channelRowid,
                                     const store::TablePair& tables = store::tables::live());

// Exchanges a group with the group numbered one lower (higher). A group numbered 1 does
// not move up and the highest-numbered group does not move down; across a gap the group
// takes the free number.
OrderingResult Pozicija_Nova_Gore_Grupa(const QSqlDatabase& db, qint64 groupRowid,
                                        const store::TablePair& tables = store::tables::live());
OrderingResult Pozicija_Nova_Dole_Grupa(const QSqlDatabase& db, qint64 groupRowid,
                                        const store::TablePair& tables = store::tables::live());

// Moves every ticked channel of `group` one place up (down), walking the group's channels
// in number order (down: from the last): each ticked channel exchanges numbers with the
// channel of the group numbered one lower (higher), ticked or not. A run of ticked
// channels thus moves as a block; a run at the group's edge rotates by one. Ticks stay.
// `positions` tells where each channel the walk moved now stands.
TickedStepResult Pozicija_Nova_Gore_Sve(const QSqlDatabase& db, const QString& group,
                                        const store::TablePair& tables = store::tables::live());
TickedStepResult Pozicija_Nova_Dole_Sve(const QSqlDatabase& db, const QString& group,
                                        const store::TablePair& tables = store::tables::live());

// --- To the top or the bottom ---------------------------------------------------------

// Moves the ticked channels of `group` as one block to the top (bottom) of the group, in
// their former order; the others keep their order. The group's block runs on from
// its first number without gaps. Then every tick of the channel table is cleared. Does
// nothing when no channel of the group is ticked.
OrderingResult Premakni_Sve_Na_Vrh(const QSqlDatabase& db, const QString& group,
                                   const store::TablePair& tables = store::tables::live());
OrderingResult Premakni_Sve_Na_Dno(const QSqlDatabase& db, const QString& group,
                                   const store::TablePair& tables = store::tables::live());

// The same for the ticked groups in the group list: numbered 1..n with the ticked groups
// first (last), each part in its former order; then every tick of the group table is cleared.
// Channel numbers do not change. Does nothing when no group is ticked.
OrderingResult Premakni_Sve_Na_Vrh_Grupa(const QSqlDatabase& db,
                                         const store::TablePair& tables = store::tables::live());
OrderingResult Premakni_Sve_Na_Dno_Grupa(const QSqlDatabase& db,
                                         const store::TablePair& tables = store::tables::live());

// Moves one channel to the first (last) place of its own group; the group keeps its block.
// The move to the bottom also writes the group's channel count into its first group row.
// Nothing changes when the channel already stands there.
OrderingResult moveChannelToTop(const QSqlDatabase& db, qint64 channelRowid,
                                const store::TablePair& tables = store::tables::live());
OrderingResult moveChannelToBottom(const QSqlDatabase& db, qint64 channelRowid,
                                   const store::TablePair& tables = store::tables::live());

// Moves one group to the first (last) place; the groups are then numbered 1..n, the others
// in their former order. Channel numbers do not change.
OrderingResult moveGroupToTop(const QSqlDatabase& db, qint64 groupRowid,
                              const store::TablePair& tables = store::tables::live());
OrderingResult moveGroupToBottom(const QSqlDatabase& db, qint64 groupRowid,
                                 const store::TablePair& tables = store::tables::live());

} // namespace editing
