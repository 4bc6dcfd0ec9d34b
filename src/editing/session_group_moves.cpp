// Moving and copying channels to another group.
#include "editing/renumbering.h"
#include "editing/session.h"
#include "editing/touched_groups.h"
#include "store/exact_text.h"

#include <algorithm>

namespace editing {

using detail::Operation;

namespace {

// Every channel column but the tick, which a copy never takes over.
const QString kCopiedColumns = QStringLiteral(
    "name, tvgname, tvgid, link, logo, type, tvg_country, tvg_language, parent_code, datum, ime");

struct NumberedRow {
    qint64 rowid;
    qint64 broj;
};

// The ticked channels of `fromGroup` (of the whole playlist when it is empty) in number
// order. The unary plus keeps the engine from walking the number index for the order: it
// would then read every channel of the playlist to find the few ticked, where the index of
// ticked channels holds just them and sorting those costs nothing.
QList<NumberedRow> tickedChannels(Operation& op, const QString& fromGroup) {
    const bool wholePlaylist = fromGroup.isEmpty();
    QSqlQuery found = op.select(
        QStringLiteral("SELECT rowid, broj FROM %1 WHERE %2izberi <> 0 ORDER BY +broj, rowid")
            .arg(op.channels(),
                 wholePlaylist
                     ? QString()
                     : QStringLiteral("grupa = %1 AND ").arg(QLatin1String(store::kExactText))),
        wholePlaylist ? QVariantList{} : QVariantList{store::exactText(fromGroup)});
    QList<NumberedRow> ticked;
    while (found.isActive() && found.next())
        ticked.append({found.value(0).toLongLong(), found.value(1).toLongLong()});
    return ticked;
}

// The numbers a move touches: from the first to the last number of the target and of
// every group the channels leave. `whole` when the target has no channels yet: its place
// in the playlist then lies between other groups' blocks.
struct TouchedNumbers {
    qint64 first = 0;
    qint64 last = 0;
    qint64 targetFirst = 0;
    qint64 targetLast = 0;
    bool whole = false;
};

TouchedNumbers touchedNumbers(Operation& op, const QString& target, const QStringList& sources) {
    TouchedNumbers touched;
    bool any = false;
    const QString span = QStringLiteral("SELECT MIN(broj), MAX(broj) FROM %1 WHERE grupa = %2")
                             .arg(op.channels(), QLatin1String(store::kExactText));
    for (const QString& group : QStringList{target} + sources) {
        QSqlQuery found = op.select(span, {store::exactText(group)});
        if (!found.isActive() || !found.next() || found.value(0).isNull()) {
            if (group == target)
                touched.whole = true;
            continue;
        }
        const qint64 first = found.value(0).toLongLong();
        const qint64 last = found.value(1).toLongLong();
        if (group == target) {
            touched.targetFirst = first;
            touched.targetLast = last;
        }
        touched.first = any ? std::min(touched.first, first) : first;
        touched.last = any ? std::max(touched.last, last) : last;
        any = true;
    }
    return touched;
}

// Numbers the channels that hold the numbers first..last again from first: group after
// group, each group's channels in their present order. A group keeps the place its block
// had in the playlist (its lowest number in the range; the target its first number before
// the move, which moved channels must not change). The blocks follow the channel numbers,
// not the group rows' order: after a group move the two differ until the whole playlist is
// numbered again, and a group placed by its row would take numbers from the middle of other
// groups' blocks. They take only numbers of that range and every other channel keeps its
// own, so no number is ever held twice and no channel outside the range moves.
void numberRange(Operation& op, const QString& target, const TouchedNumbers& touched) {
    op.exec(QStringLiteral(
                "WITH places AS (SELECT grupa, CASE WHEN grupa = %2 THEN ? ELSE MIN(broj) END "
                "AS place FROM %1 WHERE broj BETWEEN ? AND ? GROUP BY grupa), "
                "numbered AS (SELECT p.rowid AS id, p.broj AS old, ? - 1 + ROW_NUMBER() "
                "OVER (ORDER BY places.place, p.broj, p.rowid) AS nb FROM %1 AS p "
                "JOIN places ON places.grupa = p.grupa "
                "OR (places.grupa IS NULL AND p.grupa IS NULL) "
                "WHERE p.broj BETWEEN ? AND ?) "
                "UPDATE %1 SET broj = numbered.nb FROM numbered "
                "WHERE %1.rowid = numbered.id AND numbered.old IS NOT numbered.nb")
                .arg(op.channels(), QLatin1String(store::kExactText)),
            {store::exactText(target), touched.targetFirst, touched.first, touched.last,
             touched.first, touched.first, touched.last});
}

// Moves the numbers from..to of the channel table by `by`: the channels between a
// channel's old and new place, which is all a one-channel move or copy renumbers.
void shiftNumbers(Operation& op, qint64 from, qint64 to, qint64 by) {
    if (from > to || !op.ok())
        return;
    op.exec(QStringLiteral("UPDATE %1 SET broj = broj + ? WHERE broj BETWEEN ? AND ?")
                .arg(op.channels()),
            {by, from, to});
}

// Whether every number first..last is held: the range has no gap that numbering it again
// would close. Counted in the number index alone.
bool withoutGap(Operation& op, qint64 first, qint64 last) {
    const QVariant held = op.scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE broj BETWEEN ? AND ?").arg(op.channels()),
        {first, last});
    return op.ok() && held.toLongLong() == last - first + 1;
}

// One channel into a target that has channels, standing outside the target's block: it
// takes the number at the target's edge where it lands, and only the numbers between its
// old and its new place move one along. Where the range the general way numbers again (with
// the block after the target) has no gap, that is exactly what it gives (every group one
// block, the blocks in number order), without reading and sorting the range. False, with
// nothing written, when the channel is gone, stands inside the target's block (it is one of
// the target's own) or the range has a gap: the general way then decides.
bool moveOneByShift(Operation& op, qint64 rowid, const QString& target,
                    const TouchedNumbers& touched, Session::Landing landing) {
    if (touched.whole)
        return false;
    QSqlQuery found = op.select(
        QStringLiteral("SELECT broj FROM %1 WHERE rowid = ?").arg(op.channels()), {rowid});
    if (!found.isActive() || !found.next() || found.value(0).isNull())
        return false;
    const qint64 old = found.value(0).toLongLong();
    found.finish();
    if (old >= touched.targetFirst && old <= touched.targetLast)
        return false;
    const QVariant nextBlockEnd =
        op.scalar(QStringLiteral("SELECT MAX(broj) FROM %1 WHERE grupa = "
                                 "(SELECT grupa FROM %1 WHERE broj = ? LIMIT 1)")
                      .arg(op.channels()),
                  {touched.targetLast + 1});
    const qint64 rangeLast =
        nextBlockEnd.isNull() ? touched.last : std::max(touched.last, nextBlockEnd.toLongLong());
    if (!op.ok() || !withoutGap(op, touched.first, rangeLast))
        return false;
    qint64 number = 0;
    if (old < touched.targetFirst) {
        // From an earlier place: the channels after it up to its new one go down by one.
        number = landing == Session::Landing::AtEnd ? touched.targetLast : touched.targetFirst - 1;
        shiftNumbers(op, old + 1, number, -1);
    } else {
        // From a later place: always after the target's own channels.
        number = touched.targetLast + 1;
        shiftNumbers(op, number, old - 1, 1);
    }
    op.exec(QStringLiteral("UPDATE %1 SET grupa = %2, broj = ? WHERE rowid = ?")
                .arg(op.channels(), QLatin1String(store::kExactText)),
            {store::exactText(target), number, rowid});
    return true;
}

// The end of every move: the touched numbers numbered again group by group (unless the
// move already placed them), the target counted and given the kind of its channels, each
// group the channels left recounted (or removed when emptied and the caller asks for that).
void settleMove(Operation& op, Result& result, const QString& target, QStringList sources,
                const TouchedNumbers& touched, Session::EmptiedGroup emptied,
                bool numbered = false) {
    const QSqlDatabase& db = op.database();
    const store::TablePair tables{op.channels(), op.groups()};
    if (!numbered && touched.whole)
        detail::takeStep(op, Zapisi_Nove_Brojeve(db, tables));
    else if (!numbered && op.ok())
        numberRange(op, target, touched);
    detail::takeStep(op, Osvezi_Grupu(db, target, tables));
    sources.removeAll(target);
    result.recountedGroups = QStringList{target} + sources;
    const bool removed =
        detail::settleGroups(op, sources, emptied == Session::EmptiedGroup::Remove);
    if (removed) {
        detail::takeStep(op, Zapisi_Nove_Brojeve_Grupa(db, GroupOrder::Number, tables));
        result.groupsChanged = true;
    }
}

// The move itself: what moveChannelsToGroup and moveTickedChannelsToGroup share, inside
// the caller's operation. The moved channels go to the result's `moved`.
void moveChannels(Operation& op, Result& result, const QList<qint64>& rowids, const QString& group,
                  Session::Landing landing, Session::EmptiedGroup emptied) {
    const QStringList sources = detail::groupsOfChannels(op, rowids);
    TouchedNumbers touched = touchedNumbers(op, group, sources);
    const qint64 changedBefore = result.changedRows;
    if (rowids.size() == 1 && op.ok() &&
        moveOneByShift(op, rowids.front(), group, touched, landing)) {
        settleMove(op, result, group, sources, touched, emptied, true);
        result.moved = rowids;
        return;
    }
    if (landing == Session::Landing::AtEnd) {
        // Numbers after the target's last sort the moved ones after its own channels (past
        // every channel when it has none); the renumbering then closes the numbers up.
        qint64 next =
            touched.whole
                ? op.scalar(
                        QStringLiteral("SELECT COALESCE(MAX(broj), 0) FROM %1").arg(op.channels()))
                      .toLongLong()
                : touched.targetLast;
        touched.last = std::max(touched.last, touched.targetLast + qint64(rowids.size()));
        // Those numbers may reach into the next group's block: the range then takes in all
        // of that block, or numbering the range from its start would split it.
        const QVariant blockEnd =
            op.scalar(QStringLiteral("SELECT MAX(broj) FROM %1 WHERE grupa = "
                                     "(SELECT grupa FROM %1 WHERE broj = ? LIMIT 1)")
                          .arg(op.channels()),
                      {touched.last});
        if (!touched.whole && !blockEnd.isNull())
            touched.last = std::max(touched.last, blockEnd.toLongLong());
        const QString sql = QStringLiteral("UPDATE %1 SET grupa = %2, broj = ? WHERE rowid = ?")
                                .arg(op.channels(), QLatin1String(store::kExactText));
        for (qint64 rowid : rowids)
            op.exec(sql, {store::exactText(group), ++next, rowid});
    } else {
        const QString sql = QStringLiteral("UPDATE %1 SET grupa = %2 WHERE rowid = ?")
                                .arg(op.channels(), QLatin1String(store::kExactText));
        for (qint64 rowid : rowids)
            op.exec(sql, {store::exactText(group), rowid});
    }
    // No channel left to move (all gone since the caller listed them): nothing is numbered
    // or counted again, so the playlist stays exactly as it was.
    if (result.changedRows > changedBefore) {
        settleMove(op, result, group, sources, touched, emptied);
        result.moved = rowids;
    }
}

} // namespace

