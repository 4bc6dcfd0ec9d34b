// Deleting channels and groups.
#include "editing/renumbering.h"
#include "editing/session.h"
#include "editing/touched_groups.h"
#include "store/exact_text.h"

#include <QMap>

#include <algorithm>

namespace editing {

using detail::Operation;

namespace {

// A few deleted channels of one group that held exactly the numbers first..last before
// the delete (nothing else in that range, no number twice): the channels behind each gap
// then move up by the gaps before them, a handful of range updates in the number index
// instead of reading and renumbering the whole group. Deleting one channel of a very
// large group is the Delete key's everyday case.
constexpr qsizetype kMostGapsClosedInPlace = 64;

struct GroupBefore {
    qint64 count = 0;
    qint64 first = 0; // 0 when the group has no channels
    qint64 last = 0;
    bool oneBlock = false; // first..last holds exactly this group's channels
};

GroupBefore readGroup(Operation& op, const QString& group) {
    GroupBefore before;
    QSqlQuery span =
        op.select(QStringLiteral("SELECT COUNT(*), MIN(broj), MAX(broj) FROM %1 WHERE grupa = %2")
                      .arg(op.channels(), QLatin1String(store::kExactText)),
                  {store::exactText(group)});
    if (!span.isActive() || !span.next())
        return before;
    before.count = span.value(0).toLongLong();
    before.first = span.value(1).toLongLong();
    before.last = span.value(2).toLongLong();
    span.finish();
    if (before.count == 0 || before.last - before.first + 1 != before.count)
        return before;
    // Only the number index is read. With as many rows in the range as it has numbers, and
    // every channel of the group among them, no other group's channel lies in the range.
    const QVariant inRange = op.scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE broj BETWEEN ? AND ?").arg(op.channels()),
        {before.first, before.last});
    before.oneBlock = op.ok() && inRange.toLongLong() == before.count;
    return before;
}

// Closes the gaps `deleted` (numbers of the block first..last, sorted) left in a group
// that was one block: the channels after the i-th gap move up by i.
void closeGapsInPlace(Operation& op, const GroupBefore& before, const QList<qint64>& deleted) {
    const QString shift =
        QStringLiteral("UPDATE %1 SET broj = broj - ? WHERE broj > ? AND broj < ?")
            .arg(op.channels());
    for (qsizetype i = 0; i < deleted.size(); ++i) {
        const qint64 end = i + 1 < deleted.size() ? deleted.at(i + 1) : before.last + 1;
        op.exec(shift, {qint64(i + 1), deleted.at(i), end});
    }
}

} // namespace

Result Session::deleteChannels(const QList<qint64>& rowids, EmptiedGroup emptied) const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    // Each channel's group and number, read before anything goes; a rowid listed twice
    // or gone already is skipped.
    QList<qint64> unique = rowids;
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    QMap<QString, QList<qint64>> deletedNumbers; // group -> numbers of its deleted channels
    QList<qint64> existing;
    const QString read =
        QStringLiteral("SELECT grupa, broj FROM %1 WHERE rowid = ?").arg(op.channels());
    for (qint64 rowid : std::as_const(unique)) {
        QSqlQuery row = op.select(read, {rowid});
        if (!op.ok())
            break;
        if (!row.next())
            continue;
        existing << rowid;
        if (!row.value(0).isNull())
            deletedNumbers[row.value(0).toString()] << row.value(1).toLongLong();
    }
    QMap<QString, GroupBefore> before;
    for (auto it = deletedNumbers.cbegin(); it != deletedNumbers.cend() && op.ok(); ++it)
        before.insert(it.key(), readGroup(op, it.key()));

    const QString remove = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(op.channels());
    for (qint64 rowid : std::as_const(existing))
        op.exec(remove, {rowid});

    // Each group that lost channels closes up from its own first number; the others keep
    // theirs. Two spellings of one name are one group by the store's case rule, so the
    // in-place path is taken only when a single spelling is involved.
    const bool oneSpelling = deletedNumbers.size() == 1;
    for (auto it = deletedNumbers.begin(); it != deletedNumbers.end() && op.ok(); ++it) {
        const QString& group = it.key();
        QList<qint64>& numbers = it.value();
        const GroupBefore& was = before.value(group);
        std::sort(numbers.begin(), numbers.end());
        const bool inBlock = std::all_of(numbers.cbegin(), numbers.cend(),
                                         [&](qint64 n) { return n >= was.first && n <= was.last; });
        if (oneSpelling && was.oneBlock && inBlock && numbers.size() <= kMostGapsClosedInPlace)
            closeGapsInPlace(op, was, numbers);
        else
            detail::takeStep(op, Zapisi_Nove_Brojeve_Channels(db_, group, was.first, tables_));
    }
    if (detail::settleGroups(op, deletedNumbers.keys(), emptied == EmptiedGroup::Remove)) {
        detail::takeStep(op, Zapisi_Nove_Brojeve_Grupa(db_, GroupOrder::Number, tables_));
        result.groupsChanged = true;
    }
    if (!op.finish())
        result.groupsChanged = false;
    return result;
}

Result Session::deleteTickedChannels(const QString& group, EmptiedGroup emptied) const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    const QVariant name = store::exactText(group);
    QList<qint64> ticked;
    QSqlQuery found =
        op.select(QStringLiteral("SELECT rowid FROM %1 WHERE grupa = %2 AND izberi <> 0")
                      .arg(op.channels(), QLatin1String(store::kExactText)),
                  {name});
    while (found.isActive() && found.next())
        ticked << found.value(0).toLongLong();
    found.finish();
    if (ticked.isEmpty()) {
        // Nothing to delete; the group is still closed up from its own first number.
        const QVariant first = op.scalar(QStringLiteral("SELECT MIN(broj) FROM %1 WHERE grupa = %2")
                                             .arg(op.channels(), QLatin1String(store::kExactText)),
                                         {name});
        detail::takeStep(op, Zapisi_Nove_Brojeve_Channels(db_, group, first.toLongLong(), tables_));
        if (detail::settleGroups(op, {group}, emptied == EmptiedGroup::Remove)) {
            detail::takeStep(op, Zapisi_Nove_Brojeve_Grupa(db_, GroupOrder::Number, tables_));
            result.groupsChanged = true;
        }
    } else {
        const Result deleted = deleteChannels(ticked, emptied);
        detail::takeStep(op, deleted);
        result.groupsChanged = deleted.groupsChanged;
    }
    op.exec(QStringLiteral("UPDATE %1 SET izberi = 0 WHERE grupa = %2 AND izberi <> 0")
                .arg(op.channels(), QLatin1String(store::kExactText)),
            {name});
    if (!op.finish())
        result.groupsChanged = false;
    return result;
}

Result Session::deleteTickedGroups() const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    QList<qint64> ticked;
    QSqlQuery found = op.select(
        QStringLiteral("SELECT rowid FROM %1 WHERE izberi <> 0 ORDER BY rowid").arg(op.groups()));
    while (found.isActive() && found.next())
        ticked << found.value(0).toLongLong();
    found.finish();
    if (ticked.isEmpty()) {
        detail::takeStep(op, Zapisi_Nove_Brojeve_Grupa(db_, GroupOrder::Number, tables_));
    } else {
        const Result deleted = deleteGroups(ticked);
        detail::takeStep(op, deleted);
        result.groupsChanged = deleted.groupsChanged;
    }
    if (!op.finish())
        result.groupsChanged = false;
    return result;
}

} // namespace editing
