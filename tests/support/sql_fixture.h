#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace store {
class Transaction;
}

// Statements that build a test's fixture. A fixture that silently failed would turn a
// check of "nothing changed" into a pass, so every refusal here fails the running test at
// once, naming the statement and the store's error.
namespace testing_support {

// Fails the running test with "<what> failed: <error>".
void failFixture(const QString& what, const QString& error);

// Prepares `sql`, binds `values` in order and runs it, forward only; the test has failed
// when the store refuses it (the query is then not active).
QSqlQuery mustRun(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// mustRun for a statement whose rows do not matter; false when it failed.
bool mustExecute(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// Commits the fixture's transaction; false (and the test failed) when that fails.
bool mustCommit(store::Transaction& transaction);

// Every column of every row of `table` (rowid first), one line per row, in table order.
// "<unreadable>" (and the test failed) when the table cannot be read.
QString tableDump(const QSqlDatabase& db, const QString& table);
// tableDump of each table, in the order given.
QStringList tableDumps(const QSqlDatabase& db, const QStringList& tables);

// Every value of every row of each table in `tables` (SELECT *, rowid order), each with its
// type's name, so that two equal dumps mean identical tables, not merely equal texts.
QString typedDump(const QSqlDatabase& db, const QStringList& tables);

// Makes table `name`, on none of the program's lists of tables, with the columns and the
// rows of table `model`: a real table that a name check must refuse (a name that is bad
// SQL would be refused by the engine whether or not anything checked it).
bool makeUnlistedTable(const QSqlDatabase& db, const QString& model, const QString& name);

} // namespace testing_support
