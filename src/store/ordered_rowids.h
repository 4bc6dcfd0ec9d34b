#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <vector>

namespace store {

// Which rows of one table, in which order: a fixed table name of the program, an optional
// condition with "?" placeholders for `values` (user data travels only there) and an
// order, both without their keywords.
struct RowSelection {
    QString table;
    QString where;
    QVariantList values;
    QString orderBy;
};

// Reads the rowids of the selected rows in their order (ties broken by rowid), at most
// `limit` of them (< 0: all) into `ids`, replacing what it held. They are read through
// the engine's own interface: a million ids come in a few dozen milliseconds, where a
// generic query object would spend several times that. `expected` (the row count, when
// known) sizes the list once. False when the statement fails; `ids` is then left as it was.
bool readOrderedRowids(const QSqlDatabase& db, const RowSelection& rows, int limit,
                       std::vector<qint64>& ids, int expected = 0);

} // namespace store
