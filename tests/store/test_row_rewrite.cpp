#include "store/database.h"
#include "store/row_rewrite.h"
#include "store/sql.h"
#include "support/temp_program_folder.h"

#include <QMap>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <memory>
#include <stdexcept>

// Rewriting text columns by a C++ rule inside one statement: exactly the rows in the
// filter that the rule changes are written, with Null, empty and any text as the rule
// left them, both when the engine writes each row as it meets it and when it gathers the
// rows first (a trigger on the table makes it do so). A rule or store failure part-way
// leaves the table as it was.
class TestRowRewrite : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesExactlyTheRowsTheRuleChanges_data();
    void writesExactlyTheRowsTheRuleChanges();
    void failurePartWayLeavesTheTableAsItWas_data();
    void failurePartWayLeavesTheTableAsItWas();
    void refusesNamesOutsideTheFixedListsAndNestedRuns();
    void keepsTheWindowResponsiveOnALongWalk();

private:
    QSqlDatabase db() const { return Funkcije::Main_Database(); }
    // "name|tvgname" per row in rowid order, Null shown as "~".
    QStringList rows();
    // A trigger that counts the rows written, which also makes the engine gather the rows
    // before it writes them.
    void countWrites();
    int writes();
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

namespace {

// Upper-cases the name (Null stays Null); the tvg-name becomes Null in group "Drop" and
// gets the group's name appended in group "Tag". Names already in upper case elsewhere
// are left as they are.
store::RowRewrite upperCaseRewrite() {
    store::RowRewrite rewrite;
    rewrite.table = QStringLiteral("Playlist");
    rewrite.columns = {QStringLiteral("name"), QStringLiteral("tvgname"), QStringLiteral("grupa")};
    rewrite.written = 2;
    rewrite.rule = [](store::RowTexts& row) {
        bool changed = false;
        std::optional<QString>& name = row.values[0];
        if (name && name->toUpper() != *name) {
            name = name->toUpper();
            changed = true;
        }
        std::optional<QString>& tvgname = row.values[1];
        if (row.values[2] == QStringLiteral("Drop") && tvgname) {
            tvgname.reset();
            changed = true;
        } else if (row.values[2] == QStringLiteral("Tag")) {
            tvgname = tvgname.value_or(QString()) + QStringLiteral("+Tag");
            changed = true;
        }
        return changed;
    };
    return rewrite;
}

} // namespace

void TestRowRewrite::init() {
    folder_ = std::make_unique<testing_support::TempProgramFolder>();
    QVERIFY(folder_->isValid());
    const QList<QVariantList> channels = {
        {"G", "abc", "t1", 0},
        {"G", QVariant(), "t2", 1},
        {"G", "ABC", QVariant(), 0}, // the rule leaves it as it is
        {"G", QStringLiteral("it's \"50%\"_;&"), "t4", 1},
        {"Drop", QStringLiteral("žena čšćđ"), "t5", 0},
        {"Tag", "", QVariant(), 1},
        {"Other", "xyz", "t7", 0},
    };
    for (const QVariantList& channel : channels)
        QVERIFY(store::execute(
            db(), "INSERT INTO Playlist (grupa, name, tvgname, izberi) VALUES (?, ?, ?, ?)",
            channel));
    // A leading U+FEFF is a character of the name like any other: rewriting the row must
    // not lose it.
    QVERIFY(store::execute(db(), "UPDATE Playlist SET tvgname = char(65279) || tvgname "
                                 "WHERE grupa = 'Other'"));
}

void TestRowRewrite::cleanup() {
    folder_.reset();
}

QStringList TestRowRewrite::rows() {
    QStringList all;
    QSqlQuery query =
        store::select(db(), QStringLiteral("SELECT name, tvgname FROM Playlist ORDER BY rowid"));
    while (query.next()) {
        const auto text = [&](int column) {
            return query.value(column).isNull() ? QStringLiteral("~")
                                                : query.value(column).toString();
        };
        all.append(text(0) + u'|' + text(1));
    }
    return all;
}

