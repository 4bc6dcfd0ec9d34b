#pragma once

#include "store/table_names.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// Read-only questions the windows ask about a playlist held in a table pair. Changes to
// the same tables go through the editing session.
namespace store {

// Group names in the order the group lists show them: by kind, then by number.
QStringList groupNames(const QSqlDatabase& db, const TablePair& tables = tables::live());
// Group names by number alone (ties in the order the rows were added), as the EPG windows
// list them; a Null name reads as "".
QStringList groupNamesByNumberOnly(const QSqlDatabase& db,
                                   const TablePair& tables = tables::live());

// Group names by number, then in the order the rows were added, Null names left out: the
// channel dialogs' and copy menus' lists.
QStringList namedGroupsByNumber(const QSqlDatabase& db, const TablePair& tables = tables::live());

// The rowids of every group row named by one of `names` (by the store's case rule).
QList<qint64> groupRowids(const QSqlDatabase& db, const QStringList& names,
                          const TablePair& tables = tables::live());

// The kind of the first group row named `group` (in the order the rows were added);
// none when no row has that name. A Null kind reads as "".
std::optional<QString> firstGroupKind(const QSqlDatabase& db, const QString& group,
                                      const TablePair& tables = tables::live());

// How many channels the playlist holds; 0 when the table cannot be read.
qint64 channelCount(const QSqlDatabase& db, const TablePair& tables = tables::live());

// How many channels of `group` are ticked; how many group rows are ticked. 0 when the
// table cannot be read.
qint64 tickedChannelCount(const QSqlDatabase& db, const QString& group,
                          const TablePair& tables = tables::live());
qint64 tickedGroupCount(const QSqlDatabase& db, const TablePair& tables = tables::live());

// The parental code of a group: that of the first of its channels that carries one (a
// value that reads as a number other than 0). Empty when none does.
std::optional<QString> groupParentalCode(const QSqlDatabase& db, const QString& group,
                                         const TablePair& tables = tables::live());

// True when one of the five backup slots holds a playlist (a row in either table).
bool anySlotHoldsAPlaylist(const QSqlDatabase& db);

} // namespace store
