/*
 * Checks that each playlist and group ordering operation is all-or-nothing. Temporary SQLite
 * triggers make a chosen write to a chosen column abort, and the operation must then report the
 * error, zero changed rows and an unchanged table dump. Each case supplies an optional setup
 * statement, the failure point and the operation, and the data-driven test picks one by index.
 * After the triggers are dropped, the same operation must succeed and change something. Two more
 * tests run operations inside a caller's store::Transaction: an outer rollback must undo them, and
 * a failed operation must keep the caller's earlier changes.
 */
#include "editing/moves.h"
#include "editing/renumbering.h"
#include "store/database.h"
#include "store/transaction.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <memory>

using namespace playlist_fixture;
using testing_support::TempProgramFolder;

namespace {

using Operation = std::function<editing::OrderingResult(const QSqlDatabase&)>;

struct Case {
    const char* name;
    const char* prepare; // a statement that gives the operation something to change
    const char* table;   // where the failure is injected
    const char* column;
    // 0 fails the very first write to the column. 1 lets one row through and fails the second, so
    // part of the operation has already been written.
    int failAt; // rows of that column written before the failure
    Operation operation;
};

// Built once as a function-local static and shared by the data function and the test, so a row
// index names the same case in both.
const QList<Case>& cases() {
    using namespace editing;
    // Setups that make work for the operation: 4 - broj turns groups 1, 2, 3 into 3, 2, 1;
    // deleting Q leaves G numbered 4, 6, 7, 8; renaming P to Z, or moving A's channels to group Z,
    // breaks name order.
    static const QList<Case> all = {
        {"renumber all, second channel", "UPDATE Grupa SET broj = 4 - broj", "Playlist", "broj", 1,
         [](const QSqlDatabase& db) { return Zapisi_Nove_Brojeve(db); }},
        {"renumber one group, then its count", "DELETE FROM Playlist WHERE name = 'Q'", "Grupa",
         "count", 0,
         [](const QSqlDatabase& db) { return Zapisi_Nove_Brojeve_Channels(db, "g", 4); }},
        {"renumber groups, second group", "", "Grupa", "broj", 1,
         [](const QSqlDatabase& db) { return Zapisi_Nove_Brojeve_Grupa(db); }},
        {"recount one group", "", "Grupa", "count", 0,
         [](const QSqlDatabase& db) { return Osvezi_Grupu(db, "G"); }},
        {"sort a group by name, second channel", "UPDATE Playlist SET name = 'Z' WHERE name = 'P'",
         "Playlist", "broj", 1,
         [](const QSqlDatabase& db) { return Zapisi_Nove_Brojeve_Channels_Sort_By_Name(db, "G"); }},
        {"sort all by name, second channel", "UPDATE Playlist SET grupa = 'Z' WHERE grupa = 'A'",
         "Playlist", "broj", 1,
         [](const QSqlDatabase& db) { return Zapisi_Nove_Brojeve_Sort_By_Name(db); }},
        {"channel swap, second row", "", "Playlist", "broj", 1,
         [](const QSqlDatabase& db) { return Pozicija_Nova_Gore(db, channelRowid(db, "Q")); }},
        {"group swap, second row", "", "Grupa", "broj", 1,
         [](const QSqlDatabase& db) { return Pozicija_Nova_Dole_Grupa(db, groupRowid(db, "A")); }},
        {"ticked step up, second row", "", "Playlist", "broj", 1,
         [](const QSqlDatabase& db) { return Pozicija_Nova_Gore_Sve(db, "G"); }},
        {"ticked step down, second row", "", "Playlist", "broj", 1,
         [](const QSqlDatabase& db) { return Pozicija_Nova_Dole_Sve(db, "G"); }},
        {"block to the top, second row", "", "Playlist", "broj", 1,
         [](const QSqlDatabase& db) { return Premakni_Sve_Na_Vrh(db, "G"); }},
        {"block to the top, then the ticks", "", "Playlist", "izberi", 0,
         [](const QSqlDatabase& db) { return Premakni_Sve_Na_Vrh(db, "G"); }},
        {"block to the bottom, then the ticks", "", "Playlist", "izberi", 0,
         [](const QSqlDatabase& db) { return Premakni_Sve_Na_Dno(db, "G"); }},
        {"group block to the top, then the ticks", "", "Grupa", "izberi", 0,
         [](const QSqlDatabase& db) { return Premakni_Sve_Na_Vrh_Grupa(db); }},
        {"group block to the bottom, second group", "", "Grupa", "broj", 1,
         [](const QSqlDatabase& db) { return Premakni_Sve_Na_Dno_Grupa(db); }},
        {"channel to the top, second row", "", "Playlist", "broj", 1,
         [](const QSqlDatabase& db) { return moveChannelToTop(db, channelRowid(db, "S")); }},
        {"channel to the bottom, then the count", "", "Grupa", "count", 0,
         [](const QSqlDatabase& db) { return moveChannelToBottom(db, channelRowid(db, "Q")); }},
        {"group to the top, second group", "", "Grupa", "broj", 1,
         [](const QSqlDatabase& db) { return moveGroupToTop(db, groupRowid(db, "H")); }},
        {"group to the bottom, second group", "", "Grupa", "broj", 1,
         [](const QSqlDatabase& db) { return moveGroupToBottom(db, groupRowid(db, "A")); }},
    };
    return all;
}

// The failure: the n+1-th row written to the column raises, after n rows were written.
bool injectFailure(const QSqlDatabase& db, const Case& c) {
    // count_written fires after each updated row, so written counts completed writes, and
    // fail_write checks that count before each row. Example, failAt 1: row one sees 0, passes,
    // count becomes 1; row two sees 1 >= 1 and raises. In SQLite, RAISE(ABORT) undoes only the
    // current statement, so an unchanged dump means the operation rolled back its earlier
    // statements itself.
    return run(db, "CREATE TEMP TABLE written(n)") &&
           run(db, QStringLiteral("CREATE TEMP TRIGGER count_written AFTER UPDATE OF %2 ON %1 "
                                  "BEGIN INSERT INTO written VALUES (1); END")
                       .arg(c.table, c.column)) &&
           run(db, QStringLiteral("CREATE TEMP TRIGGER fail_write BEFORE UPDATE OF %2 ON %1 "
                                  "WHEN (SELECT COUNT(*) FROM written) >= %3 "
                                  "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                       .arg(c.table, c.column)
                       .arg(c.failAt));
}

// Drops both triggers and the counter table so the rerun writes freely. Each step must succeed for
// the result to be true.
bool removeFailure(const QSqlDatabase& db) {
    return run(db, "DROP TRIGGER temp.fail_write") && run(db, "DROP TRIGGER temp.count_written") &&
           run(db, "DROP TABLE temp.written");
}

} // namespace

class TestOrderingFailures : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void failureMidOperationChangesNothing_data();
    void failureMidOperationChangesNothing();
    void operationInsideACallersTransaction();
    void failureInsideACallersTransactionKeepsTheCallersWork();

private:
    QSqlDatabase db() const { return Funkcije::Main_Database(); }
    void fill();
    // Owns the temporary program folder; replaced in init and released in cleanup.
    std::unique_ptr<TempProgramFolder> folder_;
};

