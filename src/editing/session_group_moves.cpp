// Moving and copying channels to another group.
#include "editing/renumbering.h"
#include "editing/session.h"
#include "editing/touched_groups.h"

namespace editing {

using detail::Operation;

namespace {

// Every channel column but the tick, which a copy never takes over.
const QString kCopiedColumns = QStringLiteral(
    "name, tvgname, tvgid, link, logo, type, tvg_country, tvg_language, parent_code, datum, ime");

// The end of every move: the playlist numbered again group by group, the target counted
// and given the kind of its channels, each group the channels left recounted (or removed
// when emptied and the caller asks for that).
void settleMove(Operation& op, Result& result, const QString& target, QStringList sources,
                Session::EmptiedGroup emptied) {
    const QSqlDatabase& db = op.database();
    const store::TablePair tables{op.channels(), op.groups()};
    detail::takeStep(op, Zapisi_Nove_Brojeve(db, tables));
    detail::takeStep(op, Osvezi_Grupu(db, target, tables));
    sources.removeAll(target);
    const bool removed =
        detail::settleGroups(op, sources, emptied == Session::EmptiedGroup::Remove);
    if (removed) {
        detail::takeStep(op, Zapisi_Nove_Brojeve_Grupa(db, GroupOrder::Number, tables));
        result.groupsChanged = true;
    }
}

} // namespace

Result Session::moveChannelsToGroup(const QList<qint64>& rowids, const QString& target,
                                    Landing landing, EmptiedGroup emptied) const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    const QString group = detail::existingGroup(op, target);
    const QStringList sources = detail::groupsOfChannels(op, rowids);
    if (landing == Landing::AtEnd) {
        // Numbers past every other channel sort the moved ones after the target's own;
        // the renumbering then closes the playlist up again.
        qint64 next =
            op.scalar(QStringLiteral("SELECT COALESCE(MAX(broj), 0) FROM %1").arg(op.channels()))
                .toLongLong();
        const QString sql =
            QStringLiteral("UPDATE %1 SET grupa = ?, broj = ? WHERE rowid = ?").arg(op.channels());
        for (qint64 rowid : rowids)
            op.exec(sql, {group, ++next, rowid});
    } else {
        const QString sql =
            QStringLiteral("UPDATE %1 SET grupa = ? WHERE rowid = ?").arg(op.channels());
        for (qint64 rowid : rowids)
            op.exec(sql, {group, rowid});
    }
    settleMove(op, result, group, sources, emptied);
    if (!op.finish())
        result.groupsChanged = false;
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
        wholePlaylist ? QStringLiteral("izberi <> 0") : QStringLiteral("izberi <> 0 AND grupa = ?");
    const QVariantList whereValues =
        wholePlaylist ? QVariantList{} : QVariantList{QVariant(fromGroup)};
    QStringList sources;
    QSqlQuery found = op.select(
        QStringLiteral("SELECT DISTINCT grupa FROM %1 WHERE %2").arg(op.channels(), where),
        whereValues);
    while (found.isActive() && found.next())
        if (!found.value(0).isNull())
            sources << found.value(0).toString();
    found.finish();
    // The moved channels keep their numbers: the renumbering places them by those.
    op.exec(
        QStringLiteral("UPDATE %1 SET grupa = ?, izberi = 0 WHERE %2").arg(op.channels(), where),
        QVariantList{group} + whereValues);
    settleMove(op, result, group, sources, emptied);
    if (!op.finish())
        result.groupsChanged = false;
    return result;
}

namespace {

// Adds one copy of the channel `rowid` to `group` with the number `broj`.
void addCopy(Operation& op, qint64 rowid, const QString& group, qint64 broj) {
    op.exec(QStringLiteral("INSERT INTO %1 (izberi, grupa, broj, %2) SELECT 0, ?, ?, %2 FROM %1 "
                           "WHERE rowid = ?")
                .arg(op.channels(), kCopiedColumns),
            {group, broj, rowid});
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
    qint64 next = 0;
    if (landing == Landing::AtEnd)
        next = op.scalar(QStringLiteral("SELECT COALESCE(MAX(broj), 0) FROM %1 WHERE grupa = ?")
                             .arg(op.channels()),
                         {group})
                   .toLongLong();
    const QString number = QStringLiteral("SELECT broj FROM %1 WHERE rowid = ?").arg(op.channels());
    for (qint64 rowid : rowids) {
        if (landing == Landing::AtEnd) {
            addCopy(op, rowid, group, ++next);
        } else {
            const QVariant broj = op.scalar(number, {rowid});
            if (broj.isValid())
                addCopy(op, rowid, group, broj.toLongLong());
        }
    }
    settleCopy(op, group);
    op.finish();
    return result;
}

Result Session::copyTickedChannelsToGroup(const QString& fromGroup, const QString& target) const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    const QString group = detail::existingGroup(op, target);
    // A copy takes its source's number, so copies into the source group stand next to
    // their sources and copies elsewhere keep their order among themselves.
    QList<std::pair<qint64, qint64>> ticked;
    QSqlQuery found = op.select(QStringLiteral("SELECT rowid, broj FROM %1 WHERE grupa = ? AND "
                                               "izberi <> 0 ORDER BY broj, rowid")
                                    .arg(op.channels()),
                                {fromGroup});
    while (found.isActive() && found.next())
        ticked.append({found.value(0).toLongLong(), found.value(1).toLongLong()});
    found.finish();
    for (const auto& [rowid, broj] : std::as_const(ticked))
        addCopy(op, rowid, group, broj);
    op.exec(QStringLiteral("UPDATE %1 SET izberi = 0 WHERE izberi <> 0").arg(op.channels()));
    settleCopy(op, group);
    op.finish();
    return result;
}

} // namespace editing
