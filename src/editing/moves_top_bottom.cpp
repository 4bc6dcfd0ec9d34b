// Moves to the top and the bottom: of one channel inside its group, of one group in the
// group list, and of the ticked channels or groups as one block.
#include "editing/moves.h"

#include "editing/ordering_operation.h"

namespace editing {

using detail::Operation;

namespace {

// Ticked rows first (to the top) or last (to the bottom); the ticked rows among themselves
// and the others among themselves keep their number order. Rowid order (the order rows were
// added) would undo every earlier move of the ticked rows.
const QString kTickedFirst = QStringLiteral("(izberi = 0), broj, rowid");
const QString kTickedLast = QStringLiteral("(izberi <> 0), broj, rowid");
const QString kRowFirst = QStringLiteral("(rowid <> ?), broj, rowid");
const QString kRowLast = QStringLiteral("(rowid = ?), broj, rowid");

OrderingResult channelBlock(const QSqlDatabase& db, const QString& group,
                            const store::TablePair& tables, bool top) {
    OrderingResult result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    const detail::GroupSpan span =
        detail::loadGroup(op, group, top ? kTickedFirst : kTickedLast, {}, true);
    if (span.ticked > 0) {
        detail::numberLoadedGroup(op, group, span, span.first >= 1 ? span.first : 1);
        op.exec(QStringLiteral("UPDATE %1 SET izberi = 0 WHERE izberi <> 0").arg(op.channels()));
    }
    op.finish();
    return result;
}

OrderingResult groupBlock(const QSqlDatabase& db, const store::TablePair& tables, bool top) {
    OrderingResult result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    const QVariant ticked = op.scalar(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE izberi <> 0)").arg(op.groups()));
    if (ticked.toInt() != 0) {
        detail::numberGroups(op, top ? kTickedFirst : kTickedLast);
        op.exec(QStringLiteral("UPDATE %1 SET izberi = 0 WHERE izberi <> 0").arg(op.groups()));
    }
    op.finish();
    return result;
}

OrderingResult channelToEdge(const QSqlDatabase& db, qint64 rowid, const store::TablePair& tables,
                             bool top) {
    OrderingResult result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    QSqlQuery row = op.select(
        QStringLiteral("SELECT grupa, broj FROM %1 WHERE rowid = ?").arg(op.channels()), {rowid});
    if (row.isActive() && row.next() && !row.value(0).isNull() && !row.value(1).isNull()) {
        const QString name = row.value(0).toString();
        const qint64 broj = row.value(1).toLongLong();
        row.finish();
        const detail::GroupSpan span =
            detail::loadGroup(op, name, top ? kRowFirst : kRowLast, {rowid});
        if (op.ok() && !detail::loadedRowAtEdge(op, rowid, broj, top)) {
            detail::numberLoadedGroup(op, name, span, span.first >= 1 ? span.first : 1);
            if (!top)
                detail::writeGroupCount(op, name, span.count);
        }
    }
    op.finish();
    return result;
}

// When the groups are already numbered 1..n, each number once, the renumbering comes down
// to a shift: the groups before the moved one (to the top) or after it (to the bottom) move
// one number along and the moved group takes 1 (n). That writes the same numbers as
// numbering every group again, without sorting and joining the whole list. False, with
// nothing written, when the numbers are not 1..n.
bool shiftNumberedGroups(Operation& op, qint64 rowid, bool top) {
    QSqlQuery numbers =
        op.select(QStringLiteral("SELECT COUNT(*), COUNT(broj), COUNT(DISTINCT broj), MIN(broj), "
                                 "MAX(broj), (SELECT broj FROM %1 WHERE rowid = ?) FROM %1")
                      .arg(op.groups()),
                  {rowid});
    if (!numbers.isActive() || !numbers.next())
        return false;
    const qint64 rows = numbers.value(0).toLongLong();
    const bool oneToN = numbers.value(1).toLongLong() == rows &&
                        numbers.value(2).toLongLong() == rows &&
                        numbers.value(3).toLongLong() == 1 && numbers.value(4).toLongLong() == rows;
    const QVariant moved = numbers.value(5);
    numbers.finish();
    if (!oneToN || moved.isNull())
        return false;
    const qint64 b = moved.toLongLong();
    if (top) {
        op.exec(QStringLiteral("UPDATE %1 SET broj = broj + 1 WHERE broj < ?").arg(op.groups()),
                {b});
    } else {
        op.exec(QStringLiteral("UPDATE %1 SET broj = broj - 1 WHERE broj > ?").arg(op.groups()),
                {b});
    }
    op.exec(
        QStringLiteral("UPDATE %1 SET broj = ? WHERE rowid = ? AND broj IS NOT ?").arg(op.groups()),
        {top ? 1 : rows, rowid, top ? 1 : rows});
    return true;
}

OrderingResult groupToEdge(const QSqlDatabase& db, qint64 rowid, const store::TablePair& tables,
                           bool top) {
    OrderingResult result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    const QVariant exists = op.scalar(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE rowid = ?)").arg(op.groups()),
        {rowid});
    if (exists.toInt() != 0 && !shiftNumberedGroups(op, rowid, top))
        detail::numberGroups(op, top ? kRowFirst : kRowLast, {rowid});
    op.finish();
    return result;
}

} // namespace

OrderingResult Premakni_Sve_Na_Vrh(const QSqlDatabase& db, const QString& group,
                                   const store::TablePair& tables) {
    return channelBlock(db, group, tables, true);
}

OrderingResult Premakni_Sve_Na_Dno(const QSqlDatabase& db, const QString& group,
                                   const store::TablePair& tables) {
    return channelBlock(db, group, tables, false);
}

OrderingResult Premakni_Sve_Na_Vrh_Grupa(const QSqlDatabase& db, const store::TablePair& tables) {
    return groupBlock(db, tables, true);
}

OrderingResult Premakni_Sve_Na_Dno_Grupa(const QSqlDatabase& db, const store::TablePair& tables) {
    return groupBlock(db, tables, false);
}

OrderingResult moveChannelToTop(const QSqlDatabase& db, qint64 channelRowid,
                                const store::TablePair& tables) {
    return channelToEdge(db, channelRowid, tables, true);
}

OrderingResult moveChannelToBottom(const QSqlDatabase& db, qint64 channelRowid,
                                   const store::TablePair& tables) {
    return channelToEdge(db, channelRowid, tables, false);
}

OrderingResult moveGroupToTop(const QSqlDatabase& db, qint64 groupRowid,
                              const store::TablePair& tables) {
    return groupToEdge(db, groupRowid, tables, true);
}

OrderingResult moveGroupToBottom(const QSqlDatabase& db, qint64 groupRowid,
                                 const store::TablePair& tables) {
    return groupToEdge(db, groupRowid, tables, false);
}

} // namespace editing
