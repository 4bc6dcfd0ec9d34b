#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace store {

// Every group row of one table in the order the group lists show them: rowids and names.
struct GroupList {
    std::vector<qint64> ids;
    QStringList names;
};

// The group rows of a whole `table` (a fixed table name of the program), read and sorted once
// per connection and kept for every window and menu that lists them: at 167k rows a reading
// costs a good part of a second, and the lists are asked for at every window opening.
//
// What is kept follows every change of the table: rows this connection writes are reported
// one by one and only they are read again, so a tick or a recount (which leave every group's
// kind, number and name as they were) costs a few point reads, and an added, renamed or
// deleted group is put in its place in the kept rows. The whole table is read again after a
// commit by another connection, a change of the tables themselves, a write the engine does not
// report row by row (a table emptied at once), or more written rows than a reading costs.
// Inside a transaction the kept rows serve only while nothing was written to the table
// (a rollback would leave them wrong); otherwise the table is read as it stands.

// The list in group list order (group_list_order.h). Null when the rows cannot be read.
std::shared_ptr<const GroupList> groupListOf(sqlite3* handle, const QString& table);

// The names in number order alone (ties by rowid), only the named rows when `namedOnly`:
// the order of the move and copy menus. Empty when the rows cannot be read.
std::optional<QStringList> groupNamesByNumber(sqlite3* handle, const QString& table,
                                              bool namedOnly);

// Drops what is kept for `handle`: called when a connection opens and before it closes, so a
// new connection that happens to get the same address never sees another one's list.
void forgetGroupLists(sqlite3* handle);

// How many times a whole group table was read for the kept lists, by any connection: the
// tests' view of whether an edit made the next window read the table again.
qint64 wholeGroupListReads();

} // namespace store
