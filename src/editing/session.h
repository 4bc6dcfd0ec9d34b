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

    // Deletes the channels (by rowid; rows already gone are skipped), then numbers the
    // whole playlist 1..N again and writes every group's channel count.
    Result deleteChannels(const QList<qint64>& rowids) const;

    // Deletes the group rows (by rowid) and every channel of their names. Another row of
    // the same name (a Live and a VOD row of one title) stays, recounted to what is left.
    // The remaining groups keep their order and are numbered 1..n without gaps.
    Result deleteGroups(const QList<qint64>& rowids) const;

    // Writes the group's channel count into its first row in number order. A group left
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

private:
    bool isLive() const;

    QSqlDatabase db_;
    store::TablePair tables_;
};

} // namespace editing
