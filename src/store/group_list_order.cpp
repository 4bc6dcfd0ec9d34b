/*
 * Reads a table's group rows in group list order. A selection with no condition is copied from the
 * list kept for the connection. Any other selection is read as stored: each row's kind is mapped
 * to a small integer and the rows are sorted here, falling back to the store's ORDER BY when a row
 * cannot be placed that way. Each path fills `ids` and `names` only after its statement has run to
 * the end, so a failure leaves them untouched.
 */
#include "store/group_list_order.h"

#include "store/group_list_cache.h"
#include "store/group_rows.h"
#include "store/raw_statement.h"


#include <algorithm>
#include <utility>

namespace store {
namespace {

// `where` is pasted as written and its placeholders are filled later by bindAll. An empty `order`
// leaves the rows in the store's own order.
QString selectionSql(const QString& columns, const RowSelection& rows, const QString& order) {
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + rows.table;
    if (!rows.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + rows.where;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

// Values go to placeholders 1, 2, … in turn. A failed bind or an invalid statement gives false
// before any step is taken.
bool bindAll(RawStatement& statement, const RowSelection& rows) {
    for (int i = 0; i < rows.values.size(); ++i) {
        if (!statement.bind(i + 1, rows.values.at(i)))
            return false;
    }
    return statement.isValid();
}

// The store's own sort, for rows the fast path cannot place.
bool readSortedByStore(sqlite3* handle, const RowSelection& rows, std::vector<qint64>& ids,
                       QStringList* names) {
    RawStatement statement(handle,
                           selectionSql(QStringLiteral("rowid, grupa"), rows,
                                        QString(kGroupListOrder) + QStringLiteral(", rowid")));
    if (!bindAll(statement, rows))
        return false;
    std::vector<qint64> readIds;
    QStringList readNames;
    RawStatement::Step step;
    while ((step = statement.step()) == RawStatement::Step::Row) {
        readIds.push_back(statement.integer(0));
        if (names)
            readNames << statement.storedText(1);
    }
    // A loop that stopped on anything but Done failed mid-read, so the partial rows are dropped
    // and the outputs stay as they were.
    if (step != RawStatement::Step::Done)
        return false;
    ids.swap(readIds);
    if (names)
        names->swap(readNames);
    return true;
}

} // namespace

bool readInGroupListOrder(sqlite3* handle, const RowSelection& rows, std::vector<qint64>& ids,
                          QStringList* names) {
    // Only the whole table is kept, so any condition reads the rows anew.
    if (!rows.where.isEmpty())
        return readInGroupListOrderAfresh(handle, rows, ids, names);
    const std::shared_ptr<const GroupList> list = groupListOf(handle, rows.table);
    if (!list)
        return false;
    ids = list->ids;
    if (names)
        *names = list->names;
    return true;
}

bool readInGroupListOrderAfresh(sqlite3* handle, const RowSelection& rows, std::vector<qint64>& ids,
                                QStringList* names) {
    if (handle == nullptr || rows.table.isEmpty())
        return false;
    // The name column is fetched only when names are wanted, matching the `withName` passed to
    // readGroupRow.
    RawStatement statement(handle, selectionSql(names ? QStringLiteral("rowid, type, broj, grupa")
                                                      : QStringLiteral("rowid, type, broj"),
                                                rows, QString()));
    if (!bindAll(statement, rows))
        return false;

    GroupKinds kinds;
    std::vector<GroupRow> read;
    RawStatement::Step step;
    while ((step = statement.step()) == RawStatement::Step::Row) {
        GroupRow row;
        // One row that cannot be ordered here, such as a number stored as 3.5, sends the whole
        // selection to the store's sort. The rows read so far are discarded.
        if (!readGroupRow(statement, kinds, row, names != nullptr))
            return readSortedByStore(handle, rows, ids, names);
        read.push_back(std::move(row));
    }
    if (step != RawStatement::Step::Done)
        return false;

    // Ranks are taken only after the last row, since each new kind can shift the place of every
    // other kind.
    const std::vector<int> ranks = kinds.ranks();
    std::sort(read.begin(), read.end(),
              [&ranks](const GroupRow& a, const GroupRow& b) { return beforeInList(a, b, ranks); });
    std::vector<qint64> readIds;
    readIds.reserve(read.size());
    QStringList sortedNames;
    if (names)
        sortedNames.reserve(qsizetype(read.size()));
    for (GroupRow& row : read) {
        readIds.push_back(row.rowid);
        if (names)
            sortedNames << std::move(row.name);
    }
    ids.swap(readIds);
    if (names)
        names->swap(sortedNames);
    return true;
}

} // namespace store
