#include "store/group_kind_repair.h"

#include "store/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace store {

namespace {

constexpr qint64 kMixedThreshold = 10;

// The same rule as kindFromCounts(), as an SQL expression over the columns l and v. Kept
// next to it so the two cannot drift apart; the tests compare them row by row.
constexpr char kKindCase[] = "CASE"
                             " WHEN v < l AND v < 10 THEN 'Live'"
                             " WHEN l < v AND l < 10 THEN 'VOD'"
                             " WHEN v < l AND v > 10 THEN 'Live/VOD'"
                             " WHEN l < v AND l > 10 THEN 'Live/VOD'"
                             " END";

} // namespace

QString kindFromCounts(qint64 live, qint64 vod) {
    if (vod < live && vod < kMixedThreshold)
        return QStringLiteral("Live");
    if (live < vod && live < kMixedThreshold)
        return QStringLiteral("VOD");
    if (vod < live && vod > kMixedThreshold)
        return QStringLiteral("Live/VOD");
    if (live < vod && live > kMixedThreshold)
        return QStringLiteral("Live/VOD");
    return QString();
}

GroupKindRepairResult Popravi_Group_Type(const QSqlDatabase& db, const TablePair& pair) {
    GroupKindRepairResult result;
    if (!tables::isKnown(pair.channels) || !tables::isKnown(pair.groups)) {
        result.error = QStringLiteral("unknown table");
        return result;
    }
    Transaction transaction(db);
    if (!transaction.active()) {
        result.error = QStringLiteral("the transaction could not be started");
        return result;
    }
    // One grouped pass over the channels gives both counts of every name; a group whose
    // name no channel carries matches no row and keeps its kind. Kind texts compare by the
    // column's case rule ("live" counts as "Live"); the new kind is compared exactly, so a
    // kind differing only in letter case is rewritten in its proper spelling.
    const QString sql =
        QStringLiteral("WITH counts(grupa, l, v) AS ("
                       " SELECT grupa, COUNT(CASE WHEN type = 'Live' THEN 1 END),"
                       " COUNT(CASE WHEN type = 'VOD' THEN 1 END) FROM %1"
                       " WHERE grupa IS NOT NULL GROUP BY grupa),"
                       " kinds(grupa, kind) AS (SELECT grupa, %3 FROM counts) "
                       "UPDATE %2 SET type = kinds.kind FROM kinds"
                       " WHERE %2.grupa = kinds.grupa AND kinds.kind IS NOT NULL"
                       " AND (%2.type IS NULL OR %2.type <> kinds.kind COLLATE BINARY)")
            .arg(pair.channels, pair.groups, QLatin1String(kKindCase));
    QSqlQuery query(db);
    if (!query.prepare(sql) || !query.exec()) {
        result.error = query.lastError().text();
        return result;
    }
    const int changed = query.numRowsAffected();
    query.finish();
    if (!transaction.commit()) {
        result.error = transaction.commitError();
        return result;
    }
    result.ok = true;
    result.groupsChanged = changed < 0 ? 0 : changed;
    return result;
}

} // namespace store
