/*
 * Runs each ordering step inside one SQLite savepoint and provides the shared steps built on it.
 * The constructor checks the table pair and the connection, then opens the savepoint. Every
 * statement goes through prepare, which records only the first failure and skips all later
 * statements, so a chain of steps needs no checks in between. A typical move calls loadGroup to
 * fill the temporary work table in the new order, then numberLoadedGroup and writeGroupCount.
 * finish then keeps or undoes the work, and the destructor undoes any operation that was never
 * finished.
 */
#include "editing/ordering_operation.h"

#include "store/exact_text.h"
#include "store/readable_text.h"

#include <QSqlError>

#include <algorithm>

namespace editing::detail {
namespace {

// Every operation uses this one name. SQLite resolves ROLLBACK TO and RELEASE to the most recent
// savepoint of that name, so an operation nested inside another's savepoint undoes only its own
// work.
const QString kSavepoint = QStringLiteral("kalvento_ordering");

} // namespace

// When a check fails, open_ stays false, so the destructor rolls nothing back and finish returns
// false.
Operation::Operation(const QSqlDatabase& db, const store::TablePair& tables, OrderingResult& result)
    : db_(db), tables_(tables), result_(result) {
    if (!store::tables::isKnownPair(tables_)) {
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

// An early return that skips finish leaves open_ set; all of the operation's work is then undone
// here.
Operation::~Operation() {
    if (open_)
        rollback();
}

// Only the first error is kept, because later ones are usually its consequences.
void Operation::fail(const QString& error) {
    if (result_.ok) {
        result_.ok = false;
        result_.error = error;
    }
}

// Once the result is failed, nothing more runs. Values are bound by position, in the order their
// placeholders appear in the text.
bool Operation::prepare(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    if (!result_.ok)
        return false;
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        fail(query.lastError().text());
        return false;
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(static_cast<int>(i), store::readableValue(values.at(i)));
    if (!query.exec()) {
        fail(query.lastError().text());
        return false;
    }
    return true;
}

bool Operation::rewrite(const store::RowRewrite& walk) {
    qint64 changed = 0;
    QString error;
    if (!store::rewriteRows(db_, walk, &changed, &error)) {
        fail(error);
        return false;
    }
    result_.changedRows += changed;
    return true;
}

bool Operation::exec(const QString& sql, const QVariantList& values, bool counts) {
    QSqlQuery query(db_);
    if (!prepare(query, sql, values))
        return false;
    // numRowsAffected can be -1 when the driver cannot tell, so only positive counts are added.
    if (counts && query.numRowsAffected() > 0)
        result_.changedRows += query.numRowsAffected();
    return true;
}

// On failure or with no row the value is invalid, and toInt or toLongLong then reads 0. Callers
// therefore also check op.ok().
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

// ROLLBACK TO undoes the work but leaves the savepoint open; the RELEASE that follows removes it.
void Operation::rollback() {
    open_ = false;
    QSqlQuery query(db_);
    // After an error that ended the whole transaction the savepoint is gone already;
    // then there is nothing left to undo.
    query.exec(QStringLiteral("ROLLBACK TO ") + kSavepoint);
    query.exec(QStringLiteral("RELEASE ") + kSavepoint);
    // Undone: the result names no change.
    result_.changedRows = 0;
    result_.recountedGroups.clear();
}

bool Operation::finish() {
    if (!open_)
        return false;
    // The work tables are emptied inside the savepoint, before it is released, so a failure here
    // still rolls back.
    if (workTables_ && result_.ok) {
        // Nothing of a finished operation stays behind in memory.
        exec(QStringLiteral("DELETE FROM temp.kalvento_new_order"), {}, false);
        exec(QStringLiteral("DELETE FROM temp.kalvento_own_numbers"), {}, false);
    }
    if (!result_.ok) {
        rollback();
        return false;
    }
    QSqlQuery query(db_);
    if (!query.exec(QStringLiteral("RELEASE ") + kSavepoint)) {
        fail(query.lastError().text());
        rollback();
        return false;
    }
    open_ = false;
    return true;
}

// After DELETE empties a table, its INTEGER PRIMARY KEY k starts again at 1 for the next insert.
// Emptying here is what makes k count 1, 2, 3 in arrival order.
bool prepareWorkTables(Operation& op) {
    op.usedWorkTables();
    return op.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS kalvento_new_order "
                                  "(k INTEGER PRIMARY KEY, id INTEGER, broj INTEGER, "
                                  "izberi INTEGER)"),
                   {}, false) &&
           op.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS kalvento_own_numbers "
                                  "(k INTEGER PRIMARY KEY, nb INTEGER)"),
                   {}, false) &&
           op.exec(QStringLiteral("DELETE FROM temp.kalvento_new_order"), {}, false) &&
           op.exec(QStringLiteral("DELETE FROM temp.kalvento_own_numbers"), {}, false);
}

// Each channel's k becomes its new position in the group. The group name is bound before
// orderValues because its placeholder comes first in the statement. If any step fails, the span
// stays all zeros (count 0).
GroupSpan loadGroup(Operation& op, const QString& group, const QString& order,
                    const QVariantList& orderValues, bool withTicks) {
    GroupSpan span;
    if (!prepareWorkTables(op))
        return span;
    QVariantList values{store::exactText(group)};
    values << orderValues;
    op.exec(QStringLiteral("INSERT INTO temp.kalvento_new_order (id, broj, izberi) "
                           "SELECT rowid, broj, %3 FROM %1 WHERE grupa = %4 ORDER BY %2")
                .arg(op.channels(), order,
                     withTicks ? QStringLiteral("izberi") : QStringLiteral("0"),
                     QLatin1String(store::kExactText)),
            values, false);
    QSqlQuery query = op.select(QStringLiteral("SELECT MIN(broj), MAX(broj), COUNT(*), "
                                               "TOTAL(izberi <> 0) FROM temp.kalvento_new_order"));
    if (query.isActive() && query.next()) {
        span.first = query.value(0).toLongLong();
        span.last = query.value(1).toLongLong();
        span.count = query.value(2).toLongLong();
        span.ticked = query.value(3).toLongLong();
    }
    return span;
}