// QTest calls init before every test function and every data row, so each case starts from freshly
// filled tables.
void TestOrderingFailures::init() {
    folder_ = std::make_unique<TempProgramFolder>();
    QVERIFY(folder_->isValid());
    fill();
}

void TestOrderingFailures::cleanup() {
    folder_.reset();
}

void TestOrderingFailures::fill() {
    addGroups(db(), "A:1:VOD G:2:Live H:3:Live:t");
    // G's channels P to T start at broj 4 to 8, the order the last test expects to survive a
    // failed move.
    addChannels(db(), "a1:A:1 a2:A:2 a3:A:3 P:G:4 Q:G:5 R:G:6:t S:G:7 T:G:8:t h1:H:9 h2:H:10:t");
    QVERIFY(run(db(), "UPDATE Grupa SET izberi = 1 WHERE grupa = 'A'"));
}

void TestOrderingFailures::failureMidOperationChangesNothing_data() {
    // Rows carry only an index into cases(), with the case name as the row tag.
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases().size(); ++i)
        QTest::newRow(cases().at(i).name) << i;
}

void TestOrderingFailures::failureMidOperationChangesNothing() {
    QFETCH(int, index);
    const Case& c = cases().at(index);
    // An empty prepare string skips setup.
    if (*c.prepare)
        QVERIFY(run(db(), c.prepare));
    // Taken after setup, so setup changes are not mistaken for the operation's own.
    const QString before = dump(db());

    QVERIFY(injectFailure(db(), c));
    const editing::OrderingResult failed = c.operation(db());
    QVERIFY(!failed.ok);
    QVERIFY2(failed.error.contains("injected failure"), qPrintable(failed.error));
    // Must be 0 even when rows were written before the abort.
    QCOMPARE(failed.changedRows, qint64(0));
    QCOMPARE(dump(db()), before);

    // Without the failure the same operation does change the tables, so the check
    // above saw a real half-done operation undone.
    QVERIFY(removeFailure(db()));
    const editing::OrderingResult done = c.operation(db());
    QVERIFY2(done.ok, qPrintable(done.error));
    // Passing here shows the case really had rows to change.
    QVERIFY(done.changedRows > 0);
    QVERIFY(dump(db()) != before);
}

void TestOrderingFailures::operationInsideACallersTransaction() {
    const QString before = dump(db());
    {
        // Opened before the operations, so both run within it.
        store::Transaction command(db());
        QVERIFY(command.active());
        QVERIFY(editing::Premakni_Sve_Na_Vrh(db(), "G").ok);
        QVERIFY(editing::Zapisi_Nove_Brojeve(db()).ok);
        QVERIFY(dump(db()) != before);
        command.rollback();
    }
    // An equal dump shows neither operation committed its writes on its own.
    QCOMPARE(dump(db()), before);
}

void TestOrderingFailures::failureInsideACallersTransactionKeepsTheCallersWork() {
    store::Transaction command(db());
    QVERIFY(command.active());
    // The caller's own uncommitted edit, made before the operation.
    QVERIFY(run(db(), "UPDATE Playlist SET name = 'renamed' WHERE name = 'a1'"));
    // This snapshot includes the rename, so the comparison after the failure demands that it
    // survives.
    const QString before = dump(db());
    // With no WHEN clause, this trigger fails the first izberi write on Playlist.
    QVERIFY(run(db(), "CREATE TEMP TRIGGER fail_write BEFORE UPDATE OF izberi ON Playlist "
                      "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    QVERIFY(!editing::Premakni_Sve_Na_Dno(db(), "G").ok);
    QCOMPARE(dump(db()), before);
    // The outer transaction can still commit after the inner failure.
    QVERIFY(command.commit());
    QCOMPARE(channelRowid(db(), "renamed") > 0, true);
    // Still the filled order, so the failed move left no partial reordering.
    QCOMPARE(channelOrder(db(), "G"), QString("P Q R S T"));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestOrderingFailures)
#include "test_ordering_failures.moc"
