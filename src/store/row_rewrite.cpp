#include "store/row_rewrite.h"

#include "store/raw_handle.h"
#include "store/raw_statement.h"
#include "store/readable_text.h"
#include "store/table_names.h"

#include <QElapsedTimer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

namespace store {
namespace {

constexpr char kFunctionName[] = "kalvento_rewrite";
constexpr qint64 kResponsiveIntervalMs = 50;
constexpr int kRowsBetweenClockReads = 256;

// The rewrite of the statement running on this thread, with the last row worked out:
// the statement asks for each row once to test it (which = 0) and once per written
// column for its value, so each row's rule runs once.
struct ActiveRewrite {
    const RowRewrite* rewrite = nullptr;
    qint64 rowid = 0;
    bool haveRow = false;
    bool changed = false;
    std::array<std::optional<QString>, 3> newValues;
    RowTexts row;    // the row handed to the rule; its texts serve the next row
    QByteArray utf8; // the buffer a new value is encoded into
    QElapsedTimer sincePump;
    int rowsSinceClock = 0;
};
thread_local ActiveRewrite* activeRewrite = nullptr;

bool isAscii(QByteArrayView bytes) {
    char any = 0;
    for (const char byte : bytes)
        any |= byte;
    return (static_cast<unsigned char>(any) & 0x80) == 0;
}

// Reads a column's value into `into`, decoded into the text `into` held for an earlier row:
// a million names then need no allocation each. ASCII, the most names, is only widened.
void readText(sqlite3_value* value, std::optional<QString>& into) {
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        into.reset();
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const QByteArrayView bytes(text, sqlite3_value_bytes(value));
    if (!into)
        into.emplace();
    QString& target = *into;
    // A UTF-8 byte never gives more than one UTF-16 unit.
    target.resize(bytes.size());
    if (isAscii(bytes)) {
        std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char16_t*>(target.data()));
        return;
    }
    QStringDecoder toUtf16(QStringDecoder::Utf8, kStoredTextDecoding);
    const QChar* end = toUtf16.appendToBuffer(target.data(), bytes);
    target.truncate(end - target.constData());
}

void keepResponsive(ActiveRewrite& active) {
    if (!active.rewrite->keepResponsive || ++active.rowsSinceClock < kRowsBetweenClockReads)
        return;
    active.rowsSinceClock = 0;
    if (active.sincePump.elapsed() >= kResponsiveIntervalMs) {
        active.rewrite->keepResponsive();
        active.sincePump.restart();
    }
}

// Hands `given` to the engine as UTF-8, as the store keeps it (readable_text.h). It is
// encoded into `buffer`, which serves every row, and the engine copies it into the
// statement's own register, which also serves every row: a million new names cost no
// allocation each.
void resultText(sqlite3_context* context, const QString& given, QByteArray& buffer) {
    const QString text = readableText(given);
    QStringEncoder toUtf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const qsizetype room = toUtf8.requiredSpace(text.size());
    if (buffer.size() < room) {
        try {
            buffer.resize(room);
        } catch (const std::bad_alloc&) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    char* start = buffer.data();
    char* end = toUtf8.appendToBuffer(start, text);
    sqlite3_result_text64(context, start, sqlite3_uint64(end - start), SQLITE_TRANSIENT,
                          SQLITE_UTF8);
}

// Runs the rule on the row the arguments carry, and for a row being tested the `tested`
// hook; false (and the error set) when either threw.
bool workOutRow(ActiveRewrite& active, qint64 rowid, sqlite3_value** columns,
                sqlite3_context* context, bool testing) {
    RowTexts& row = active.row;
    row.rowid = rowid;
    const int count = int(active.rewrite->columns.size());
    for (int i = 0; i < count; ++i)
        readText(columns[i], row.values[std::size_t(i)]);
    active.haveRow = false;
    try {
        active.changed = active.rewrite->rule(row);
        if (testing && active.rewrite->tested)
            active.rewrite->tested(row);
    } catch (const std::exception& failure) {
        sqlite3_result_error(context, failure.what(), -1);
        return false;
    }
    if (active.changed) {
        for (int i = 0; i < active.rewrite->written; ++i)
            std::swap(active.newValues[std::size_t(i)], row.values[std::size_t(i)]);
    }
    active.rowid = rowid;
    active.haveRow = true;
    return true;
}

// kalvento_rewrite(rowid, which, column1, column2, column3): which = 0 tests the row (1
// when the rule changes it), which = k gives the new value of the k-th written column.
void rewriteFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    ActiveRewrite* active = activeRewrite;
    if (active == nullptr) {
        sqlite3_result_error(context, "no row rewrite is running", -1);
        return;
    }
    const qint64 rowid = sqlite3_value_int64(argv[0]);
    const int which = sqlite3_value_int(argv[1]);
    if (which < 0 || which > active->rewrite->written) {
        sqlite3_result_error(context, "no such rewritten column", -1);
        return;
    }
    // A statement that first gathers its rows and writes them afterwards asks again for a
    // row other than the last tested one: the rule then runs again on that row.
    if (which == 0 || !active->haveRow || active->rowid != rowid) {
        if (which == 0)
            keepResponsive(*active);
        if (!workOutRow(*active, rowid, argv + 2, context, which == 0))
            return;
    }
    if (which == 0) {
        sqlite3_result_int(context, active->changed ? 1 : 0);
        return;
    }
    if (!active->changed) {
        sqlite3_result_value(context, argv[1 + which]);
        return;
    }
    const std::optional<QString>& value = active->newValues[std::size_t(which - 1)];
    if (!value)
        sqlite3_result_null(context);
    else
        resultText(context, *value, active->utf8);
}

bool knownColumns(const RowRewrite& rewrite) {
    static const QStringList known{QStringLiteral("name"), QStringLiteral("tvgname"),
                                   QStringLiteral("grupa"), QStringLiteral("tvgid")};
    const QStringList& columns = rewrite.columns;
    return !columns.isEmpty() && columns.size() <= 3 && rewrite.written >= 1 &&
           rewrite.written <= columns.size() &&
           std::all_of(columns.begin(), columns.end(),
                       [](const QString& column) { return known.contains(column); });
}

bool fail(QString* error, const QString& text) {
    if (error != nullptr)
        *error = text;
    return false;
}

QString statementText(const RowRewrite& rewrite) {
    QStringList arguments{QStringLiteral("rowid"), QStringLiteral("%1")};
    for (int i = 0; i < 3; ++i)
        arguments.append(i < rewrite.columns.size() ? rewrite.columns.at(i)
                                                    : QStringLiteral("NULL"));
    const QString call =
        QLatin1String(kFunctionName) + u'(' + arguments.join(QStringLiteral(", ")) + u')';
    QStringList sets;
    for (int i = 0; i < rewrite.written; ++i)
        sets.append(rewrite.columns.at(i) + QStringLiteral(" = ") + call.arg(i + 1));
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE ")
                      .arg(rewrite.table, sets.join(QStringLiteral(", ")));
    if (!rewrite.filter.isEmpty())
        sql += u'(' + rewrite.filter + QStringLiteral(") AND ");
    return sql + call.arg(0);
}

} // namespace