void TestRowRewrite::countWrites() {
    QVERIFY(store::execute(db(), "CREATE TEMP TABLE written(n)"));
    QVERIFY(store::execute(db(), "CREATE TEMP TRIGGER count_written AFTER UPDATE ON Playlist "
                                 "BEGIN INSERT INTO written VALUES (1); END"));
}

int TestRowRewrite::writes() {
    return store::scalar(db(), "SELECT count(*) FROM written").toInt();
}

void TestRowRewrite::writesExactlyTheRowsTheRuleChanges_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QVariantList>("filterValues");
    QTest::addColumn<bool>("gatherFirst");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("changed");
    const QStringList all = {"ABC|t1",
                             "~|t2",
                             "ABC|~",
                             QStringLiteral("IT'S \"50%\"_;&|t4"),
                             QStringLiteral("ŽENA ČŠĆĐ|~"),
                             "|+Tag",
                             QStringLiteral("XYZ|\uFEFFt7")};
    const QStringList untouched = {"abc|t1",
                                   "~|t2",
                                   "ABC|~",
                                   QStringLiteral("it's \"50%\"_;&|t4"),
                                   QStringLiteral("žena čšćđ|t5"),
                                   "|~",
                                   QStringLiteral("xyz|\uFEFFt7")};
    QStringList groupG = untouched;
    groupG[0] = "ABC|t1";
    groupG[3] = QStringLiteral("IT'S \"50%\"_;&|t4");
    QStringList ticked = untouched;
    ticked[3] = groupG[3];
    ticked[5] = "|+Tag";
    for (const bool gather : {false, true}) {
        const char* how = gather ? "gathered first" : "written as met";
        QTest::addRow("every row, %s", how) << "" << QVariantList{} << gather << all << 5;
        // The group is matched by the store's case rule.
        QTest::addRow("one group, %s", how)
            << "grupa = ?" << QVariantList{"g"} << gather << groupG << 2;
        QTest::addRow("ticked rows, %s", how)
            << "izberi <> 0" << QVariantList{} << gather << ticked << 2;
        QTest::addRow("no row, %s", how)
            << "grupa = ?" << QVariantList{"None"} << gather << untouched << 0;
    }
}

void TestRowRewrite::writesExactlyTheRowsTheRuleChanges() {
    QFETCH(QString, filter);
    QFETCH(QVariantList, filterValues);
    QFETCH(bool, gatherFirst);
    QFETCH(QStringList, expected);
    QFETCH(int, changed);
    if (gatherFirst)
        countWrites();
    store::RowRewrite rewrite = upperCaseRewrite();
    rewrite.filter = filter;
    rewrite.filterValues = filterValues;
    // Each row in the filter is reported once, with the texts it ends with, also when the
    // engine gathers the rows first and asks for each one's values again.
    QMap<qint64, QString> tested;
    int testedTwice = 0;
    rewrite.tested = [&](const store::RowTexts& row) {
        const auto text = [&](std::size_t column) {
            return row.values[column].value_or(QStringLiteral("~"));
        };
        if (tested.contains(row.rowid))
            ++testedTwice;
        tested.insert(row.rowid, text(0) + u'|' + text(1));
    };
    qint64 changedRows = -1;
    QString error;
    QVERIFY2(store::rewriteRows(db(), rewrite, &changedRows, &error), qPrintable(error));
    QCOMPARE(rows(), expected);
    QCOMPARE(changedRows, qint64(changed));
    if (gatherFirst)
        QCOMPARE(writes(), changed);
    QCOMPARE(testedTwice, 0);
    const QString inFilter = filter.isEmpty() ? QStringLiteral("1") : filter;
    QCOMPARE(qint64(tested.size()),
             store::scalar(db(),
                           QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE %1").arg(inFilter),
                           filterValues)
                 .toLongLong());
    for (auto row = tested.cbegin(); row != tested.cend(); ++row)
        QCOMPARE(row.value(), expected.at(row.key() - 1));
}

