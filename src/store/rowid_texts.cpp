/*
 * Writes new texts into rows chosen by rowid, either with one prepared UPDATE per row or with one
 * UPDATE that walks the whole rowid range once. For the walk, writeByWalk points a thread-local
 * pointer at the caller's sorted rows for the length of its statement. The SQL function registered
 * on the connection answers from that pointer, and it remembers the last row found so that
 * repeated lookups of the same row, or of the next one, skip the binary search. Table and column
 * names are checked against fixed lists before they go into SQL text.
 */
#include "store/rowid_texts.h"

#include "store/raw_handle.h"
#include "store/raw_statement.h"
#include "store/sql.h"
#include "store/table_names.h"

#include <sqlite3.h>

#include <algorithm>

namespace store {
namespace {

// The name registered by registerRowTextFunction and formatted into the walk's statement; the two
// must match.
constexpr char kFunctionName[] = "kalvento_row_text";

// Below this share of the rowid range the rows are written one by one.
constexpr qint64 kWalkDensityDivisor = 8;

// The rows of the statement running on this thread, with the place of the last row
// found: the walk asks for each row three times in a row (listed, then each value).
struct ActiveRows {
    // Borrowed from the caller of writeByWalk and valid only while its statement runs.
    std::span<const RowidTexts> rows;
    std::size_t last = 0;
    // Separates "nothing found yet" from a last find at index 0.
    bool haveLast = false;
};
// Per thread, so a statement on another thread never sees these rows; the function gets no user
// data and finds its rows only here.
thread_local ActiveRows* activeRows = nullptr;

const RowidTexts* findRow(ActiveRows& active, qint64 rowid) {
    const std::span<const RowidTexts> rows = active.rows;
    // The walk asks for the same rowid three times in a row, so this answers most calls.
    if (active.haveLast && rows[active.last].rowid == rowid)
        return &rows[active.last];
    // The walk goes in rowid order: the next listed row is the usual answer.
    std::size_t from = active.haveLast ? active.last + 1 : 0;
    // With rowids 10, 12, 15 and 10 last found, rowid 11 lies between 10 and 12 and is not listed,
    // so no search is needed.
    if (from < rows.size() && rows[from].rowid > rowid &&
        (from == 0 || rows[from - 1].rowid < rowid))
        return nullptr;
    // Neither the last row nor the next one: a binary search over the sorted rows.
    if (from >= rows.size() || rows[from].rowid != rowid) {
        const auto found = std::lower_bound(
            rows.begin(), rows.end(), rowid,
            [](const RowidTexts& row, qint64 wanted) { return row.rowid < wanted; });
        if (found == rows.end() || found->rowid != rowid)
            return nullptr;
        from = std::size_t(found - rows.begin());
    }
    active.last = from;
    active.haveLast = true;
    return &rows[from];
}

// kalvento_row_text(rowid, k): k = 0 gives 1 for a listed row, k = 1 or 2 its first or
// second value; Null for a row that is not listed.
void rowText(sqlite3_context* context, int, sqlite3_value** argv) {
    ActiveRows* active = activeRows;
    if (active == nullptr || sqlite3_value_type(argv[0]) != SQLITE_INTEGER) {
        sqlite3_result_null(context);
        return;
    }
    const RowidTexts* row = findRow(*active, sqlite3_value_int64(argv[0]));
    const int which = sqlite3_value_int(argv[1]);
    // Any other selector, or an unlisted row, gives Null. The WHERE clause of the walk then skips
    // the row, so it is not written.
    if (row == nullptr || which < 0 || which > 2) {
        sqlite3_result_null(context);
        return;
    }
    if (which == 0) {
        sqlite3_result_int(context, 1);
        return;
    }
    const std::optional<QByteArray>& value = row->values[std::size_t(which - 1)];
    if (!value)
        sqlite3_result_null(context);
    else
        sqlite3_result_text(context, value->constData(), int(value->size()), SQLITE_TRANSIENT);
}

bool knownColumns(const QStringList& columns) {
    static const QStringList known{QStringLiteral("name"), QStringLiteral("tvgname"),
                                   QStringLiteral("grupa"), QStringLiteral("tvgid")};
    // At most two columns, because RowidTexts holds two values.
    return !columns.isEmpty() && columns.size() <= 2 &&
           std::all_of(columns.begin(), columns.end(),
                       [](const QString& column) { return known.contains(column); });
}

bool fail(QString* error, const QString& text) {
    if (error != nullptr)
        *error = text;
    return false;
}

bool bindText(RawStatement& statement, int index, const std::optional<QByteArray>& value) {
    if (!value)
        return statement.bind(index, QVariant());
    // SQLITE_STATIC does not copy; the bytes live in the caller's rows, which outlast each step.
    return sqlite3_bind_text(statement.get(), index, value->constData(), int(value->size()),
                             SQLITE_STATIC) == SQLITE_OK;
}

bool writeOneByOne(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                   std::span<const RowidTexts> rows, QString* error) {
    QStringList sets;
    for (const QString& column : columns)
        sets.append(column + QStringLiteral(" = ?"));
    RawStatement write(rawHandle(db), QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                          .arg(table, sets.join(QStringLiteral(", "))));
    // The rowid takes the last placeholder, after one placeholder per column.
    const int rowidIndex = int(columns.size()) + 1;
    for (const RowidTexts& row : rows) {
        bool bound = write.bind(rowidIndex, row.rowid);
        for (int i = 0; bound && i < columns.size(); ++i)
            bound = bindText(write, i + 1, row.values[std::size_t(i)]);
        if (!bound || write.step() != RawStatement::Step::Done)
            return fail(error, write.error());
        // Reset lets the same prepared statement be bound again for the next row.
        write.reset();
    }
    return true;
}

bool writeByWalk(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                 std::span<const RowidTexts> rows, QString* error) {
    QStringList sets;
    for (int i = 0; i < columns.size(); ++i)
        sets.append(QStringLiteral("%1 = %2(rowid, %3)")
                        .arg(columns.at(i), QLatin1String(kFunctionName))
                        .arg(i + 1));
    ActiveRows active{rows};
    // This must be set before execute and cleared after it; with no rows set, rowText answers Null
    // and no row matches.
    activeRows = &active;
    const bool written =
        execute(db,
                QStringLiteral("UPDATE %1 SET %2 WHERE rowid BETWEEN ? AND ? AND %3(rowid, 0) "
                               "IS NOT NULL")
                    .arg(table, sets.join(QStringLiteral(", ")), QLatin1String(kFunctionName)),
                {rows.front().rowid, rows.back().rowid}, error);
    activeRows = nullptr;
    return written;
}

} // namespace

bool registerRowTextFunction(const QSqlDatabase& db) {
    sqlite3* handle = rawHandle(db);
    // Direct calls only: the function answers only while a write of this module runs,
    // and no schema object can be made to depend on it.
    return handle != nullptr &&
           sqlite3_create_function(handle, kFunctionName, 2, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                   nullptr, rowText, nullptr, nullptr) == SQLITE_OK;
}

bool writeTextsByRowid(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                       std::span<const RowidTexts> rows, QString* error) {
    if (!tables::isKnown(table) || !knownColumns(columns))
        return fail(error, QStringLiteral("unknown table or column"));
    if (rows.empty())
        return true;
    const qint64 range = rows.back().rowid - rows.front().rowid + 1;
    // Example: 2000 rows over rowids 1..20000 give 16000 < 20000, so they are written one by one.
    // Over 1..10000 they give 16000 ≥ 10000, so the walk is used.
    if (qint64(rows.size()) < 1024 || qint64(rows.size()) * kWalkDensityDivisor < range)
        return writeOneByOne(db, table, columns, rows, error);
    return writeByWalk(db, table, columns, rows, error);
}

} // namespace store
