#include "editing/ordering_operation.h"

#include <QSqlError>

namespace editing::detail {
namespace {

const QString kSavepoint = QStringLiteral("kalvento_ordering");

bool knownPair(const store::TablePair& tables) {
    return store::tables::channelTables().contains(tables.channels) &&
           store::tables::groupTables().contains(tables.groups);
}

} // namespace

Operation::Operation(const QSqlDatabase& db, const store::TablePair& tables, OrderingResult& result)
    : db_(db), tables_(tables), result_(result) {
    if (!knownPair(tables_)) {
        fail(QStringLiteral("unknown table pair"));
        return;
    }
    if (!db_.isOpen()) {
        fail(QStringLiteral("the playlist database is not open"));
        return;
    }
    QSqlQuery query(db_);
    if (!query.exec(QStringLiteral("SAVEPOINT ") + kSavepoint)) {
        fail(query.lastError().text());
        return;
    }
    open_ = true;
}

Operation::~Operation() {
    if (open_)
        rollback();
}

void Operation::fail(const QString& error) {
    if (result_.ok) {
        result_.ok = false;
        result_.error = error;
    }
}

bool Operation::prepare(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    if (!result_.ok)
        return false;
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        fail(query.lastError().text());
        return false;
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(static_cast<int>(i), values.at(i));
    if (!query.exec()) {
        fail(query.lastError().text());
        return false;
    }
    return true;
}

bool Operation::exec(const QString& sql, const QVariantList& values, bool counts) {
    QSqlQuery query(db_);
    if (!prepare(query, sql, values))
        return false;
    if (counts && query.numRowsAffected() > 0)
        result_.changedRows += query.numRowsAffected();
    return true;
}

QVariant Operation::scalar(const QString& sql, const QVariantList& values) {
    QSqlQuery query(db_);
    if (!prepare(query, sql, values) || !query.next())
        return {};
    return query.value(0);
}

QSqlQuery Operation::select(const QString& sql, const QVariantList& values) {
    QSqlQuery query(db_);
    prepare(query, sql, values);
    return query;
}

void Operation::rollback() {
    open_ = false;
    QSqlQuery query(db_);
    // After an error that ended the whole transaction the savepoint is gone already;
    // then there is nothing left to undo.
    query.exec(QStringLiteral("ROLLBACK TO ") + kSavepoint);
    query.exec(QStringLiteral("RELEASE ") + kSavepoint);
}

bool Operation::finish() {
    if (!open_)
        return false;
    if (!result_.ok) {
        rollback();
        result_.changedRows = 0;
        return false;
    }
    QSqlQuery query(db_);
    if (!query.exec(QStringLiteral("RELEASE ") + kSavepoint)) {
        fail(query.lastError().text());
        rollback();
        result_.changedRows = 0;
        return false;
    }
    open_ = false;
    return true;
}

GroupSpan groupSpan(Operation& op, const QString& group) {
    GroupSpan span;
    QSqlQuery query = op.select(
        QStringLiteral("SELECT MIN(broj), COUNT(*) FROM %1 WHERE grupa = ?").arg(op.channels()),
        {group});
    if (query.isActive() && query.next()) {
        span.first = query.value(0).toLongLong();
        span.count = query.value(1).toLongLong();
    }
    return span;
}

bool renumberGroupChannels(Operation& op, const QString& group, const QString& order,
                           const QVariantList& orderValues, qint64 start, qint64 count) {
    if (count <= 0)
        return op.ok();
    const QString& table = op.channels();
    const QVariant taken =
        op.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE broj BETWEEN ? AND ? "
                                 "AND (grupa IS NULL OR grupa <> ?))")
                      .arg(table),
                  {start, start + count - 1, group});
    if (!op.ok())
        return false;

    QVariantList values = orderValues;
    values << group;
    if (taken.toInt() == 0) {
        values << start - 1 << start - 1;
        return op.exec(
            QStringLiteral("WITH ranked AS (SELECT rowid AS id, ROW_NUMBER() OVER (ORDER BY %2) "
                           "AS k FROM %1 WHERE grupa = ?) "
                           "UPDATE %1 SET broj = ? + ranked.k FROM ranked "
                           "WHERE %1.rowid = ranked.id AND %1.broj IS NOT ? + ranked.k")
                .arg(table, order),
            values);
    }
    values << group;
    return op.exec(
        QStringLiteral("WITH ranked AS (SELECT rowid AS id, ROW_NUMBER() OVER (ORDER BY %2) "
                       "AS k FROM %1 WHERE grupa = ?), "
                       "slots AS (SELECT broj AS nb, ROW_NUMBER() OVER (ORDER BY broj, rowid) "
                       "AS k FROM %1 WHERE grupa = ?) "
                       "UPDATE %1 SET broj = slots.nb FROM ranked JOIN slots ON slots.k = ranked.k "
                       "WHERE %1.rowid = ranked.id AND %1.broj IS NOT slots.nb")
            .arg(table, order),
        values);
}

bool numberGroups(Operation& op, const QString& order, const QVariantList& orderValues) {
    return op.exec(QStringLiteral("WITH numbered AS (SELECT rowid AS id, ROW_NUMBER() OVER "
                                  "(ORDER BY %2) AS nb FROM %1) "
                                  "UPDATE %1 SET broj = numbered.nb FROM numbered "
                                  "WHERE %1.rowid = numbered.id AND %1.broj IS NOT numbered.nb")
                       .arg(op.groups(), order),
                   orderValues);
}

bool writeNumbers(Operation& op, const QString& table,
                  const std::vector<std::pair<qint64, qint64>>& rowidAndNumber) {
    if (rowidAndNumber.empty())
        return op.ok();
    // One bound JSON list of [rowid, number] pairs: a single statement however many
    // rows moved, and still nothing but bound values reaches the engine.
    QByteArray pairs;
    pairs.reserve(static_cast<qsizetype>(rowidAndNumber.size()) * 16);
    pairs += '[';
    for (const auto& [rowid, number] : rowidAndNumber) {
        if (pairs.size() > 1)
            pairs += ',';
        pairs += '[' + QByteArray::number(rowid) + ',' + QByteArray::number(number) + ']';
    }
    pairs += ']';
    return op.exec(QStringLiteral("UPDATE %1 SET broj = json_extract(j.value, '$[1]') "
                                  "FROM json_each(?) AS j "
                                  "WHERE %1.rowid = json_extract(j.value, '$[0]')")
                       .arg(table),
                   {QString::fromLatin1(pairs)});
}

bool writeGroupCount(Operation& op, const QString& group, qint64 count) {
    return op.exec(QStringLiteral("UPDATE %1 SET count = ? WHERE rowid = (SELECT rowid FROM %1 "
                                  "WHERE grupa = ? ORDER BY broj, rowid LIMIT 1) "
                                  "AND count IS NOT ?")
                       .arg(op.groups()),
                   {count, group, count});
}

} // namespace editing::detail
