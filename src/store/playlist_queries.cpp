/*
 * Answers read-only questions about one table pair. Every function first checks the pair with
 * isKnownPair before its names go into SQL text, and answers empty, 0 or none for an unknown pair.
 * Group lists come from readInGroupListOrder or groupNamesByNumber on the raw handle. Counts come
 * through scalar(). Name matches use the kExactText form bound to exactText(group).
 */
#include "store/playlist_queries.h"

#include "store/backup_slots.h"
#include "store/exact_text.h"
#include "store/group_list_cache.h"
#include "store/group_list_order.h"
#include "store/raw_handle.h"
#include "store/raw_statement.h"
#include "store/sql.h"
#include "store/table_names.h"

#include <QSqlQuery>

namespace store {

QStringList groupNames(const QSqlDatabase& db, const TablePair& tables) {
    QStringList names;
    std::vector<qint64> ids;
    if (tables::isKnownPair(tables))
        readInGroupListOrder(rawHandle(db), RowSelection{tables.groups, {}, {}, {}}, ids, &names);
    return names;
}

QStringList groupNamesByNumberOnly(const QSqlDatabase& db, const TablePair& tables) {
    if (!tables::isKnownPair(tables))
        return {};
    // false keeps Null names as "", and true (namedGroupsByNumber) leaves them out. A failed read
    // gives an empty list.
    return groupNamesByNumber(rawHandle(db), tables.groups, false).value_or(QStringList());
}

QStringList namedGroupsByNumber(const QSqlDatabase& db, const TablePair& tables) {
    if (!tables::isKnownPair(tables))
        return {};
    return groupNamesByNumber(rawHandle(db), tables.groups, true).value_or(QStringList());
}

QList<qint64> groupRowids(const QSqlDatabase& db, const QStringList& names,
                          const TablePair& tables) {
    QList<qint64> rowids;
    if (!tables::isKnownPair(tables))
        return rowids;
    // One statement serves all names, reset and rebound for each. A name matching several rows
    // adds every rowid, and a name listed twice adds them twice. A failed bind stops the loop with
    // the rowids found so far.
    RawStatement query(rawHandle(db),
                       QStringLiteral("SELECT rowid FROM %1 WHERE grupa = ?").arg(tables.groups));
    for (const QString& name : names) {
        query.reset();
        if (!query.bind(1, name))
            break;
        // The loop ends on Done and on an error alike.
        while (query.step() == RawStatement::Step::Row)
            rowids << query.integer(0);
    }
    return rowids;
}

std::optional<QString> firstGroupKind(const QSqlDatabase& db, const QString& group,
                                      const TablePair& tables) {
    if (!tables::isKnownPair(tables))
        return std::nullopt;
    QSqlQuery query =
        select(db,
               QStringLiteral("SELECT type FROM %1 WHERE grupa=%2 ORDER BY rowid LIMIT 1")
                   .arg(tables.groups, QLatin1String(kExactText)),
               {exactText(group)});
    // A failed query gives none, the same as no matching row.
    if (query.isActive() && query.next())
        return query.value(0).toString();
    return std::nullopt;
}

qint64 channelCount(const QSqlDatabase& db, const TablePair& tables) {
    if (!tables::isKnownPair(tables))
        return 0;
    const QVariant count =
        scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tables.channels));
    // An invalid result (the read failed) counts as 0.
    return count.isValid() ? count.toLongLong() : 0;
}

qint64 tickedChannelCount(const QSqlDatabase& db, const QString& group, const TablePair& tables) {
    if (!tables::isKnownPair(tables))
        return 0;
    const QVariant count =
        scalar(db,
               QStringLiteral("SELECT COUNT(*) FROM %1 WHERE grupa=%2 AND izberi<>0")
                   .arg(tables.channels, QLatin1String(kExactText)),
               {exactText(group)});
    return count.isValid() ? count.toLongLong() : 0;
}

qint64 tickedGroupCount(const QSqlDatabase& db, const TablePair& tables) {
    if (!tables::isKnownPair(tables))
        return 0;
    const QVariant count =
        scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE izberi<>0").arg(tables.groups));
    return count.isValid() ? count.toLongLong() : 0;
}

std::optional<QString> groupParentalCode(const QSqlDatabase& db, const QString& group,
                                         const TablePair& tables) {
    if (!tables::isKnownPair(tables))
        return std::nullopt;
    // Through CAST, "12" passes, while "0", "" and text that does not begin with digits cast to 0
    // and are skipped.
    QSqlQuery query = select(db,
                             QStringLiteral("SELECT parent_code FROM %1 WHERE grupa=%2 AND"
                                            " CAST(parent_code AS INTEGER)<>0 LIMIT 1")
                                 .arg(tables.channels, QLatin1String(kExactText)),
                             {exactText(group)});
    if (query.isActive() && query.next())
        return query.value(0).toString();
    return std::nullopt;
}

bool anySlotHoldsAPlaylist(const QSqlDatabase& db) {
    // The answer comes entirely from backups::anyFilled.
    return backups::anyFilled(db);
}

} // namespace store
