#pragma once

#include "store/table_names.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Small playlists written as text, so that a table of cases reads like the examples:
//   channels "P:G:11 Q:G:12 R:G:13:t"  name, group, number, and ":t" when ticked
//   groups   "A:1 B:2:VOD D:3:Live:t"   name, number, optional kind, ":t" when ticked
// Names in these strings hold no blanks or colons; tests of awkward names use
// addChannel / addGroup directly.
namespace ordering_testing {

void addChannel(const QSqlDatabase& db, const QString& name, const QString& group, qint64 broj,
                bool ticked = false, const QString& type = QStringLiteral("Live"),
                const store::TablePair& tables = store::tables::live());
void addGroup(const QSqlDatabase& db, const QString& name, qint64 broj,
              const QString& type = QStringLiteral("Live"), bool ticked = false,
              const store::TablePair& tables = store::tables::live());

void addChannels(const QSqlDatabase& db, const QString& spec,
                 const store::TablePair& tables = store::tables::live());
void addGroups(const QSqlDatabase& db, const QString& spec,
               const store::TablePair& tables = store::tables::live());

// "name:broj ..." for every channel, in number order (ties by rowid).
QString channelNumbers(const QSqlDatabase& db,
                       const store::TablePair& tables = store::tables::live());
// The names of one group's channels in number order, blank-separated.
QString channelOrder(const QSqlDatabase& db, const QString& group,
                     const store::TablePair& tables = store::tables::live());
// "name:broj ..." for every group, in number order.
QString groupNumbers(const QSqlDatabase& db,
                     const store::TablePair& tables = store::tables::live());

qint64 channelRowid(const QSqlDatabase& db, const QString& name,
                    const store::TablePair& tables = store::tables::live());
qint64 groupRowid(const QSqlDatabase& db, const QString& name,
                  const store::TablePair& tables = store::tables::live());

int tickedChannels(const QSqlDatabase& db, const store::TablePair& tables = store::tables::live());
int tickedGroups(const QSqlDatabase& db, const store::TablePair& tables = store::tables::live());

// Every column of every row of both tables, for "nothing changed" checks.
QString dump(const QSqlDatabase& db, const store::TablePair& tables = store::tables::live());

// The order invariants: empty when they hold, else what is wrong. Channels: no number
// below 1, no number twice, each group's channels consecutive. Groups: numbered 1..n.
QString invariantFault(const QSqlDatabase& db,
                       const store::TablePair& tables = store::tables::live());

// Runs a statement the test needs (fixture data, a failure trigger); fails the test
// through the returned flag when the store refuses it.
bool run(const QSqlDatabase& db, const QString& sql);

} // namespace ordering_testing
