#include "editing/renumbering.h"

#include "editing/ordering_operation.h"
#include "editing/whole_playlist_order.h"
#include "store/deferred_indexes.h"
#include "store/exact_text.h"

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
    std::vector<store::RowidValue> changes = detail::plannedChannelNumbers(op);
    // Keeping the number indexes current costs one random index update per channel;
    // when most numbers change, building them again afterwards is a sort instead.
    store::DeferredIndexes numberIndexes;
    const bool deferred =
        op.ok() && qint64(changes.size()) >= kBulkRewriteRows &&
        numberIndexes.setAside(op.database(), op.channels(), QStringLiteral("broj"));
    detail::writeNumbers(op, op.channels(), std::move(changes));
    QString rebuildError;
    if (deferred && !numberIndexes.rebuild(&rebuildError))
        op.fail(rebuildError);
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
    // The count is taken whole: a group of more than 32,767 channels is counted too. It
    // goes into every row of the name (a Live and a VOD row of one title both show the
    // channels of that title, so neither count is left stale); the kind only into the last
    // row, so such a pair keeps its two kinds. The kind is compared byte for byte: the
    // column's own rule ignores letter case, and "live" beside channels of kind "Live"
    // must still be rewritten.
    op.exec(QStringLiteral("WITH channels AS (SELECT COUNT(*) AS n, "
                           "(SELECT type FROM %1 WHERE grupa = %3 ORDER BY rowid DESC LIMIT 1) "
                           "AS kind FROM %1 WHERE grupa = %3), "
                           "last_row AS (SELECT rowid AS id FROM %2 WHERE grupa = %3 "
                           "ORDER BY rowid DESC LIMIT 1) "
                           "UPDATE %2 SET count = channels.n, "
                           "type = CASE WHEN %2.rowid = last_row.id THEN channels.kind "
                           "ELSE %2.type END FROM channels, last_row "
                           "WHERE channels.n > 0 AND %2.grupa = %3 "
                           "AND (%2.count IS NOT channels.n OR (%2.rowid = last_row.id "
                           "AND %2.type IS NOT channels.kind COLLATE BINARY))")
                .arg(op.channels(), op.groups(), QLatin1String(store::kExactText)),
            QVariantList(4, store::exactText(xGrupa)));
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
    if (!query.prepare(QStringLiteral("SELECT MIN(broj) FROM %1 WHERE grupa = %2")
                           .arg(tables.channels, QLatin1String(store::kExactText))))
        return std::nullopt;
    query.bindValue(0, store::exactText(group));
    if (!query.exec() || !query.next() || query.value(0).isNull())
        return std::nullopt;
    return query.value(0).toLongLong();
}

} // namespace editing
