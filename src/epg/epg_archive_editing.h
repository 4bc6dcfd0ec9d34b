#pragma once

#include "store/command_outcome.h"

#include <QSqlDatabase>
#include <QString>

// Editing the user's EPG archive (table EPG of data.mdb) beside the open playlist: whole
// groups, the whole archive, or one channel at a time. An archive row belongs to a channel
// when group and name are equal without regard to case (the columns' collation). Each
// operation is one transaction: a failure changes nothing and says why.
namespace epg {

// Replaces the archive rows of `group` by every channel of that playlist group (any kind,
// with or without a tvg-id), in channel order. `rows` is the number of rows written.
store::CommandOutcome exportGroupToArchive(const QSqlDatabase& db, const QString& group);

// Gives the playlist the tvg-name and tvg-id of every archive row, walking the archive by
// group name: each row goes to the first channel (store order) of the same group and name;
// a channel matched by several rows keeps the values of the last one. `rows` is the number
// of archive rows that found a channel.
store::CommandOutcome importArchiveIntoPlaylist(const QSqlDatabase& db);

// Deletes the archive rows of `group` (the empty name deletes the rows without a group).
store::CommandOutcome deleteArchiveGroup(const QSqlDatabase& db, const QString& group);
// Deletes every archive row.
store::CommandOutcome clearArchive(const QSqlDatabase& db);
// Ticks or unticks every archive row of `group`.
store::CommandOutcome tickArchiveGroup(const QSqlDatabase& db, const QString& group, bool ticked);

// One channel's name, tvg-name and tvg-id.
struct ChannelIds {
    QString name;
    QString tvgname;
    QString tvgid;
};

// The archive row a merge takes its values from: the first row named `name` in `group`,
// else the first row of that name in any group. False when the archive has none.
bool findArchiveRow(const QSqlDatabase& db, const QString& group, const QString& name,
                    ChannelIds& found);

// Writes `ids` to the first archive row of `group` named `ids.name`, or adds one when the
// group has none (then `added`, when given, is set). `rows` is 1.
store::CommandOutcome exportChannelToArchive(const QSqlDatabase& db, const QString& group,
                                             const ChannelIds& ids, bool* added = nullptr);

// Writes `ids` (the name too) to the first playlist channel of `group` numbered `broj`.
// `rows` is 0 when no channel has that group and number.
store::CommandOutcome importChannelFromArchive(const QSqlDatabase& db, const QString& group,
                                               qint64 broj, const ChannelIds& ids);

} // namespace epg
