#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <span>

namespace store {

// New texts for one row, addressed by rowid: one value per column written, as UTF-8;
// an empty optional writes Null.
struct RowidTexts {
    qint64 rowid = 0;
    std::array<std::optional<QByteArray>, 2> values;
};

// Writes each listed row's values into `columns` of `table`: one or two of the store's
// text columns (`name`, `tvgname`, `grupa`, `tvgid`), values[i] into columns[i]. `table` must be
// one of the store's tables; names cannot be bound, so nothing else is accepted. `rows` must be
// sorted by rowid, each rowid once.
//
// A few rows are written one by one by rowid. When they fill a good part of the rowid
// range (a tool that renames a whole playlist) one statement walks that range once in
// rowid order and takes each row's texts from memory, which costs about what one plain
// UPDATE of the whole table costs.
bool writeTextsByRowid(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                       std::span<const RowidTexts> rows, QString* error = nullptr);

// Installs the in-memory lookup the long walk reads from; done once per connection when
// it opens. Without it the rows are written one by one.
bool registerRowTextFunction(const QSqlDatabase& db);

} // namespace store