void TestRowRewrite::failurePartWayLeavesTheTableAsItWas_data() {
    QTest::addColumn<bool>("ruleFails"); // otherwise the store refuses the second write
    QTest::addColumn<bool>("gatherFirst");
    QTest::addColumn<QString>("reason");
    QTest::newRow("rule throws, written as met") << true << false << "rule gave up";
    QTest::newRow("rule throws, gathered first") << true << true << "rule gave up";
    QTest::newRow("store refuses a write") << false << true << "injected failure";
}

void TestRowRewrite::failurePartWayLeavesTheTableAsItWas() {
    QFETCH(bool, ruleFails);
    QFETCH(bool, gatherFirst);
    QFETCH(QString, reason);
    const QStringList before = rows();
    if (gatherFirst)
        countWrites();
    if (!ruleFails)
        QVERIFY(store::execute(db(), "CREATE TEMP TRIGGER fail_write BEFORE UPDATE ON Playlist "
                                     "WHEN (SELECT count(*) FROM written) >= 1 "
                                     "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    store::RowRewrite rewrite = upperCaseRewrite();
    if (ruleFails) {
        int seen = 0;
        const store::RowTextRule upper = rewrite.rule;
        rewrite.rule = [upper, seen](store::RowTexts& row) mutable {
            if (++seen == 4)
                throw std::runtime_error("rule gave up");
            return upper(row);
        };
    }
    qint64 changedRows = -1;
    QString error;
    QVERIFY(!store::rewriteRows(db(), rewrite, &changedRows, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(changedRows, qint64(0));
    QCOMPARE(rows(), before);
}

void TestRowRewrite::refusesNamesOutsideTheFixedListsAndNestedRuns() {
    const QStringList before = rows();
    QString error;
    store::RowRewrite rewrite = upperCaseRewrite();
    rewrite.table = QStringLiteral("Playlist; DROP TABLE Grupa");
    QVERIFY(!store::rewriteRows(db(), rewrite, nullptr, &error));
    rewrite = upperCaseRewrite();
    rewrite.columns[1] = QStringLiteral("link");
    QVERIFY(!store::rewriteRows(db(), rewrite, nullptr, &error));
    rewrite = upperCaseRewrite();
    rewrite.written = 0;
    QVERIFY(!store::rewriteRows(db(), rewrite, nullptr, &error));

    // A rule that starts another rewrite gets a refusal, and its own run goes on.
    bool nestedRefused = false;
    rewrite = upperCaseRewrite();
    const store::RowTextRule upper = rewrite.rule;
    rewrite.rule = [&](store::RowTexts& row) {
        nestedRefused = !store::rewriteRows(db(), upperCaseRewrite(), nullptr, nullptr);
        return upper(row);
    };
    QCOMPARE(rows(), before);
    QVERIFY2(store::rewriteRows(db(), rewrite, nullptr, &error), qPrintable(error));
    QVERIFY(nestedRefused);

    // Outside a rewrite the function answers nothing.
    QVERIFY(!store::execute(db(), "SELECT kalvento_rewrite(1, 0, 'a', 'b', 'c')"));
}

void TestRowRewrite::keepsTheWindowResponsiveOnALongWalk() {
    QVERIFY(store::execute(
        db(), "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 600) "
              "INSERT INTO Playlist (grupa, name) SELECT 'Long', 'n' || i FROM c"));
    int calls = 0;
    store::RowRewrite rewrite = upperCaseRewrite();
    const store::RowTextRule upper = rewrite.rule;
    // The walk lasts at least 0.3 s, so it must hand control back at least once.
    rewrite.rule = [upper](store::RowTexts& row) {
        QThread::usleep(500);
        return upper(row);
    };
    rewrite.keepResponsive = [&calls] { ++calls; };
    qint64 changedRows = 0;
    QVERIFY(store::rewriteRows(db(), rewrite, &changedRows));
    QCOMPARE(changedRows, qint64(605));
    QVERIFY(calls >= 1);
}

QTEST_GUILESS_MAIN(TestRowRewrite)
#include "test_row_rewrite.moc"
