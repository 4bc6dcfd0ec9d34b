#pragma once

#include "editing/ordering_result.h"
#include "store/row_rewrite.h"
#include "store/rowid_values.h"
#include "store/table_names.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

#include <utility>
#include <vector>

namespace editing::detail {

// One ordering operation: checks the table pair against the fixed lists (the names
// are spliced into statements, values never are), runs every statement with bound
// values inside one savepoint, and records the first failure in the result. A
// savepoint rather than BEGIN lets a window run an operation inside a larger command
// of its own; on its own it is an ordinary transaction. A name (a group's, mostly read
// from the store) is bound as store::exactText where the statement says store::kExactText,
// or taken by the statement from its row.
class Operation {
public:
    Operation(const QSqlDatabase& db, const store::TablePair& tables, OrderingResult& result);
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    // False when the tables are not a known pair or no transaction could be opened.
    bool started() const { return open_; }
    bool ok() const { return result_.ok; }

    const QSqlDatabase& database() const { return db_; }
    const QString& channels() const { return tables_.channels; }
    const QString& groups() const { return tables_.groups; }

    // Runs a statement; adds the rows it changed to the result when `counts` is set.
    bool exec(const QString& sql, const QVariantList& values = {}, bool counts = true);
    // The first column of the first row; invalid when there is none or on failure.
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    // A forward-only query ready to walk; inactive (and the failure recorded) on error.
    QSqlQuery select(const QString& sql, const QVariantList& values = {});
    // Walks and rewrites rows as `walk` says, adding the rows written to the result.
    bool rewrite(const store::RowRewrite& walk);

    void fail(const QString& error);
    void addChangedRows(qint64 rows) { result_.changedRows += rows; }
    // The work tables were filled; they are emptied again when the operation ends.
    void usedWorkTables() { workTables_ = true; }

    // Keeps the work when every step succeeded, otherwise undoes all of it.
    bool finish();

private:
    bool prepare(QSqlQuery& query, const QString& sql, const QVariantList& values);
    void rollback();

    QSqlDatabase db_;
    store::TablePair tables_;
    OrderingResult& result_;
    bool open_ = false;
    bool workTables_ = false;
};

// Makes the connection's work tables ready and empty. They live in its private
// temporary store and hand out 1..n as their own keys in the order rows arrive, which
// turns numbering into one sort plus keyed joins instead of window functions.
bool prepareWorkTables(Operation& op);

// A group's channels (name by the store's case rule) as loaded into the work table:
// their first and last number, how many there are and how many are ticked.
struct GroupSpan {
    qint64 first = 0;
    qint64 last = 0;
    qint64 count = 0;
    qint64 ticked = 0;
};

// Reads a group's channels once, in their new order `order` (a fixed ORDER BY text of
// this library whose placeholders take `orderValues`), into the work table. Without
// `withTicks` every loaded channel counts as not ticked.
GroupSpan loadGroup(Operation& op, const QString& group, const QString& order,
                    const QVariantList& orderValues = {}, bool withTicks = false);

// Whether the loaded channel `rowid` already stands first (`top`) or last in its group's
// present number order.
bool loadedRowAtEdge(Operation& op, qint64 rowid, qint64 broj, bool top);

// Gives the loaded channels, in their new order, the numbers start, start + 1, ... so
// that the group is one block again. When one of those numbers belongs to a channel of
// another group (a block that was never contiguous, or one that grew), the group instead
// shares out the numbers it already holds, so no number is ever held twice and no other
// group's channel moves. Only channels whose number changes are written.
bool numberLoadedGroup(Operation& op, const QString& group, const GroupSpan& span, qint64 start);

// Numbers every group row 1..n in `order` (a fixed ORDER BY text of this library whose
// placeholders take `orderValues`).
bool numberGroups(Operation& op, const QString& order, const QVariantList& orderValues = {});

// Writes new numbers for rows addressed by rowid in one statement, each rowid once.
bool writeNumbers(Operation& op, const QString& table, std::vector<store::RowidValue> rows);

// Writes the channel count of a group into every group row of its name (a Live and a VOD
// row of one title count the same channels).
bool writeGroupCount(Operation& op, const QString& group, qint64 count);

} // namespace editing::detail
