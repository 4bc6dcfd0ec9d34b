#include "editing/renumbering.h"

#include "editing/ordering_operation.h"
#include "store/deferred_indexes.h"

namespace editing {

using detail::Operation;

namespace {
// Rewrites of fewer rows keep their indexes: rebuilding would cost more than it saves.
constexpr qint64 kBulkRewriteRows = 100'000;
} // namespace

OrderingResult Zapisi_Nove_Brojeve(const QSqlDatabase& db, const store::TablePair& tables) {
    OrderingResult result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    // Each name's place is that of its first group row in group order, so a name held by
    // two group rows numbers its channels once. The names go into a small work table
    // keyed by place and, by the store's case rule, by name.
    op.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS kalvento_group_places "
                           "(place INTEGER PRIMARY KEY, grupa TEXT COLLATE NOCASE UNIQUE)"),
            {}, false);
    op.exec(QStringLiteral("DELETE FROM temp.kalvento_group_places"), {}, false);
    detail::prepareWorkTables(op);
    op.exec(QStringLiteral("INSERT OR IGNORE INTO temp.kalvento_group_places (grupa) "
                           "SELECT grupa FROM %1 WHERE grupa IS NOT NULL ORDER BY broj, rowid")
                .arg(op.groups()),
            {}, false);
    // The channels in their new order go into the work table, which hands out 1..N as
    // its own keys in the order the rows arrive. With an index on group and number the
    // groups are read one after the other straight from the index, already in order;
    // otherwise one pass over the table looks each channel's group up and sorts.
    if (detail::hasGroupNumberIndex(op)) {
        op.exec(QStringLiteral("INSERT INTO temp.kalvento_new_order (id, broj) "
                               "SELECT p.rowid, p.broj FROM temp.kalvento_group_places AS g "
                               "CROSS JOIN %1 AS p ON p.grupa = g.grupa "
                               "ORDER BY g.place, p.broj, p.rowid")
                    .arg(op.channels()),
                {}, false);
        // Channels of no group row come last, in their present order.
        const QVariant placed =
            op.scalar(QStringLiteral("SELECT COUNT(*) FROM temp.kalvento_new_order"));
        const QVariant all =
            op.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(op.channels()));
        if (op.ok() && placed.toLongLong() < all.toLongLong())
            op.exec(QStringLiteral("INSERT INTO temp.kalvento_new_order (id, broj) "
                                   "SELECT rowid, broj FROM %1 AS p WHERE NOT EXISTS "
                                   "(SELECT 1 FROM temp.kalvento_group_places AS g "
                                   "WHERE g.grupa = p.grupa) ORDER BY broj, rowid")
                        .arg(op.channels()),
                    {}, false);
    } else {
        op.exec(QStringLiteral("INSERT INTO temp.kalvento_new_order (id, broj) "
                               "SELECT p.rowid, p.broj FROM %1 AS p NOT INDEXED "
                               "LEFT JOIN temp.kalvento_group_places AS g ON g.grupa = p.grupa "
                               "ORDER BY g.place IS NULL, g.place, p.broj, p.rowid")
                    .arg(op.channels()),
                {}, false);
    }
    const qint64 changing = op.scalar(QStringLiteral("SELECT COUNT(*) FROM temp.kalvento_new_order "
                                                     "WHERE broj IS NOT k"))
                                .toLongLong();
    // Keeping the number indexes current costs one random index update per channel;
    // when most numbers change, building them again afterwards is a sort instead.
    store::DeferredIndexes numberIndexes;
    const bool deferred =
        op.ok() && changing >= kBulkRewriteRows &&
        numberIndexes.setAside(op.database(), op.channels(), QStringLiteral("broj"));
    op.exec(QStringLiteral("UPDATE %1 SET broj = n.k FROM temp.kalvento_new_order AS n "
                           "WHERE n.broj IS NOT n.k AND %1.rowid = n.id")
                .arg(op.channels()));
    QString rebuildError;
    if (deferred && !numberIndexes.rebuild(&rebuildError))
        op.fail(rebuildError);
    op.exec(QStringLiteral("DELETE FROM temp.kalvento_group_places"), {}, false);
    op.finish();
    return result;
}

