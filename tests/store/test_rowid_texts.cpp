/*
 * Checks store::writeTextsByRowid, which puts new texts into one or more text columns of the
 * listed rows of a table, picked by rowid. Each test function and data row gets a fresh program
 * folder from init, which cleanup drops again. A test fills Playlist with fill, reads every row as
 * text with names, edits that list to what the write should give, writes, and compares a fresh
 * read with it. The data rows change the table size, the spacing of rowids and how many rows
 * change. Other tests give table or column names the writer must refuse, or let a trigger abort
 * the write part way, and expect every row to stay as it was.
 */
#include "store/database.h"
#include "store/rowid_texts.h"
#include "store/sql.h"
#include "support/temp_program_folder.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>
#include <vector>

// Writing many texts by rowid: a few scattered rows are written one by one, a dense run
// in one walk over the table. Both must write exactly the listed rows, Null and empty
// texts as they are.
class TestRowidTexts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesExactlyTheListedRows_data();
    void writesExactlyTheListedRows();
    void refusesNamesOutsideTheFixedLists();
    void failureInsideTheWalkLeavesTheTableAsItWas();

private:
    // Every test reaches the store only through this main connection, so each sees the store in
    // the folder init made.
    QSqlDatabase db() const { return Funkcije::Main_Database(); }
    // Channels with rowids 1, 1 + gap, 1 + 2 gap, ...; name "c<i>", tvgname "t<i>".
    void fill(int rows, int gap);
    // "rowid:name:tvgname" per row, Null shown as "~".
    QStringList names();
    // Made anew before each test function and each data row and destroyed after it, so no test
    // sees rows another one wrote.
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

namespace {

// Four texts handed out in turn over the changed rows: Null, an empty text, non-ASCII letters (one
// of them outside the basic plane), and quotes, a percent sign, an underscore and SQL punctuation.
// The list is a function-local static, built once on first use.
const QList<std::optional<QString>>& newTexts() {
    static const QList<std::optional<QString>> texts = {
        std::nullopt, QString(""), QStringLiteral("ž ☃ 𝒜"), QStringLiteral("it's \"50%\"_;&")};
    return texts;
}

// Uses the same "~" marker for Null as names, so an expected line and a read line compare equal.
QString shown(const std::optional<QString>& text) {
    return text ? *text : QStringLiteral("~");
}

// The writer takes UTF-8 bytes. A missing text stays missing, so Null reaches it as Null and not
// as an empty text.
std::optional<QByteArray> utf8(const std::optional<QString>& text) {
    return text ? std::optional<QByteArray>(text->toUtf8()) : std::nullopt;
}

} // namespace

void TestRowidTexts::init() {
    folder_ = std::make_unique<testing_support::TempProgramFolder>();
    QVERIFY(folder_->isValid());
}

void TestRowidTexts::cleanup() {
    folder_.reset();
}

// A recursive CTE counts i from 0 to rows - 1 and inserts every row in one statement, with grupa
// 'G' and broj i. Example: rows 3 and gap 5 give rowids 1, 6 and 11, named c0, c1 and c2.
void TestRowidTexts::fill(int rows, int gap) {
    QVERIFY(store::execute(
        db(),
        QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c "
                       "WHERE i + 1 < ?) INSERT INTO Playlist (rowid, grupa, name, tvgname, broj) "
                       "SELECT 1 + i * ?, 'G', 'c' || i, 't' || i, i FROM c"),
        {rows, gap}));
}

// Rows come in rowid order, so entry i is the i-th row; the test picks changed rows by that index.
QStringList TestRowidTexts::names() {
    QStringList all;
    QSqlQuery query = store::select(db(), QStringLiteral("SELECT rowid, name, tvgname FROM "
                                                         "Playlist ORDER BY rowid"));
    while (query.next()) {
        const auto text = [&](int column) {
            return query.value(column).isNull() ? QStringLiteral("~")
                                                : query.value(column).toString();
        };
        all.append(QStringLiteral("%1:%2:%3").arg(query.value(0).toString(), text(1), text(2)));
    }
    return all;
}

void TestRowidTexts::writesExactlyTheListedRows_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("every"); // every n-th row gets new texts
    // Over 3000 rows, a step of 2999 changes only indices 0 and 2999, that is rowids 1 and 3000.
    QTest::newRow("two rows far apart") << 3000 << 1 << 2999;
    QTest::newRow("a tenth of a dense table") << 3000 << 1 << 10;
    QTest::newRow("every row of a dense table") << 3000 << 1 << 1;
    QTest::newRow("every other row") << 3000 << 1 << 2;
    // Gap 5 gives rowids 1, 6, ..., 14996, all of them changed, with four missing rowids between
    // each pair.
    QTest::newRow("rows with holes between them") << 3000 << 5 << 1;
    QTest::newRow("fewer rows than a walk is worth") << 500 << 1 << 1;
}