Result Session::moveChannelsToGroup(const QList<qint64>& rowids, const QString& target,
                                    Landing landing, EmptiedGroup emptied) const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    moveChannels(op, result, rowids, detail::existingGroup(op, target), landing, emptied);
    if (!op.finish()) {
        result.groupsChanged = false;
        result.moved.clear();
    }
    return result;
}

Result Session::moveTickedChannelsToGroup(const QString& target, const QString& fromGroup,
                                          EmptiedGroup emptied) const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    const QString group = detail::existingGroup(op, target);
    const bool wholePlaylist = fromGroup.isEmpty();
    const QString where =
        wholePlaylist
            ? QStringLiteral("izberi <> 0")
            : QStringLiteral("izberi <> 0 AND grupa = %1").arg(QLatin1String(store::kExactText));
    const QVariantList whereValues =
        wholePlaylist ? QVariantList{} : QVariantList{store::exactText(fromGroup)};
    QList<qint64> ticked;
    for (const NumberedRow& row : tickedChannels(op, fromGroup))
        ticked << row.rowid;
    // Nothing ticked: the playlist and the groups stay as they were (an empty target would
    // otherwise have the whole playlist numbered again for nothing).
    if (!ticked.isEmpty() && op.ok()) {
        // The moved channels lose their tick. They land by their numbers, as one channel
        // moved on its own does, so one ticked channel moves only the numbers between its
        // two places.
        op.exec(QStringLiteral("UPDATE %1 SET izberi = 0 WHERE %2").arg(op.channels(), where),
                whereValues);
        moveChannels(op, result, ticked, group, Landing::ByNumber, emptied);
    }
    if (!op.finish()) {
        result.groupsChanged = false;
        result.moved.clear();
    }
    return result;
}

