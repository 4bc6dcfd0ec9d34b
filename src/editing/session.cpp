/*
 * Carries out the editing commands that act on whole groups, on ticks, on starting a new playlist
 * and on restoring the load snapshot. Most commands build a Result, open a detail::Operation over
 * the session's table pair, run their SQL steps through it and call finish(), which decides
 * whether flags such as groupsChanged stand. Group names are bound through store::exactText and
 * compared with store::kExactText, so every lookup follows the store's case rule. startNewPlaylist
 * and restoreLoadSnapshot first check isLive() and fail with kOnlyLive for any other table pair.
 */
#include "editing/session.h"

#include "editing/ordering_operation.h"
#include "editing/renumbering.h"
#include "editing/touched_groups.h"
#include "store/exact_text.h"
#include "store/load_snapshot.h"
#include "store/playlist_emptying.h"
#include "store/sql.h"

namespace editing {

using detail::Operation;

namespace {

// Runs a store function that reports through a flag and a text as a step of `op`.
template <typename Call> void storeStep(Operation& op, Call call) {
    // A step after an earlier failure is skipped, so the first error stays the one reported.
    if (!op.ok())
        return;
    QString error;
    // A store function that fails without any text still fails the operation with a fixed message,
    // so a window always has an error to show.
    if (!call(&error))
        op.fail(error.isEmpty() ? QStringLiteral("the store refused the change") : error);
}

const QString kOnlyLive = QStringLiteral("only the open playlist can do this");

} // namespace

Session::Session(QSqlDatabase db, store::TablePair tables)
    : db_(std::move(db)), tables_(std::move(tables)) {}

bool Session::isLive() const {
    const store::TablePair live = store::tables::live();
    // Both names must match; a session over the merge window's side tables differs in them and so
    // is refused by the open-playlist-only commands.
    return tables_.channels == live.channels && tables_.groups == live.groups;
}

Result Session::deleteGroups(const QList<qint64>& rowids) const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    bool deletedAny = false;
    for (qint64 rowid : rowids) {
        // The name is read before anything is deleted, because channels are matched by group name,
        // not by the group row.
        const QVariant stored = op.scalar(
            QStringLiteral("SELECT grupa FROM %1 WHERE rowid=?").arg(op.groups()), {rowid});
        if (!op.ok())
            break;
        // A rowid listed twice or already deleted yields no value and is skipped without error.
        if (!stored.isValid())
            continue; // gone already
        const QVariant name = store::exactText(stored.toString());
        op.exec(QStringLiteral("DELETE FROM %1 WHERE grupa=%2")
                    .arg(op.channels(), QLatin1String(store::kExactText)),
                {name});
        op.exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(op.groups()), {rowid});
        // Another row of the same name lost its channels too; its count must not keep
        // showing them.
        op.exec(QStringLiteral("UPDATE %1 SET count = (SELECT COUNT(*) FROM %2 WHERE %2.grupa = "
                               "%1.grupa) WHERE grupa=%3")
                    .arg(op.groups(), op.channels(), QLatin1String(store::kExactText)),
                {name});
        // groupsChanged stays false when every rowid was already gone, so windows do not rebuild
        // their group lists for nothing.
        deletedAny = true;
    }
    // The remaining groups keep their order and close the gap.
    if (op.ok())
        detail::takeStep(op, Zapisi_Nove_Brojeve_Grupa(db_, GroupOrder::Number, tables_));
    // groupsChanged is reported only when finish() keeps the change.
    if (op.finish())
        result.groupsChanged = deletedAny;
    return result;
}

Result Session::countGroup(const QString& group) const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    const QVariant count = op.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE grupa=%2")
                                         .arg(op.channels(), QLatin1String(store::kExactText)),
                                     {store::exactText(group)});
    // A zero count is never written, so a group left without channels keeps its old count.
    if (op.ok() && count.toLongLong() > 0)
        detail::writeGroupCount(op, group, count.toLongLong());
    op.finish();
    return result;
}

Result Session::clearTicks() const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    // Only rows that carry a tick are written (the channel table has an index on them).
    op.exec(QStringLiteral("UPDATE %1 SET izberi=0 WHERE izberi<>0").arg(op.channels()));
    op.exec(QStringLiteral("UPDATE %1 SET izberi=0 WHERE izberi<>0").arg(op.groups()));
    op.finish();
    return result;
}

Result Session::clearChannelTicks(const QString& group) const {
    return setChannelTicks(group, false);
}

Result Session::setChannelTicks(const QString& group, bool ticked) const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    // Only rows whose tick changes are written.
    op.exec(QStringLiteral("UPDATE %1 SET izberi=? WHERE grupa=%2 AND izberi<>?")
                .arg(op.channels(), QLatin1String(store::kExactText)),
            {ticked ? 1 : 0, store::exactText(group), ticked ? 1 : 0});
    op.finish();
    return result;
}

Result Session::clearAllChannelTicks() const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    op.exec(QStringLiteral("UPDATE %1 SET izberi=0 WHERE izberi<>0").arg(op.channels()));
    op.finish();
    return result;
}

Result Session::setAllGroupTicks(bool ticked) const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    op.exec(QStringLiteral("UPDATE %1 SET izberi=? WHERE izberi<>?").arg(op.groups()),
            {ticked ? 1 : 0, ticked ? 1 : 0});
    op.finish();
    return result;
}

Result Session::startNewPlaylist(bool emptyFirst, const QString& firstGroup) const {
    Result result;
    if (!isLive()) {
        result.ok = false;
        result.error = kOnlyLive;
        return result;
    }
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    // Emptying and the new group are one change: either both happen or neither.
    if (emptyFirst)
        storeStep(op, [&](QString* error) {
            // KeepSlots empties the playlist tables but leaves the backup slots, so they can still
            // be restored into the new playlist.
            return store::emptyPlaylistTables(db_, store::Emptying::KeepSlots, error);
        });
    op.exec(QStringLiteral("INSERT INTO %1 (grupa, broj) VALUES (%2, ?)")
                .arg(op.groups(), QLatin1String(store::kExactText)),
            {store::exactText(firstGroup), 1});
    if (op.finish())
        result.groupsChanged = true;
    return result;
}

Result Session::restoreLoadSnapshot() const {
    Result result;
    if (!isLive()) {
        result.ok = false;
        result.error = kOnlyLive;
        return result;
    }
    // Restore runs on the database directly, not in an Operation, so it is its own transaction.
    switch (store::Restore(db_, &result.error)) {
    // Without a snapshot the result stays ok with zero changed rows.
    case store::RestoreResult::SnapshotEmpty:
        break;
    case store::RestoreResult::Restored: {
        const store::TablePair live = store::tables::live();
        for (const QString& table : {live.groups, live.channels})
            result.changedRows +=
                store::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table))
                    .toLongLong();
        result.groupsChanged = true;
        break;
    }
    case store::RestoreResult::Damaged:
    case store::RestoreResult::Failed:
        result.ok = false;
        // The store's own text, when it gave one, is kept.
        if (result.error.isEmpty())
            result.error = QStringLiteral("the load snapshot could not be restored");
        break;
    }
    return result;
}

} // namespace editing
