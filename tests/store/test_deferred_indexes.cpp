/*
 * Checks store::DeferredIndexes on a throwaway program folder. Each test snapshots the index
 * definitions, sets aside the indexes of Grupa inside a store::Transaction, writes a row, calls
 * rebuild, and compares the snapshot. The first test shows that rebuild restores exactly the set
 * that was there before. The second test has a trigger make the engine roll back on its own
 * partway through. It checks that rebuild then succeeds quietly, because the rollback already
 * brought the dropped indexes back.
 */
#include "store/database.h"
#include "store/deferred_indexes.h"
#include "store/sql.h"
#include "store/transaction.h"
#include "support/temp_program_folder.h"

#include <QSqlQuery>
#include <QTest>

using testing_support::TempProgramFolder;

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// Lists each index as its name followed by its CREATE statement, sorted by name, so two snapshots
// are equal only when the same indexes exist with the same definitions. The sql IS NOT NULL filter
// leaves out the indexes SQLite makes for constraints, which have no statement.
QStringList indexes() {
    QStringList all;
    QSqlQuery query = store::select(
        db(), "SELECT name || ' ' || sql FROM sqlite_master WHERE type = 'index' AND sql IS "
              "NOT NULL ORDER BY name");
    while (query.next())
        all << query.value(0).toString();
    return all;
}

} // namespace

class TestDeferredIndexes : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rebuildMakesTheIndexesAgain();
    void rebuildAfterTheEngineRolledBackMakesNothing();

private:
    std::unique_ptr<TempProgramFolder> folder_;
};

void TestDeferredIndexes::init() {
    folder_ = std::make_unique<TempProgramFolder>();
    QVERIFY(folder_->isValid());
}

void TestDeferredIndexes::cleanup() {
    folder_.reset();
}

void TestDeferredIndexes::rebuildMakesTheIndexesAgain() {
    const QStringList before = indexes();
    store::Transaction transaction(db());
    QVERIFY(transaction.active());
    store::DeferredIndexes deferred;
    QVERIFY(deferred.setAside(db(), "Grupa"));
    // The drop takes effect at once, before any write, so the index's name is gone from the
    // snapshot text.
    QVERIFY(!indexes().join('\n').contains("Grupa_grupa"));
    QVERIFY(store::execute(db(), "INSERT INTO Grupa (grupa, broj) VALUES ('G', 1)"));
    QString error;
    QVERIFY2(deferred.rebuild(&error), qPrintable(error));
    QVERIFY(transaction.commit());
    // The comparison is made after commit, so it covers both the rebuilt indexes and their
    // persistence.
    QCOMPARE(indexes(), before);
}

void TestDeferredIndexes::rebuildAfterTheEngineRolledBackMakesNothing() {
    // A full disk or an I/O error can make the engine end the transaction on its own;
    // the drop is undone with it, and making the indexes again would collide with them.
    const QStringList before = indexes();
    // RAISE(ROLLBACK) ends the whole transaction, not just the failing statement.
    QVERIFY(store::execute(db(), "CREATE TRIGGER fault AFTER INSERT ON Grupa BEGIN "
                                 "SELECT RAISE(ROLLBACK, 'injected'); END"));
    store::Transaction transaction(db());
    QVERIFY(transaction.active());
    store::DeferredIndexes deferred;
    QVERIFY(deferred.setAside(db(), "Grupa"));
    QString error;
    QVERIFY(!store::execute(db(), "INSERT INTO Grupa (grupa, broj) VALUES ('G', 1)", {}, &error));
    QVERIFY2(error.contains("injected"), qPrintable(error));
    error.clear();
    // The transaction is already gone here, so rebuild must report success with no error text and
    // create nothing.
    QVERIFY2(deferred.rebuild(&error), qPrintable(error));
    QCOMPARE(error, QString());
    // Commit fails because no transaction is left open to commit.
    QVERIFY(!transaction.commit());
    QVERIFY(store::execute(db(), "DROP TRIGGER fault"));
    QCOMPARE(indexes(), before);
}

QTEST_GUILESS_MAIN(TestDeferredIndexes)
#include "test_deferred_indexes.moc"