bool registerRowRewriteFunction(const QSqlDatabase& db) {
    sqlite3* handle = rawHandle(db);
    // Direct calls only: the function answers only while rewriteRows runs, and no schema
    // object can be made to depend on it.
    return handle != nullptr &&
           sqlite3_create_function(handle, kFunctionName, 5, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                   nullptr, rewriteFunction, nullptr, nullptr) == SQLITE_OK;
}

bool rewriteRows(const QSqlDatabase& db, const RowRewrite& rewrite, qint64* changedRows,
                 QString* error) {
    if (changedRows != nullptr)
        *changedRows = 0;
    if (!tables::isKnown(rewrite.table) || !knownColumns(rewrite) || !rewrite.rule)
        return fail(error, QStringLiteral("unknown table or column"));
    if (activeRewrite != nullptr)
        return fail(error, QStringLiteral("a row rewrite is already running"));
    sqlite3* handle = rawHandle(db);
    RawStatement update(handle, statementText(rewrite));
    if (!update.isValid())
        return fail(error, update.error());
    for (qsizetype i = 0; i < rewrite.filterValues.size(); ++i) {
        if (!update.bind(int(i) + 1, rewrite.filterValues.at(i)))
            return fail(error, update.error());
    }
    ActiveRewrite active;
    active.rewrite = &rewrite;
    active.sincePump.start();
    activeRewrite = &active;
    const RawStatement::Step step = update.step();
    activeRewrite = nullptr;
    if (step != RawStatement::Step::Done)
        return fail(error, update.error());
    if (changedRows != nullptr)
        *changedRows = sqlite3_changes64(handle);
    return true;
}

} // namespace store
