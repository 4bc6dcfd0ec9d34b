#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct sqlite3;

namespace store {

// Every group row of one table in the order the group lists show them: rowids and names.
struct GroupList {
    std::vector<qint64> ids;
    QStringList names;
};

// The group list of the whole `table` (a fixed table name of the program), read and sorted
// again only when the store may have changed since this connection last read it. Every
// window that opens lists all group rows; at 167k rows each reading and sorting them costs
// a good part of a second, and most openings follow one another with no change between.
// Any change counts, whoever made it and whatever it touched: a row written by this
// connection, a commit by another connection, a change of the tables themselves. Inside a
// transaction nothing is kept (a rollback would leave the kept list wrong) and the list is
// read as it stands. Null when the rows cannot be read.
std::shared_ptr<const GroupList> groupListOf(sqlite3* handle, const QString& table);

// Drops what is kept for `handle`: called when a connection opens and before it closes, so a
// new connection that happens to get the same address never sees another one's list.
void forgetGroupLists(sqlite3* handle);

} // namespace store