namespace {

// Adds one copy of the channel `rowid` to `group` with the number `broj`; the copy's rowid
// goes to the result's `added`.
void addCopy(Operation& op, Result& result, qint64 rowid, const QString& group, qint64 broj) {
    const qint64 before = result.changedRows;
    op.exec(QStringLiteral("INSERT INTO %1 (izberi, grupa, broj, %2) SELECT 0, %3, ?, %2 FROM %1 "
                           "WHERE rowid = ?")
                .arg(op.channels(), kCopiedColumns, QLatin1String(store::kExactText)),
            {store::exactText(group), broj, rowid});
    if (op.ok() && result.changedRows > before)
        result.added << op.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

// Copies into a target that has channels, after its last one: the numbers after it move
// along by the number of copies and the copies take the ones freed, which is what numbering
// the whole playlist again gives, without reading it. False, with nothing written, when the
// target has no channels yet: its place among the other groups' blocks is then found by
// numbering the whole playlist.
bool copyAfterTarget(Operation& op, Result& result, const QList<qint64>& rowids,
                     const QString& group) {
    const QVariant last = op.scalar(QStringLiteral("SELECT MAX(broj) FROM %1 WHERE grupa = %2")
                                        .arg(op.channels(), QLatin1String(store::kExactText)),
                                    {store::exactText(group)});
    if (!op.ok() || last.isNull())
        return false;
    QList<qint64> present;
    const QString exists = QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(op.channels());
    for (qint64 rowid : rowids)
        if (op.scalar(exists, {rowid}).isValid())
            present << rowid;
    qint64 next = last.toLongLong();
    if (!present.isEmpty())
        op.exec(QStringLiteral("UPDATE %1 SET broj = broj + ? WHERE broj > ?").arg(op.channels()),
                {qint64(present.size()), next});
    for (qint64 rowid : std::as_const(present))
        addCopy(op, result, rowid, group, ++next);
    detail::settleGroups(op, {group}, false);
    return true;
}

// Copies by their sources' numbers (`sources` in number order) into a target that has
// channels: the target's block grows by one number per copy, the numbers after it move
// along, and the target's channels and the copies share out the target's numbers and the
// freed ones in number order (a copy after its source). That is what numbering the whole
// playlist again gives, without reading it; the other groups keep their order and blocks.
// False, with nothing written, when the target has no channels (its place among the other
// blocks is then found by numbering the whole playlist) or a channel without a number.
bool copyIntoTargetsBlock(Operation& op, Result& result, const QList<NumberedRow>& sources,
                          const QString& group) {
    std::vector<NumberedRow> own;
    QSqlQuery found = op.select(QStringLiteral("SELECT rowid, broj FROM %1 WHERE grupa = %2 "
                                               "ORDER BY broj, rowid")
                                    .arg(op.channels(), QLatin1String(store::kExactText)),
                                {store::exactText(group)});
    bool numbered = true;
    while (found.isActive() && found.next()) {
        numbered = numbered && !found.value(1).isNull();
        own.push_back({found.value(0).toLongLong(), found.value(1).toLongLong()});
    }
    found.finish();
    if (!op.ok() || own.empty() || !numbered)
        return false;
    const qint64 last = own.back().broj;
    const qint64 copies = qint64(sources.size());
    if (copies == 0)
        return true;
    op.exec(QStringLiteral("UPDATE %1 SET broj = broj + ? WHERE broj > ?").arg(op.channels()),
            {copies, last});
    // The numbers the target's block takes: its own and the ones freed after it.
    std::vector<qint64> blockNumbers;
    blockNumbers.reserve(own.size() + sources.size());
    for (const NumberedRow& row : own)
        blockNumbers.push_back(row.broj);
    for (qint64 at = 1; at <= copies; ++at)
        blockNumbers.push_back(last + at);
    // Own channels and copies merged by number; at an equal number a copy follows (its rowid
    // is the higher one).
    std::vector<store::RowidValue> renumbered;
    std::size_t place = 0;
    auto ownAt = own.cbegin();
    for (const NumberedRow& source : sources) {
        for (; ownAt != own.cend() && ownAt->broj <= source.broj; ++ownAt, ++place)
            if (blockNumbers[place] != ownAt->broj)
                renumbered.push_back({ownAt->rowid, blockNumbers[place]});
        addCopy(op, result, source.rowid, group, blockNumbers[place++]);
    }
    for (; ownAt != own.cend(); ++ownAt, ++place)
        if (blockNumbers[place] != ownAt->broj)
            renumbered.push_back({ownAt->rowid, blockNumbers[place]});
    if (!renumbered.empty())
        detail::writeNumbers(op, op.channels(), std::move(renumbered));
    return true;
}

void settleCopy(Operation& op, const QString& group) {
    const QSqlDatabase& db = op.database();
    detail::takeStep(op, Zapisi_Nove_Brojeve(db, {op.channels(), op.groups()}));
    detail::settleGroups(op, {group}, false);
}

} // namespace

Result Session::copyChannelsToGroup(const QList<qint64>& rowids, const QString& target,
                                    Landing landing) const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    const QString group = detail::existingGroup(op, target);
    result.recountedGroups = {group};
    if (landing == Landing::AtEnd && op.ok() && copyAfterTarget(op, result, rowids, group)) {
        if (!op.finish())
            result.added.clear();
        return result;
    }
    qint64 next = 0;
    if (landing == Landing::AtEnd)
        next = op.scalar(QStringLiteral("SELECT COALESCE(MAX(broj), 0) FROM %1 WHERE grupa = %2")
                             .arg(op.channels(), QLatin1String(store::kExactText)),
                         {store::exactText(group)})
                   .toLongLong();
    const QString number = QStringLiteral("SELECT broj FROM %1 WHERE rowid = ?").arg(op.channels());
    for (qint64 rowid : rowids) {
        if (landing == Landing::AtEnd) {
            addCopy(op, result, rowid, group, ++next);
        } else {
            const QVariant broj = op.scalar(number, {rowid});
            if (broj.isValid())
                addCopy(op, result, rowid, group, broj.toLongLong());
        }
    }
    settleCopy(op, group);
    if (!op.finish())
        result.added.clear();
    return result;
}

Result Session::copyTickedChannelsToGroup(const QString& fromGroup, const QString& target) const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    const QString group = detail::existingGroup(op, target);
    result.recountedGroups = {group};
    // A copy takes its source's number, so copies into the source group stand next to
    // their sources and copies elsewhere keep their order among themselves.
    const QList<NumberedRow> ticked = tickedChannels(op, fromGroup);
    if (op.ok() && copyIntoTargetsBlock(op, result, ticked, group)) {
        op.exec(QStringLiteral("UPDATE %1 SET izberi = 0 WHERE izberi <> 0").arg(op.channels()));
        detail::settleGroups(op, {group}, false);
    } else {
        for (const NumberedRow& row : std::as_const(ticked))
            addCopy(op, result, row.rowid, group, row.broj);
        op.exec(QStringLiteral("UPDATE %1 SET izberi = 0 WHERE izberi <> 0").arg(op.channels()));
        settleCopy(op, group);
    }
    if (!op.finish())
        result.added.clear();
    return result;
}

} // namespace editing
