#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <functional>
#include <optional>

// Rewrites text columns of many rows with a rule written in C++, as ONE statement that
// walks the rows once: the rule runs inside the walk and only the rows it changes are
// written. Reading every row first and writing the changed ones afterwards costs a second
// walk and a copy of every new text; bulk renames of a million channels cannot afford it.
namespace store {

// One row as a rule sees it: up to three text columns, each Null (empty) or text.
struct RowTexts {
    qint64 rowid = 0;
    std::array<std::optional<QString>, 3> values;
};

// Changes `row.values` in place; true when it changed any written column. A rule may
// throw std::exception: the statement then fails with its text and writes nothing.
using RowTextRule = std::function<bool(RowTexts& row)>;

struct RowRewrite {
    QString table;             // one of the store's tables (names cannot be bound)
    QStringList columns;       // 1..3 of the text columns name, tvgname, grupa, tvgid, handed
                               // to the rule in this order
    int written = 0;           // the first `written` columns are written back (1..columns.size())
    QString filter;            // a fixed condition text of the caller; empty for every row
    QVariantList filterValues; // bound to the filter's placeholders in order
    RowTextRule rule;
    // Called once for every row the walk tests, right after its rule, with the texts the
    // rule left (the new ones when it changed the row). The engine may ask for a row's new
    // values again later and so run the rule twice on it; this is never called twice, so a
    // caller can tally the rows here. May throw as the rule may.
    std::function<void(const RowTexts& row)> tested;
    // Called at most every 50 ms while the walk runs; it must not use this connection.
    std::function<void()> keepResponsive;
};

// Runs `rewrite` inside the caller's transaction. False on any failure (the statement's
// own writes are then undone; the caller rolls back its transaction), `error` receiving
// the reason. `changedRows` receives the number of rows written.
bool rewriteRows(const QSqlDatabase& db, const RowRewrite& rewrite, qint64* changedRows,
                 QString* error = nullptr);

// Installs the function the walk calls; done once per connection when it opens.
bool registerRowRewriteFunction(const QSqlDatabase& db);

} // namespace store