OrderingResult Zapisi_Nove_Brojeve_Channels(const QSqlDatabase& db, const QString& xGrupa,
                                            qint64 xPocetniBroj, const store::TablePair& tables) {
    OrderingResult result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    const detail::GroupSpan span = detail::loadGroup(op, xGrupa, QStringLiteral("broj, rowid"));
    const qint64 start = xPocetniBroj >= 1 ? xPocetniBroj : 1;
    detail::numberLoadedGroup(op, xGrupa, span, start);
    detail::writeGroupCount(op, xGrupa, span.count);
    op.finish();
    return result;
}

OrderingResult Zapisi_Nove_Brojeve_Grupa(const QSqlDatabase& db, GroupOrder order,
                                         const store::TablePair& tables) {
    OrderingResult result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    QString orderBy;
    switch (order) {
    case GroupOrder::KindThenNumber:
        orderBy = QStringLiteral("type, broj, rowid");
        break;
    case GroupOrder::Number:
        orderBy = QStringLiteral("broj, rowid");
        break;
    case GroupOrder::Name:
        orderBy = QStringLiteral("grupa, rowid");
        break;
    case GroupOrder::Stored:
        orderBy = QStringLiteral("rowid");
        break;
    }
    detail::numberGroups(op, orderBy);
    op.finish();
    return result;
}

OrderingResult Zapisi_Nove_Brojeve_Groups_Sort_By_Name(const QSqlDatabase& db,
                                                       const store::TablePair& tables) {
    return Zapisi_Nove_Brojeve_Grupa(db, GroupOrder::Name, tables);
}

OrderingResult Osvezi_Grupu(const QSqlDatabase& db, const QString& xGrupa,
                            const store::TablePair& tables) {
    OrderingResult result;
    if (xGrupa == QStringLiteral("..."))
        return result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    // The count is taken whole: a group of more than 32,767 channels is counted too.
    op.exec(QStringLiteral("WITH channels AS (SELECT COUNT(*) AS n, "
                           "(SELECT type FROM %1 WHERE grupa = ? ORDER BY rowid DESC LIMIT 1) "
                           "AS kind FROM %1 WHERE grupa = ?) "
                           "UPDATE %2 SET count = channels.n, type = channels.kind FROM channels "
                           "WHERE channels.n > 0 AND %2.rowid = (SELECT rowid FROM %2 "
                           "WHERE grupa = ? ORDER BY rowid DESC LIMIT 1) "
                           "AND (%2.count IS NOT channels.n OR %2.type IS NOT channels.kind)")
                .arg(op.channels(), op.groups()),
            {xGrupa, xGrupa, xGrupa});
    op.finish();
    return result;
}

OrderingResult Zapisi_Nove_Brojeve_Channels_Sort_By_Name(const QSqlDatabase& db,
                                                         const QString& xGrupa,
                                                         const store::TablePair& tables) {
    OrderingResult result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    // The group keeps its place in the playlist: it is sorted inside its own block
    // rather than numbered from 1 over the numbers of the first groups.
    const detail::GroupSpan span =
        detail::loadGroup(op, xGrupa, QStringLiteral("name, broj, rowid"));
    detail::numberLoadedGroup(op, xGrupa, span, span.first >= 1 ? span.first : 1);
    op.finish();
    return result;
}

OrderingResult Zapisi_Nove_Brojeve_Sort_By_Name(const QSqlDatabase& db,
                                                const store::TablePair& tables) {
    OrderingResult result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    op.exec(QStringLiteral("WITH numbered AS (SELECT rowid AS id, ROW_NUMBER() OVER (ORDER BY "
                           "grupa, name, broj, rowid) AS nb FROM %1) "
                           "UPDATE %1 SET broj = numbered.nb FROM numbered "
                           "WHERE %1.rowid = numbered.id AND %1.broj IS NOT numbered.nb")
                .arg(op.channels()));
    op.finish();
    return result;
}

std::optional<qint64> groupFirstNumber(const QSqlDatabase& db, const QString& group,
                                       const store::TablePair& tables) {
    if (!store::tables::channelTables().contains(tables.channels))
        return std::nullopt;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(
            QStringLiteral("SELECT MIN(broj) FROM %1 WHERE grupa = ?").arg(tables.channels)))
        return std::nullopt;
    query.bindValue(0, group);
    if (!query.exec() || !query.next() || query.value(0).isNull())
        return std::nullopt;
    return query.value(0).toLongLong();
}

} // namespace editing
