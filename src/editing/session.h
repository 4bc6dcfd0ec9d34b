#pragma once

#include "editing/result.h"
#include "store/table_names.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace editing {

// The commands every editing window shares, over one playlist held in a table pair (the
// open playlist, or the merge window's second one). Each command is one savepoint, so it
// is its own transaction or a step of a caller's larger one, and on failure nothing of it
// stays. Every command reports an editing::Result: whether it worked, the engine's text
// when not, and what changed, so a window knows whether to refresh its grids and whether
// to rebuild its group lists and menus.
class Session {
public:
    explicit Session(QSqlDatabase db, store::TablePair tables = store::tables::live());

    const QSqlDatabase& database() const { return db_; }
    const store::TablePair& tables() const { return tables_; }

    // What becomes of a group that a delete or a move leaves without channels.
    enum class EmptiedGroup {
        Keep,   // its row stays, with count 0
        Remove, // its rows go; the remaining groups close the gap in their order
    };

    // Where channels moved or copied into a group land among its channels.
    enum class Landing {
        // By their old numbers: from a group before the target in the playlist at its top,
        // from a later one at its bottom, keeping their order among themselves.
        ByNumber,
        AtEnd, // after the target's own channels, in the order given
    };

    // Deletes the channels (by rowid; rows already gone are skipped). Each group that lost
    // channels is numbered again from its own first number and recounted; the other
    // groups keep their numbers.
    Result deleteChannels(const QList<qint64>& rowids,
                          EmptiedGroup emptied = EmptiedGroup::Keep) const;
    // Deletes the ticked channels of `group` and clears the rest of its ticks; the group
    // is numbered again from its first number and recounted even when none was ticked.
    Result deleteTickedChannels(const QString& group,
                                EmptiedGroup emptied = EmptiedGroup::Keep) const;

    // Deletes the group rows (by rowid) and every channel of their names. Another row of
    // the same name (a Live and a VOD row of one title) stays, recounted to what is left.
    // The remaining groups keep their order and are numbered 1..n without gaps.
    Result deleteGroups(const QList<qint64>& rowids) const;

    // Deletes every ticked group row with its channels, as deleteGroups does; the groups
    // are numbered 1..n again even when none was ticked.
    Result deleteTickedGroups() const;

    // Gives the channels (by rowid) the group `target`, which must have a group row (the
    // name by the store's case rule; the channels take the row's spelling). Then numbers
    // the range of the playlist that the target and the groups left span again, group by
    // group (the whole playlist when the target had no channels), recounts the target and
    // takes its kind from its channels, and recounts every group the channels left. One
    // channel into a group that has channels moves only the numbers between its old and
    // its new place.
    Result moveChannelsToGroup(const QList<qint64>& rowids, const QString& target,
                               Landing landing = Landing::ByNumber,
                               EmptiedGroup emptied = EmptiedGroup::Keep) const;
    // Moves the ticked channels (those of `fromGroup`, or of the whole playlist when it
    // is empty) as moveChannelsToGroup does; the moved channels lose their tick.
    Result moveTickedChannelsToGroup(const QString& target, const QString& fromGroup = {},
                                     EmptiedGroup emptied = EmptiedGroup::Keep) const;
    // Adds to `target` (which must have a group row) a copy of each channel with every
    // column but the tick and recounts the target; the target's kind stays as it is.
    // Copies after the target's own channels move only the numbers after them along; other
    // copies (by number, or into a group without channels) number the whole playlist again.
    Result copyChannelsToGroup(const QList<qint64>& rowids, const QString& target,
                               Landing landing = Landing::AtEnd) const;
    // Copies the ticked channels of `fromGroup` (of the whole playlist when it is empty) in
    // number order next to their sources' numbers (Landing::ByNumber), then clears every
    // tick of the playlist.
    Result copyTickedChannelsToGroup(const QString& fromGroup, const QString& target) const;

    // Gives every channel of `group`, or the channels by rowid, the parental code typed
    // (editing::parentalCodeToStore decides; a refused code changes nothing and fails).
    // An empty text clears the codes.
    Result setGroupParentalCode(const QString& group, const QString& typed) const;
    Result setChannelsParentalCode(const QList<qint64>& rowids, const QString& typed) const;

    // Writes the group's channel count into every row of its name. A group left
    // without channels keeps the count it had.
    Result countGroup(const QString& group) const;

    // Clears every tick of both tables (the ticks a previous run left behind).
    Result clearTicks() const;
    // Clears the ticks of one group's channels (leaving a channel selection mode).
    Result clearChannelTicks(const QString& group) const;
    // Ticks (clears) every channel of one group: the channel select-all commands.
    Result setChannelTicks(const QString& group, bool ticked) const;
    // Clears every channel tick of the playlist.
    Result clearAllChannelTicks() const;
    // Ticks (clears) every group row.
    Result setAllGroupTicks(bool ticked) const;

    // The open playlist only. Starts a new playlist: when `emptyFirst`, empties it (the
    // backup slots stay, to be restored into it), then adds the group `firstGroup` as
    // number 1.
    Result startNewPlaylist(bool emptyFirst, const QString& firstGroup) const;

    // The open playlist only. Brings back the playlist as it was loaded (store::Restore).
    // Without a snapshot nothing changes and the result is ok with no changed rows. Runs
    // as its own transaction, never inside a caller's.
    Result restoreLoadSnapshot() const;

    // Merge: the open playlist only. Appends the playlist held in `source` (the merge
    // window's side tables) group by group after the open playlist's groups: a group whose
    // name the playlist already has (by the store's case rule) is added under that name
    // with "2" appended, and its channels go with it. The source's group rows get the
    // numbers n + 2, n + 3, ... (n the open playlist's group count) and stay in place, as
    // do its channels. Afterwards every group is recounted, the groups are numbered 1..m
    // in number order and the channels one running number group by group, the merged ones
    // after the open playlist's in their source order. All of it or nothing.
    Result mergeFrom(const store::TablePair& source) const;

private:
    bool isLive() const;

    QSqlDatabase db_;
    store::TablePair tables_;
};

} // namespace editing