void TestRowidTexts::writesExactlyTheListedRows() {
    QFETCH(int, rows);
    QFETCH(int, gap);
    QFETCH(int, every);
    fill(rows, gap);
    QStringList expected = names();
    std::vector<store::RowidTexts> changes;
    // Index i steps by every. A changed row gets name newTexts[i mod 4] and tvgname the next text,
    // so each text turns up in both columns. Example: i 0 gives a Null name and an empty tvgname;
    // i 2999 gives 2999 mod 4 = 3, the punctuation text, as name and index 0, Null, as tvgname.
    for (qsizetype i = 0; i < expected.size(); i += every) {
        // The rowid is the part of the line before the first ':'.
        const qint64 rowid = expected.at(i).section(':', 0, 0).toLongLong();
        const std::optional<QString> name = newTexts().at(i % newTexts().size());
        const std::optional<QString> tvgname = newTexts().at((i + 1) % newTexts().size());
        // The expected list is edited in place, so rows left out keep the texts fill gave them.
        expected[i] = QStringLiteral("%1:%2:%3").arg(rowid).arg(shown(name), shown(tvgname));
        // The byte pair follows the order of the column list below: name first, then tvgname.
        changes.push_back({rowid, {utf8(name), utf8(tvgname)}});
    }
    QString error;
    QVERIFY2(store::writeTextsByRowid(db(), QStringLiteral("Playlist"),
                                      {QStringLiteral("name"), QStringLiteral("tvgname")}, changes,
                                      &error),
             qPrintable(error));
    QCOMPARE(names(), expected);
    // An empty text stays a text, not Null.
    if (every == 1)
        QVERIFY(store::scalar(db(), "SELECT COUNT(*) FROM Playlist WHERE name = ''").toInt() > 0);
    // The lookup answers only while its own statement runs.
    QVERIFY(store::scalar(db(), QStringLiteral("SELECT kalvento_row_text(1, 1)")).isNull());
}

// Each of the four calls gets one bad part: a table name carrying a second statement, a column
// outside the text list (broj), a column text that would splice in an assignment, and an empty
// column list. Each must return false.
void TestRowidTexts::refusesNamesOutsideTheFixedLists() {
    fill(3, 1);
    const QStringList before = names();
    const std::vector<store::RowidTexts> change{{1, {QByteArray("x"), QByteArray("y")}}};
    QVERIFY(!store::writeTextsByRowid(db(), QStringLiteral("Playlist; DROP TABLE Grupa"),
                                      {QStringLiteral("name")}, change));
    QVERIFY(!store::writeTextsByRowid(db(), QStringLiteral("Playlist"), {QStringLiteral("broj")},
                                      change));
    QVERIFY(!store::writeTextsByRowid(db(), QStringLiteral("Playlist"),
                                      {QStringLiteral("name = 'a', tvgname")}, change));
    QVERIFY(!store::writeTextsByRowid(db(), QStringLiteral("Playlist"), {}, change));
    // Comparing every row shows the refused calls changed nothing.
    QCOMPARE(names(), before);
}

// The trigger aborts the update of name when it reaches rowid 2000. All 3000 rows are listed, so
// the write must fail, report the trigger's text, and undo the rows it had already written before
// that one.
void TestRowidTexts::failureInsideTheWalkLeavesTheTableAsItWas() {
    fill(3000, 1);
    const QStringList before = names();
    QVERIFY(store::execute(db(), QStringLiteral("CREATE TRIGGER stop_midway BEFORE UPDATE OF name "
                                                "ON Playlist WHEN NEW.rowid = 2000 BEGIN "
                                                "SELECT RAISE(ABORT, 'stopped'); END")));
    std::vector<store::RowidTexts> changes;
    for (qint64 rowid = 1; rowid <= 3000; ++rowid)
        changes.push_back({rowid, {QByteArray("new"), std::nullopt}});
    QString error;
    QVERIFY(!store::writeTextsByRowid(db(), QStringLiteral("Playlist"),
                                      {QStringLiteral("name"), QStringLiteral("tvgname")}, changes,
                                      &error));
    QVERIFY(error.contains(QStringLiteral("stopped")));
    QCOMPARE(names(), before);
}

QTEST_GUILESS_MAIN(TestRowidTexts)
#include "test_rowid_texts.moc"
