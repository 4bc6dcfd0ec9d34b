/*
 * Checks store::writeByRowid, which puts new numbers into one integer column of the listed rows of
 * a table, picked by rowid. Each test function and data row gets a fresh program folder from init,
 * which cleanup drops again. A test fills Playlist with fill, reads rowid and broj pairs with
 * numbers, edits that list to what the write should give, writes, and compares a fresh read with
 * it. Other tests give names the writer must refuse, or let a trigger abort the write part way,
 * and expect every row to stay as it was.
 */
#include "store/database.h"
#include "store/rowid_values.h"
#include "store/sql.h"
#include "support/temp_program_folder.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>
#include <vector>

// Writing many numbers by rowid: a few scattered rows are looked up one by one, a dense
// run is written in one walk over the table. Both must write exactly the listed rows.
class TestRowidValues : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesExactlyTheListedRows_data();
    void writesExactlyTheListedRows();
    void refusesNamesOutsideTheFixedLists();
    void failureInsideTheWalkLeavesTheTableAsItWas();

private:
    QSqlDatabase db() const { return Funkcije::Main_Database(); }
    // Channels with rowids 1, 1 + gap, 1 + 2 gap, ...; each number is its rowid.
    void fill(int rows, int gap);
    // Pairs of rowid and broj in rowid order. A Null broj would read as 0 through toLongLong.
    std::vector<std::pair<qint64, qint64>> numbers();
    // Made anew before each test function and each data row and destroyed after it.
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

void TestRowidValues::init() {
    folder_ = std::make_unique<testing_support::TempProgramFolder>();
    QVERIFY(folder_->isValid());
}

void TestRowidValues::cleanup() {
    folder_.reset();
}

// The gap is bound twice, once for the rowid step and once for the broj step, so broj equals
// rowid. Example: rows 3 and gap 1 give (1,1), (2,2) and (3,3), the pairs
// refusesNamesOutsideTheFixedLists compares against.
void TestRowidValues::fill(int rows, int gap) {
    QVERIFY(store::execute(
        db(),
        QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c "
                       "WHERE i + 1 < ?) INSERT INTO Playlist (rowid, grupa, name, broj) "
                       "SELECT 1 + i * ?, 'G', 'c' || i, 1 + i * ? FROM c"),
        {rows, gap, gap}));
}

std::vector<std::pair<qint64, qint64>> TestRowidValues::numbers() {
    std::vector<std::pair<qint64, qint64>> all;
    QSqlQuery query = store::select(db(), QStringLiteral("SELECT rowid, broj FROM Playlist "
                                                         "ORDER BY rowid"));
    while (query.next())
        all.emplace_back(query.value(0).toLongLong(), query.value(1).toLongLong());
    return all;
}

void TestRowidValues::writesExactlyTheListedRows_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("every"); // every n-th row gets a new number
    // Over 3000 rows, a step of 2999 changes only rowids 1 and 3000.
    QTest::newRow("two rows far apart") << 3000 << 1 << 2999;
    QTest::newRow("a tenth of a dense table") << 3000 << 1 << 10;
    QTest::newRow("every row of a dense table") << 3000 << 1 << 1;
    QTest::newRow("every other row") << 3000 << 1 << 2;
    // Gap 5 gives rowids 1, 6, ..., 14996 with broj equal to rowid, all of them changed.
    QTest::newRow("rows with holes between them") << 3000 << 5 << 1;
    QTest::newRow("fewer rows than a walk is worth") << 500 << 1 << 1;
}

void TestRowidValues::writesExactlyTheListedRows() {
    QFETCH(int, rows);
    QFETCH(int, gap);
    QFETCH(int, every);
    fill(rows, gap);
    std::vector<std::pair<qint64, qint64>> expected = numbers();
    std::vector<store::RowidValue> changes;
    for (std::size_t i = 0; i < expected.size(); i += std::size_t(every)) {
        // -x - 7 is negative while every filled number is at least 1, so a row the writer skipped
        // can never match by chance. Example: broj 1 becomes -8.
        expected[i].second = -expected[i].second - 7;
        changes.push_back({expected[i].first, expected[i].second});
    }
    QString error;
    QVERIFY2(store::writeByRowid(db(), QStringLiteral("Playlist"), QStringLiteral("broj"), changes,
                                 &error),
             qPrintable(error));
    QCOMPARE(numbers(), expected);
    // The lookup answers only while its own statement runs.
    QVERIFY(store::scalar(db(), QStringLiteral("SELECT kalvento_row_value(1)")).isNull());
}

// Refused: a table name with a second statement, name (a column Playlist has, but not an allowed
// number column), and a column text that splices in an assignment.
void TestRowidValues::refusesNamesOutsideTheFixedLists() {
    fill(3, 1);
    const std::vector<store::RowidValue> change{{1, 50}};
    QVERIFY(!store::writeByRowid(db(), QStringLiteral("Playlist; DROP TABLE Grupa"),
                                 QStringLiteral("broj"), change));
    QVERIFY(!store::writeByRowid(db(), QStringLiteral("Playlist"), QStringLiteral("name"), change));
    QVERIFY(!store::writeByRowid(db(), QStringLiteral("Playlist"), QStringLiteral("broj = 0, name"),
                                 change));
    // Fixed pairs show the three filled rows kept broj equal to rowid.
    QCOMPARE(numbers(), (std::vector<std::pair<qint64, qint64>>{{1, 1}, {2, 2}, {3, 3}}));
}

// Every one of the 3000 rows is listed with broj + 10000. The trigger aborts at rowid 2000, so the
// rows written before it must be undone as well.
void TestRowidValues::failureInsideTheWalkLeavesTheTableAsItWas() {
    fill(3000, 1);
    const auto before = numbers();
    QVERIFY(store::execute(db(), QStringLiteral("CREATE TRIGGER stop_midway BEFORE UPDATE OF broj "
                                                "ON Playlist WHEN NEW.rowid = 2000 BEGIN "
                                                "SELECT RAISE(ABORT, 'stopped'); END")));
    std::vector<store::RowidValue> changes;
    for (const auto& [rowid, broj] : before)
        changes.push_back({rowid, broj + 10'000});
    QString error;
    QVERIFY(!store::writeByRowid(db(), QStringLiteral("Playlist"), QStringLiteral("broj"), changes,
                                 &error));
    QVERIFY(error.contains(QStringLiteral("stopped")));
    QCOMPARE(numbers(), before);
}

QTEST_GUILESS_MAIN(TestRowidValues)
#include "test_rowid_values.moc"
