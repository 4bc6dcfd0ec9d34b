#pragma once

#include <QSqlDatabase>
#include <QString>

#include <span>

namespace store {

// A new whole-number value for one row, addressed by rowid.
struct RowidValue {
    qint64 rowid = 0;
    qint64 value = 0;
};

// Writes each listed row's `value` into `column` of `table` in one statement. `table`
// must be one of the store's tables and `column` one of its integer columns (`broj`,
// `count`, `izberi`): names cannot be bound, so nothing else is accepted. `rows` must be
// sorted by rowid, each rowid once.
//
// A few rows scattered over the table are found one by one by rowid. When they fill a
// good part of the rowid range (renumbering a whole playlist) the statement instead walks
// that range once in rowid order and takes each row's value from memory: every page is
// read and written once, and no million-row work table has to be built first.
bool writeByRowid(const QSqlDatabase& db, const QString& table, const QString& column,
                  std::span<const RowidValue> rows, QString* error = nullptr);

// Installs the in-memory lookup the long walk reads from; done once per connection when
// it opens. Without it the rows are looked up one by one.
bool registerRowValueFunction(const QSqlDatabase& db);

} // namespace store
