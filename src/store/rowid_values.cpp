#include "store/rowid_values.h"

#include "store/raw_handle.h"
#include "store/sql.h"
#include "store/table_names.h"

#include <QStringList>
#include <sqlite3.h>

#include <algorithm>

namespace store {
namespace {

constexpr char kFunctionName[] = "kalvento_row_value";

// Below this share of the rowid range the rows are looked up one by one; above it one
// walk over the range costs less than that many lookups.
constexpr qint64 kWalkDensityDivisor = 8;

// The rows of the statement running on this thread, with the place of the last row found:
// a walk in rowid order asks for each row twice (test, then value), so the answer is
// nearly always there or one further on.
struct ActiveRows {
    std::span<const RowidValue> rows;
    std::size_t next = 0;
};
thread_local ActiveRows* activeRows = nullptr;

void rowValue(sqlite3_context* context, int, sqlite3_value** argv) {
    ActiveRows* active = activeRows;
    if (active == nullptr || sqlite3_value_type(argv[0]) != SQLITE_INTEGER) {
        sqlite3_result_null(context);
        return;
    }
    const qint64 rowid = sqlite3_value_int64(argv[0]);
    const std::span<const RowidValue> rows = active->rows;
    std::size_t at = active->next;
    if (at > 0 && rows[at - 1].rowid == rowid) {
        sqlite3_result_int64(context, rows[at - 1].value);
        return;
    }
    // Between the last row found and the next one: not listed.
    if (at < rows.size() && rows[at].rowid > rowid && (at == 0 || rows[at - 1].rowid < rowid)) {
        sqlite3_result_null(context);
        return;
    }
    if (at >= rows.size() || rows[at].rowid != rowid) {
        const auto found = std::lower_bound(
            rows.begin(), rows.end(), rowid,
            [](const RowidValue& row, qint64 wanted) { return row.rowid < wanted; });
        if (found == rows.end() || found->rowid != rowid) {
            sqlite3_result_null(context);
            return;
        }
        at = std::size_t(found - rows.begin());
    }
    active->next = at + 1;
    sqlite3_result_int64(context, rows[at].value);
}

bool knownColumn(const QString& column) {
    static const QStringList columns{QStringLiteral("broj"), QStringLiteral("count"),
                                     QStringLiteral("izberi")};
    return columns.contains(column);
}

bool fail(QString* error, const QString& text) {
    if (error != nullptr)
        *error = text;
    return false;
}

// One bound JSON list of [rowid, value] pairs: a single statement however many rows,
// and still nothing but bound values reaches the engine.
bool writeByLookup(const QSqlDatabase& db, const QString& table, const QString& column,
                   std::span<const RowidValue> rows, QString* error) {
    QByteArray pairs;
    pairs.reserve(qsizetype(rows.size()) * 16 + 2);
    pairs += '[';
    for (const RowidValue& row : rows) {
        if (pairs.size() > 1)
            pairs += ',';
        pairs += '[' + QByteArray::number(row.rowid) + ',' + QByteArray::number(row.value) + ']';
    }
    pairs += ']';
    return execute(db,
                   QStringLiteral("UPDATE %1 SET %2 = json_extract(j.value, '$[1]') "
                                  "FROM json_each(?) AS j "
                                  "WHERE %1.rowid = json_extract(j.value, '$[0]')")
                       .arg(table, column),
                   {QString::fromLatin1(pairs)}, error);
}

bool writeByWalk(const QSqlDatabase& db, const QString& table, const QString& column,
                 std::span<const RowidValue> rows, QString* error) {
    ActiveRows active{rows, 0};
    activeRows = &active;
    const bool written = execute(db,
                                 QStringLiteral("UPDATE %1 SET %2 = %3(rowid) WHERE rowid "
                                                "BETWEEN ? AND ? AND %3(rowid) IS NOT NULL")
                                     .arg(table, column, QLatin1String(kFunctionName)),
                                 {rows.front().rowid, rows.back().rowid}, error);
    activeRows = nullptr;
    return written;
}

} // namespace

bool registerRowValueFunction(const QSqlDatabase& db) {
    sqlite3* handle = rawHandle(db);
    // Direct calls only: the function answers only while a write of this module runs,
    // and no schema object can be made to depend on it.
    return handle != nullptr &&
           sqlite3_create_function(handle, kFunctionName, 1, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                   nullptr, rowValue, nullptr, nullptr) == SQLITE_OK;
}

bool writeByRowid(const QSqlDatabase& db, const QString& table, const QString& column,
                  std::span<const RowidValue> rows, QString* error) {
    if (!tables::isKnown(table) || !knownColumn(column))
        return fail(error, QStringLiteral("unknown table or column"));
    if (rows.empty())
        return true;
    const qint64 range = rows.back().rowid - rows.front().rowid + 1;
    if (qint64(rows.size()) < 1024 || qint64(rows.size()) * kWalkDensityDivisor < range)
        return writeByLookup(db, table, column, rows, error);
    return writeByWalk(db, table, column, rows, error);
}

} // namespace store