// Order is by number, with ties broken by rowid. For example, with loaded rows (broj 4, id 9) and
// (broj 4, id 7) and top set, row 9 is not at the edge, because row 7 has the same number and a
// smaller id.
bool loadedRowAtEdge(Operation& op, qint64 rowid, qint64 broj, bool top) {
    const QString before = top ? QStringLiteral("broj < ? OR (broj = ? AND id < ?)")
                               : QStringLiteral("broj > ? OR (broj = ? AND id > ?)");
    const QVariant other =
        op.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM temp.kalvento_new_order WHERE %1)")
                      .arg(before),
                  {broj, broj, rowid});
    return op.ok() && other.toInt() == 0;
}

namespace {

// Whether start .. start + count - 1 holds no channel of another group. When the group
// already lies inside that range (the usual case) counting the range in the number
// index is enough; otherwise the range's channels are checked by name.
bool blockIsFree(Operation& op, const QString& group, const GroupSpan& span, qint64 start) {
    // Example: start 5 and count 3 give end 7. If the group already lies within 5..7 and the range
    // holds exactly 3 channels, no other group's channel sits there.
    const qint64 end = start + span.count - 1;
    if (span.first >= start && span.last <= end) {
        const QVariant inRange = op.scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE broj BETWEEN ? AND ?").arg(op.channels()),
            {start, end});
        return op.ok() && inRange.toLongLong() == span.count;
    }
    const QVariant taken =
        op.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE broj BETWEEN ? AND ? "
                                 "AND (grupa IS NULL OR grupa <> %2))")
                      .arg(op.channels(), QLatin1String(store::kExactText)),
                  {start, end, store::exactText(group)});
    return op.ok() && taken.toInt() == 0;
}

} // namespace

// A count of 0 changes nothing and reports success while the operation is still ok.
bool numberLoadedGroup(Operation& op, const QString& group, const GroupSpan& span, qint64 start) {
    if (span.count <= 0 || !op.ok())
        return op.ok();
    const QString& table = op.channels();
    if (blockIsFree(op, group, span, start)) {
        // k runs 1..count, so the new number is start-1+k. For example, start 10 with three
        // channels gives 10, 11, 12. IS NOT also rewrites a Null number.
        op.exec(QStringLiteral("UPDATE %1 SET broj = ? + n.k FROM temp.kalvento_new_order AS n "
                               "WHERE n.broj IS NOT ? + n.k AND %1.rowid = n.id")
                    .arg(table),
                {start - 1, start - 1});
    } else {
        // The group's own numbers are stored in sorted order, so the k-th smallest number goes to
        // the channel whose new position is k.
        op.exec(QStringLiteral("INSERT INTO temp.kalvento_own_numbers (nb) "
                               "SELECT broj FROM temp.kalvento_new_order ORDER BY broj, id"),
                {}, false);
        op.exec(QStringLiteral("UPDATE %1 SET broj = s.nb FROM temp.kalvento_new_order AS n "
                               "JOIN temp.kalvento_own_numbers AS s ON s.k = n.k "
                               "WHERE n.broj IS NOT s.nb AND %1.rowid = n.id")
                    .arg(table));
    }
    return op.ok();
}

// ROW_NUMBER gives 1..n in the order text. The IS NOT test writes only the rows whose number
// differs.
bool numberGroups(Operation& op, const QString& order, const QVariantList& orderValues) {
    return op.exec(QStringLiteral("WITH numbered AS (SELECT rowid AS id, ROW_NUMBER() OVER "
                                  "(ORDER BY %2) AS nb FROM %1) "
                                  "UPDATE %1 SET broj = numbered.nb FROM numbered "
                                  "WHERE %1.rowid = numbered.id AND %1.broj IS NOT numbered.nb")
                       .arg(op.groups(), order),
                   orderValues);
}

bool writeNumbers(Operation& op, const QString& table, std::vector<store::RowidValue> rows) {
    if (!op.ok())
        return false;
    // The rows are sorted by rowid before the single write. Every row passed is counted as
    // changed, whether or not its value differs.
    std::sort(rows.begin(), rows.end(), [](const store::RowidValue& a, const store::RowidValue& b) {
        return a.rowid < b.rowid;
    });
    QString error;
    if (!store::writeByRowid(op.database(), table, QStringLiteral("broj"), rows, &error)) {
        op.fail(error);
        return false;
    }
    op.addChangedRows(qint64(rows.size()));
    return true;
}

bool writeGroupCount(Operation& op, const QString& group, qint64 count) {
    // The IS NOT test leaves alone the rows that already hold the count, so only real changes add
    // to changedRows.
    return op.exec(QStringLiteral("UPDATE %1 SET count = ? WHERE grupa = %2 AND count IS NOT ?")
                       .arg(op.groups(), QLatin1String(store::kExactText)),
                   {count, store::exactText(group), count});
}

} // namespace editing::detail
