/*
 * Reads the rowids of a selection in one pass through the raw engine handle. For the group-list
 * order it hands the work to readInGroupListOrder. Otherwise it composes a SELECT from the
 * selection's texts, binds its values as parameters 1, 2, ... and steps to the end. `ids` is
 * swapped in only after a complete read.
 */
#include "store/ordered_rowids.h"

#include "store/group_list_order.h"
#include "store/raw_handle.h"
#include "store/raw_statement.h"

#include <algorithm>

namespace store {

bool readOrderedRowids(const QSqlDatabase& db, const RowSelection& rows, int limit,
                       std::vector<qint64>& ids, int expected) {
    sqlite3* handle = rawHandle(db);
    if (handle == nullptr || rows.table.isEmpty())
        return false;
    // The group-list order is not SQL text, so the limit is cut after reading: with limit 10 and
    // 50 rows read, the first 10 stay.
    if (rows.orderBy == kGroupListOrder) {
        std::vector<qint64> read;
        if (!readInGroupListOrder(handle, rows, read))
            return false;
        if (limit >= 0 && size_t(limit) < read.size())
            read.resize(size_t(limit));
        ids.swap(read);
        return true;
    }
    QString sql = QStringLiteral("SELECT rowid FROM ") + rows.table;
    if (!rows.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + rows.where;
    sql += QStringLiteral(" ORDER BY ");
    if (!rows.orderBy.isEmpty())
        sql += rows.orderBy + QStringLiteral(", ");
    // Sorting last by rowid gives rows with equal keys a fixed order.
    sql += QStringLiteral("rowid");
    if (limit >= 0)
        sql += QStringLiteral(" LIMIT ") + QString::number(limit);

    RawStatement statement(handle, sql);
    if (!statement.isValid())
        return false;
    for (int i = 0; i < rows.values.size(); ++i) {
        if (!statement.bind(i + 1, rows.values.at(i)))
            return false;
    }
    std::vector<qint64> read;
    // The reserve is limit 100 and expected 5000 → 100; limit -1 and expected 0 → nothing
    // reserved.
    read.reserve(size_t(std::max(0, limit >= 0 ? std::min(limit, expected) : expected)));
    RawStatement::Step step;
    while ((step = statement.step()) == RawStatement::Step::Row)
        read.push_back(statement.integer(0));
    // A step that ends other than Done is an error, and `ids` keeps its old contents.
    if (step != RawStatement::Step::Done)
        return false;
    ids.swap(read);
    return true;
}

} // namespace store
