/*
 * Shared helpers for editing steps that run inside one Operation: folding a nested step's Result
 * into it, collecting the distinct groups of given channels, rewriting or deleting those groups'
 * rows by channel count, and resolving a typed group name to its stored spelling. Each helper
 * checks op.ok() after its queries and stops, so a failure recorded earlier halts the rest.
 */
#include "editing/touched_groups.h"

#include "store/exact_text.h"

#include <QSet>

namespace editing::detail {

// A step taken after op has already failed is ignored, so the first failure's error is the one
// kept.
void takeStep(Operation& op, const Result& inner) {
    if (!op.ok())
        return;
    if (!inner.ok)
        op.fail(inner.error);
    else
        op.addChangedRows(inner.changedRows);
}

QStringList groupsOfChannels(Operation& op, const QList<qint64>& rowids) {
    QStringList groups;
    QSet<QString> seen;
    const QString sql = QStringLiteral("SELECT grupa FROM %1 WHERE rowid = ?").arg(op.channels());
    for (qint64 rowid : rowids) {
        const QVariant group = op.scalar(sql, {rowid});
        if (!op.ok())
            break;
        // A null result (a channel without a group name) is skipped; duplicates are found by exact
        // QString comparison, keeping first-seen order.
        if (group.isNull())
            continue;
        const QString name = group.toString();
        if (!seen.contains(name)) {
            seen.insert(name);
            groups << name;
        }
    }
    return groups;
}

bool settleGroups(Operation& op, const QStringList& groups, bool removeEmptied) {
    bool removed = false;
    const QLatin1String exact(store::kExactText);
    const QString count =
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE grupa = %2").arg(op.channels(), exact);
    for (const QString& name : groups) {
        const QVariant group = store::exactText(name);
        const qint64 channels = op.scalar(count, {group}).toLongLong();
        if (!op.ok())
            break;
        // Without removeEmptied, an emptied group keeps its rows with count 0; the update's IS NOT
        // test leaves rows that already hold the count unwritten.
        if (channels == 0 && removeEmptied) {
            op.exec(QStringLiteral("DELETE FROM %1 WHERE grupa = %2").arg(op.groups(), exact),
                    {group});
            removed = true;
        } else {
            // Every row of the name: a title held by a Live and a VOD row shows its
            // channels on both, as the whole-playlist count writes it.
            op.exec(QStringLiteral("UPDATE %1 SET count = ? WHERE grupa = %2 AND count IS NOT ?")
                        .arg(op.groups(), exact),
                    {channels, group, channels});
        }
    }
    return removed && op.ok();
}

QString existingGroup(Operation& op, const QString& name) {
    const QVariant stored = op.scalar(
        QStringLiteral("SELECT grupa FROM %1 WHERE grupa = %2 ORDER BY broj, rowid LIMIT 1")
            .arg(op.groups(), QLatin1String(store::kExactText)),
        {store::exactText(name)});
    if (!op.ok())
        return {};
    if (stored.isNull()) {
        op.fail(QStringLiteral("there is no group named \"%1\"").arg(name));
        return {};
    }
    return stored.toString();
}

} // namespace editing::detail
