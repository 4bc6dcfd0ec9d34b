/*
 * Tests the renumbering commands: renumbering the whole playlist or a copy, one group, the group
 * rows in four orders, recounting a group, sorting by name, a group's first number, and refusing
 * table pairs that are not on the list. Each test seeds the Grupa and Playlist tables through the
 * playlist_fixture helpers, runs one command and reads the numbers back as "name:number" text in
 * number order. Most tests also require invariantFault to report nothing. init makes a new
 * TempProgramFolder for every test and cleanup drops it, so each test starts from its own folder.
 */
#include "editing/ordering.h"
#include "store/database.h"
#include "store/exact_text.h"
#include "support/playlist_fixture.h"
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

using namespace playlist_fixture;
using testing_support::TempProgramFolder;

class TestRenumbering : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wholePlaylist_data();
    void wholePlaylist();
    void wholePlaylistOfACopy();
    void largePlaylistFollowsTheRule_data();
    void largePlaylistFollowsTheRule();
    void failureWhileIndexesAreAsideChangesNothing();
    void oneGroup_data();
    void oneGroup();
    void oneGroupThatGrewKeepsNumbersUnique();
    void groups_data();
    void groups();
    void recount_data();
    void recount();
    void recountBeyondSixteenBits();
    void sortByName_data();
    void sortByName();
    void firstNumber();
    void unknownTablesAreRefused();

private:
    // Every test reaches the store through Funkcije::Main_Database() while folder_ is alive.
    QSqlDatabase db() const { return Funkcije::Main_Database(); }
    // Created in init and reset in cleanup, so a test body runs only while a valid folder exists.
    std::unique_ptr<TempProgramFolder> folder_;
};

void TestRenumbering::init() {
    folder_ = std::make_unique<TempProgramFolder>();
    // A folder that cannot be made fails the test here, before its body runs.
    QVERIFY(folder_->isValid());
}

void TestRenumbering::cleanup() {
    folder_.reset();
}

// The fixture text gives groups as "name:number" with an optional ":kind", and channels as
// "name:group:number". "expected" lists the channels in their new number order.
void TestRenumbering::wholePlaylist_data() {
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("expected");

    // Trace: A is numbered 1 and B 2, so A's channels a1 (1) and a2 (3) take 1 and 2. B's channels
    // b1 (2) and b2 (4) follow as 3 and 4.
    QTest::newRow("interleaved import A B A B") << "A:1 B:2"
                                                << "a1:A:1 b1:B:2 a2:A:3 b2:B:4"
                                                << "a1:1 a2:2 b1:3 b2:4";
    // B holds group number 1, so its block comes first. b1 takes 1, and a1 and a2 follow as 2 and
    // 3, whatever numbers the channels had.
    QTest::newRow("blocks follow the group numbers") << "A:2 B:1"
                                                     << "a1:A:1 a2:A:2 b1:B:3"
                                                     << "b1:1 a1:2 a2:3";
    // Inside a block the old numbers keep their order. a1 (7) stays before a2 (9), and b1 (4)
    // stays before b2 (5).
    QTest::newRow("each block keeps its channels' order") << "A:1 B:2"
                                                          << "a2:A:9 b1:B:4 a1:A:7 b2:B:5"
                                                          << "a1:1 a2:2 b1:3 b2:4";
    // E has no channels, so it takes no numbers, and A and B's channels run 1 and 2 with no gap.
    QTest::newRow("groups without channels use no numbers") << "A:1 E:2 B:3"
                                                            << "b1:B:5 a1:A:6"
                                                            << "a1:1 b1:2";
    // ŠPORT, šport, NEWS and news all match their group rows despite the case. News (1) goes
    // first, then Šport.
    QTest::newRow("group names match whatever their case")
        << "News:1 Šport:2"
        << "s1:ŠPORT:1 n1:NEWS:2 n2:news:3 s2:šport:4"
        << "n1:1 n2:2 s1:3 s2:4";
    // A name held by two group rows (a Live and a VOD row) numbers its
    // channels once, at its first row, so the numbers still run 1..N.
    QTest::newRow("name held by two group rows") << "M:1:Live A:2 M:3:VOD"
                                                 << "a1:A:1 m1:M:2 m2:M:3"
                                                 << "m1:1 m2:2 a1:3";
    // A Live row "Šport" and a VOD row "ŠPORT" are one name, so s1 and s2 are numbered once, at
    // the first row (number 1), before A.
    QTest::newRow("name held by two group rows in different case") << "Šport:1:Live A:2 ŠPORT:3:VOD"
                                                                   << "a:A:1 s1:šport:2 s2:ŠpOrT:3"
                                                                   << "s1:1 s2:2 a:3";
    // Channels of no group row are numbered after the others instead of
    // keeping numbers that the renumbering hands out again.
    QTest::newRow("channels of no group row come last") << "A:1 B:2"
                                                        << "x1:X:1 a1:A:2 b1:B:3 x2:X:4"
                                                        << "a1:1 b1:2 x1:3 x2:4";
}

void TestRenumbering::wholePlaylist() {
    QFETCH(QString, groups);
    QFETCH(QString, channels);
    QFETCH(QString, expected);
    addGroups(db(), groups);
    addChannels(db(), channels);
    const auto result = editing::Zapisi_Nove_Brojeve(db());
    // QVERIFY2 prints the command's own error text when it fails.
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(channelNumbers(db()), expected);
    QCOMPARE(invariantFault(db()), QString());
    // A second run on the result must write no rows, so the rule is stable on its own output.
    QVERIFY(editing::Zapisi_Nove_Brojeve(db()).changedRows == 0);
}

// Renumbers only the second table pair. The live pair holds a channel "live" numbered 7, which
// must keep that number.
void TestRenumbering::wholePlaylistOfACopy() {
    const store::TablePair copy = store::tables::second();
    addGroups(db(), "A:1 B:2", copy);
    addChannels(db(), "b1:B:1 a1:A:2", copy);
    addGroups(db(), "A:1");
    addChannels(db(), "live:A:7");
    QVERIFY(editing::Zapisi_Nove_Brojeve(db(), copy).ok);
    // In the copy, A (1) comes before B (2), so a1 takes 1 and b1 takes 2.
    QCOMPARE(channelNumbers(db(), copy), QString("a1:1 b1:2"));
    QCOMPARE(channelNumbers(db()), QString("live:7"));
}

namespace {

// Groups G0..G29 numbered backwards, G3 held by a second row further down in another
// case; channels spread over them in changing case, every 31st in a group no row holds,
// numbers scrambled and some missing.
void fillLargePlaylist(const QSqlDatabase& db, int channels, qint64 rowidStep) {
    // Thirty rows, G0 to G29, numbered 30 - i, so G29 has number 1 and G0 has number 30.
    QVERIFY(run(db, QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                                   "FROM g WHERE i < 29) INSERT INTO Grupa (grupa, broj) "
                                   "SELECT 'G' || i, 30 - i FROM g")));
    // "g3" differs from G3 only in case and has number 31, so the name keeps the place of G3's
    // row, which is number 27.
    QVERIFY(run(db, QStringLiteral("INSERT INTO Grupa (grupa, broj) VALUES ('g3', 31)")));
    // The recursion yields i = 0 to channels-1, one row each, with rowid 1 + i*step. When i % 31 =
    // 30 the channel goes to "Nobody". Even i spell the group in upper case and odd i in lower
    // case. When i % 97 = 5 the number is NULL; otherwise it is (i*7919) % channels + 1, so for
    // 5000 channels i = 1 gives 2920.
    QVERIFY(run(db, QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                                   "FROM c WHERE i + 1 < %1) "
                                   "INSERT INTO Playlist (rowid, grupa, name, broj) "
                                   "SELECT 1 + i * %2, CASE WHEN i % 31 = 30 THEN 'Nobody' "
                                   "WHEN i % 2 = 0 THEN 'G' || (i % 30) ELSE 'g' || (i % 30) END, "
                                   "'c' || i, CASE WHEN i % 97 = 5 THEN NULL "
                                   "ELSE (i * 7919) % %1 + 1 END FROM c")
                        .arg(channels)
                        .arg(rowidStep)));
}

// The numbers the rule gives, worked out here without the store: groups by their first
// row in number order, channels of a group in their present order (missing numbers
// first), channels of no group row last.
QMap<qint64, qint64> expectedNumbers(const QSqlDatabase& db) {
    // Maps each case-folded name to its place by its first row in (broj, rowid) order. A later row
    // with the same folded name does not move it.
    QMap<QString, qint64> placeOf;
    QSqlQuery groups(db);
    groups.exec(QStringLiteral("SELECT grupa FROM Grupa ORDER BY broj, rowid"));
    while (groups.next()) {
        const QString folded = groups.value(0).toString().toCaseFolded();
        if (!placeOf.contains(folded))
            placeOf.insert(folded, placeOf.size() + 1);
    }
    struct Row {
        qint64 place, broj, rowid;
    };
    std::vector<Row> rows;
    QSqlQuery channels(db);
    channels.exec(QStringLiteral("SELECT rowid, grupa, broj FROM Playlist"));
    while (channels.next()) {
        const QString folded = channels.value(1).toString().toCaseFolded();
        // A group with no row maps to the largest qint64, so its channels sort last. A NULL number
        // maps to the smallest qint64, so it sorts first in its group. rowid breaks the remaining
        // ties.
        rows.push_back({placeOf.value(folded, std::numeric_limits<qint64>::max()),
                        channels.value(2).isNull() ? std::numeric_limits<qint64>::min()
                                                   : channels.value(2).toLongLong(),
                        channels.value(0).toLongLong()});
    }
    // std::tie compares place, then number, then rowid, which gives the order the rule asks for.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::tie(a.place, a.broj, a.rowid) < std::tie(b.place, b.broj, b.rowid);
    });
    QMap<qint64, qint64> numbers;
    // The new numbers are positions 1..N in the sorted order, keyed by rowid so they can be
    // compared with what is stored.
    for (std::size_t i = 0; i < rows.size(); ++i)
        numbers.insert(rows[i].rowid, qint64(i) + 1);
    return numbers;
}

// Reads back rowid to number for every channel. A NULL number would read as 0 through toLongLong.
QMap<qint64, qint64> storedNumbers(const QSqlDatabase& db) {
    QMap<qint64, qint64> numbers;
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT rowid, broj FROM Playlist"));
    while (query.next())
        numbers.insert(query.value(0).toLongLong(), query.value(1).toLongLong());
    return numbers;
}

} // namespace

void TestRenumbering::largePlaylistFollowsTheRule_data() {
    QTest::addColumn<int>("channels");
    QTest::addColumn<qint64>("rowidStep");
    // Consecutive rowids, and rowids 5000 apart (up to 1 + 2999*5000), so the result must not
    // depend on rowids being dense.
    QTest::newRow("rowids one after the other") << 5000 << qint64(1);
    QTest::newRow("rowids far apart") << 3000 << qint64(5000);
}

void TestRenumbering::largePlaylistFollowsTheRule() {
    QFETCH(int, channels);
    QFETCH(qint64, rowidStep);
    fillLargePlaylist(db(), channels, rowidStep);
    // The expected numbers are computed from the seeded rows before the command runs, so the
    // command cannot influence them.
    const QMap<qint64, qint64> expected = expectedNumbers(db());
    const auto result = editing::Zapisi_Nove_Brojeve(db());
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(storedNumbers(db()), expected);
    QCOMPARE(invariantFault(db()), QString());
    // Idempotence again: the second run must report zero changed rows.
    QCOMPARE(editing::Zapisi_Nove_Brojeve(db()).changedRows, qint64(0));
}

void TestRenumbering::failureWhileIndexesAreAsideChangesNothing() {
    // Enough changes for the number indexes to be dropped and built again afterwards.
    fillLargePlaylist(db(), 120'000, 1);
    // The whole store is dumped first, so any change the failed command leaves behind shows up in
    // the comparison.
    const QString before = dump(db());
    // Each index is listed as its name followed by its SQL. An index rebuilt with a different
    // definition therefore fails the comparison as well as one that is missing.
    const auto indexes = [this] {
        QStringList all;
        QSqlQuery query(db());
        query.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                                  "ORDER BY name"));
        while (query.next())
            all << query.value(0).toString() + query.value(1).toString();
        return all;
    };
    const QStringList indexesBefore = indexes();
    // Fires only while the number index is set aside, well into the writing.
    QVERIFY(run(db(), QStringLiteral("CREATE TRIGGER stop_midway BEFORE UPDATE OF broj ON Playlist "
                                     "WHEN NEW.rowid = 90000 AND NOT EXISTS (SELECT 1 FROM "
                                     "sqlite_master WHERE name = 'Playlist_broj') BEGIN "
                                     "SELECT RAISE(ABORT, 'stopped'); END")));
    // The trigger aborts the command partway through, while the index is absent.
    const auto result = editing::Zapisi_Nove_Brojeve(db());
    QVERIFY(!result.ok);
    QVERIFY2(result.error.startsWith(QStringLiteral("stopped")), qPrintable(result.error));
    // A failed command reports no changed rows, the tables match the dump and every index is back
    // as it was.
    QCOMPARE(result.changedRows, qint64(0));
    QCOMPARE(dump(db()), before);
    QCOMPARE(indexes(), indexesBefore);
}

// Columns: the channels, the group to renumber, the start number, the numbers expected afterwards,
// and the count expected on that group's row.
void TestRenumbering::oneGroup_data() {
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("group");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");

    const QString three = "x:G:7 y:G:8 z:G:9";
    // Start 0 behaves like 1, and so does the negative start further down.
    QTest::newRow("start 0 numbers from 1") << three << "G" << qint64(0) << "x:1 y:2 z:3" << 3;
    QTest::newRow("start 1") << three << "G" << qint64(1) << "x:1 y:2 z:3" << 3;
    QTest::newRow("start 5") << three << "G" << qint64(5) << "x:5 y:6 z:7" << 3;
    QTest::newRow("negative start numbers from 1")
        << three << "G" << qint64(-4) << "x:1 y:2 z:3" << 3;
    // G has no channels: its count becomes 0, and channel a in A keeps its number.
    QTest::newRow("group without channels counts 0") << "a:A:1"
                                                     << "G" << qint64(0) << "a:1" << 0;
    // Trace: G holds x (1) and z (3) and renumbers from 1, so z moves to 2. A keeps 4 and 5, which
    // leaves 3 unused.
    QTest::newRow("a shrunk group closes up, the next keeps its numbers")
        << "x:G:1 z:G:3 a:A:4 b:A:5"
        << "G" << qint64(1) << "x:1 z:2 a:4 b:5" << 2;
    // Both ČEŠKÁ and češká match Češká. y (2) comes before x (3), and numbering from 2 gives y:2
    // and x:3, while a in A keeps 1.
    QTest::newRow("case and letters of the name") << "x:ČEŠKÁ:3 y:češká:2 a:A:1"
                                                  << "Češká" << qint64(2) << "a:1 y:2 x:3" << 2;
    QTest::newRow("a leading U+FEFF beside the name without it")
        << QStringLiteral(u"x:\uFEFFG:7 y:\uFEFFg:8 g:G:1") << QStringLiteral(u"\uFEFFG")
        << qint64(5) << "g:1 x:5 y:6" << 2;
}

void TestRenumbering::oneGroup() {
    QFETCH(QString, channels);
    QFETCH(QString, group);
    QFETCH(qint64, start);
    QFETCH(QString, expected);
    QFETCH(int, count);
    // A always exists with number 1, and the tested group gets its own row with number 2.
    addGroups(db(), "A:1");
    addGroup(db(), group, 2);
    addChannels(db(), channels);
    const auto result = editing::Zapisi_Nove_Brojeve_Channels(db(), group, start);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(channelNumbers(db()), expected);
    QSqlQuery q(db());
    // The group row is matched through store::kExactText and store::exactText rather than a plain
    // comparison.
    q.prepare(QStringLiteral("SELECT count FROM Grupa WHERE grupa = %1")
                  .arg(QLatin1String(store::kExactText)));
    q.addBindValue(store::exactText(group));
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toInt(), count);
}

void TestRenumbering::oneGroupThatGrewKeepsNumbersUnique() {
    // A channel moved into G keeps the number it had in A; numbering G from its first
    // number would run into A's block, so G shares out its own numbers.
    addGroups(db(), "G:1 A:2");
    addChannels(db(), "g1:G:1 g2:G:2 a1:A:3 moved:G:4 a2:A:5");
    // G holds 1, 2 and 4. Numbering from 1 would give moved the number 3, which a1 already holds,
    // so G hands out its own three numbers in order instead.
    QVERIFY(editing::Zapisi_Nove_Brojeve_Channels(db(), "G", 1).ok);
    QCOMPARE(channelNumbers(db()), QString("g1:1 g2:2 a1:3 moved:4 a2:5"));
    QCOMPARE(channelOrder(db(), "G"), QString("g1 g2 moved"));
    // Two duplicates in a gained group: own numbers are shared out in number order.
    QVERIFY(editing::Zapisi_Nove_Brojeve(db()).ok);
    // The whole renumbering then makes G one block: moved takes 3 and pushes a1 and a2 to 4 and 5.
    QCOMPARE(channelNumbers(db()), QString("g1:1 g2:2 moved:3 a1:4 a2:5"));
    QCOMPARE(invariantFault(db()), QString());
}

// "order" carries a GroupOrder as an int so it can sit in a data column. "expected" gives the
// group rows as "name:number".
void TestRenumbering::groups_data() {
    QTest::addColumn<QString>("groups");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("expected");

    const int byKind = int(editing::GroupOrder::KindThenNumber);
    QTest::newRow("kind sorts VOD after Live")
        << "V:1:VOD L2:2:Live L3:3:Live" << byKind << "L2:1 L3:2 V:3";
    // Kinds order as: empty, Live (live in any case), Live/VOD, Radio, VOD.
    QTest::newRow("every kind, empty first, case ignored")
        << "v:1:VOD r:2:Radio lv:3:Live/VOD l:4:live e:5:" << byKind << "e:1 l:2 lv:3 r:4 v:5";
    // Sorting the numbers -1, 0, 3, 7 gives b:1 a:2 d:3 c:4.
    QTest::newRow("gaps, zero and -1 close up")
        << "a:0 b:-1 c:7 d:3" << byKind << "b:1 a:2 d:3 c:4";
    QTest::newRow("by number only")
        << "V:1:VOD L2:4:Live L3:3:Live" << int(editing::GroupOrder::Number) << "V:1 L3:2 L2:3";
    // b comes before C, so case does not decide between the ASCII letters. č and Č both come after
    // D, with č first.
    QTest::newRow("by name, by the store's case rule")
        << "b:1 č:2 a:3 C:4 D:5 Č:6" << int(editing::GroupOrder::Name) << "a:1 b:2 C:3 D:4 č:5 Č:6";
    // Stored order follows the rows as they were added (a, b, c), ignoring the numbers 3, 1, 2.
    QTest::newRow("in the order added")
        << "a:3 b:1 c:2" << int(editing::GroupOrder::Stored) << "a:1 b:2 c:3";
}

void TestRenumbering::groups() {
    QFETCH(QString, groups);
    QFETCH(int, order);
    QFETCH(QString, expected);
    addGroups(db(), groups);
    addChannels(db(), "x:a:5");
    const auto result =
        editing::Zapisi_Nove_Brojeve_Grupa(db(), static_cast<editing::GroupOrder>(order));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(groupNumbers(db()), expected);
    // Renumbering the group rows leaves the channels alone, so x keeps 5.
    QCOMPARE(channelNumbers(db()), QString("x:5"));
}

// Each row names the group to recount and the count and kind that the last group row of that name
// must show afterwards.
void TestRenumbering::recount_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("expected"); // count|type of the last row named group

    QTest::newRow("two Radio channels") << "R"
                                        << "2|Radio";
    // M holds m1 (Live), m2 (VOD) and m0 (VOD). The count is 3 and the kind comes from m0, the
    // channel added last.
    QTest::newRow("the kind of the channel added last") << "M"
                                                        << "3|VOD";
    // The "..." row keeps its preset count of 7, and channel "dots" is in "..", a different name.
    QTest::newRow("placeholder name changes nothing") << "..."
                                                      << "7|Live";
    QTest::newRow("group without channels changes nothing") << "E"
                                                            << "9|Live";
    // The name matches both "Ž & \"ž\"" rows, but only the later one (number 6) is read. It shows
    // channel z's count and kind.
    QTest::newRow("name by the case rule, last group row") << "ž & \"Ž\""
                                                           << "1|Radio";
    // The count already matches; only the letter case of the kind differs.
    QTest::newRow("kind differing in letter case only") << "K"
                                                        << "1|Live";
    QTest::newRow("a leading U+FEFF beside the name without it")
        << QStringLiteral(u"\uFEFFr") << "1|VOD";
}

void TestRenumbering::recount() {
    QFETCH(QString, group);
    QFETCH(QString, expected);
    editing::OrderingResult result;
    addGroup(db(), "R", 1, "Live");
    addGroup(db(), "M", 2, "Live");
    addGroup(db(), "...", 3, "Live");
    addGroup(db(), "E", 4, "Live");
    addGroup(db(), "Ž & \"ž\"", 5, "Live");
    addGroup(db(), "ž & \"ž\"", 6, "Live");
    addGroup(db(), "K", 7, "live");
    addGroup(db(), QStringLiteral(u"\uFEFFR"), 8, "Live");
    // Preset counts that a recount would change, so the rows that must change nothing can be seen
    // to keep them.
    QVERIFY(run(db(), "UPDATE Grupa SET count = 1 WHERE grupa = 'K'"));
    QVERIFY(run(db(), "UPDATE Grupa SET count = 7 WHERE grupa = '...'"));
    QVERIFY(run(db(), "UPDATE Grupa SET count = 9 WHERE grupa = 'E'"));
    addChannel(db(), "r1", "R", 1, false, "Radio");
    addChannel(db(), "r2", "R", 2, false, "Radio");
    addChannel(db(), "m1", "M", 3, false, "Live");
    addChannel(db(), "m2", "M", 4, false, "VOD");
    // m0 is added last with number 5, which makes its kind the one the recount keeps.
    addChannel(db(), "m0", "M", 0 + 5, false, "VOD");
    addChannel(db(), "dots", "..", 6, false, "Radio");
    addChannel(db(), "z", "Ž & \"Ž\"", 7, false, "Radio");
    addChannel(db(), "k", "K", 8, false, "Live");
    addChannel(db(), "mr", QStringLiteral(u"\uFEFFR"), 9, false, "VOD");
    result = editing::Osvezi_Grupu(db(), group);
    QVERIFY2(result.ok, qPrintable(result.error));
    QSqlQuery q(db());
    // ORDER BY rowid DESC LIMIT 1 reads the last row of the name when two rows hold it.
    q.prepare(QStringLiteral("SELECT count, type FROM Grupa WHERE grupa = %1 ORDER BY rowid DESC "
                             "LIMIT 1")
                  .arg(QLatin1String(store::kExactText)));
    q.addBindValue(store::exactText(group));
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toString() + "|" + q.value(1).toString(), expected);
}

void TestRenumbering::recountBeyondSixteenBits() {
    // A group of more than 32,767 channels is counted like any other.
    addGroup(db(), "Big", 1, "Live");
    // 40000 VOD channels in "Big", numbered 1 to 40000, more than a signed 16-bit count can hold.
    QVERIFY(run(db(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                      "WHERE i < 40000) INSERT INTO Playlist (izberi, grupa, name, broj, type) "
                      "SELECT 0, 'Big', 'c' || i, i, 'VOD' FROM n"));
    // The lower-case "big" finds the group "Big".
    QVERIFY(editing::Osvezi_Grupu(db(), "big").ok);
    QSqlQuery q("SELECT count, type FROM Grupa", db());
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 40000);
    QCOMPARE(q.value(1).toString(), QString("VOD"));
}

void TestRenumbering::sortByName_data() {
    // An empty group name means the whole playlist is sorted.
    QTest::addColumn<QString>("group"); // empty: the whole playlist
    QTest::addColumn<QString>("expected");

    // One group is sorted inside its own block (4..6), not numbered from 1
    // over the first group's numbers.
    QTest::newRow("one group keeps its block") << "B"
                                               << "a2:1 a1:2 c:3 Alpha:4 beta:5 Gamma:6";
    // c sits in "a", which joins A's block, and the B channels Alpha, beta and Gamma sort without
    // regard to case.
    QTest::newRow("whole playlist by group, then name") << ""
                                                        << "a1:1 a2:2 c:3 Alpha:4 beta:5 Gamma:6";
}

void TestRenumbering::sortByName() {
    QFETCH(QString, group);
    QFETCH(QString, expected);
    addGroups(db(), "A:1 B:2");
    // a2 and a1 are out of name order in A, and Gamma, Alpha and beta are out of order in B. Both
    // commands therefore have something to reorder.
    addChannels(db(), "a2:A:1 a1:A:2 c:a:3 Gamma:B:4 Alpha:b:5 beta:B:6");
    const auto result = group.isEmpty()
                            ? editing::Zapisi_Nove_Brojeve_Sort_By_Name(db())
                            : editing::Zapisi_Nove_Brojeve_Channels_Sort_By_Name(db(), group);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(channelNumbers(db()), expected);
    QCOMPARE(invariantFault(db()), QString());
}

void TestRenumbering::firstNumber() {
    addChannels(db(), "a:Šport:4 b:ŠPORT:3 c:X:1");
    // The smallest number among the channels of the name in any case: Šport has 4 and ŠPORT has 3,
    // so the result is 3. A name with no channels gives no value.
    QCOMPARE(editing::groupFirstNumber(db(), "šport"), std::optional<qint64>(3));
    QCOMPARE(editing::groupFirstNumber(db(), "empty"), std::optional<qint64>());
    // A leading U+FEFF makes another name.
    addChannels(db(), QStringLiteral(u"d:\uFEFFšport:2"));
    QCOMPARE(editing::groupFirstNumber(db(), "šport"), std::optional<qint64>(3));
    QCOMPARE(editing::groupFirstNumber(db(), QStringLiteral(u"\uFEFFŠPORT")),
             std::optional<qint64>(2));
}

void TestRenumbering::unknownTablesAreRefused() {
    addGroups(db(), "A:2");
    // A channel table name carrying extra SQL must be refused before any statement runs.
    const store::TablePair bad{QStringLiteral("Playlist; DROP TABLE Grupa"),
                               QStringLiteral("Grupa")};
    QVERIFY(!editing::Zapisi_Nove_Brojeve(db(), bad).ok);
    const store::TablePair swapped{QStringLiteral("Grupa"), QStringLiteral("Playlist")};
    // The groups and channels tables given in swapped places are refused too, and A keeps its
    // number 2.
    QVERIFY(!editing::Zapisi_Nove_Brojeve_Grupa(db(), editing::GroupOrder::Number, swapped).ok);
    QCOMPARE(groupNumbers(db()), QString("A:2"));

    // Real tables on no list, holding numbers a renumbering would change.
    addChannels(db(), "P:A:5 Q:A:9");
    using testing_support::makeUnlistedTable;
    QVERIFY(makeUnlistedTable(db(), QStringLiteral("Playlist"), QStringLiteral("Playlist_extra")));
    QVERIFY(makeUnlistedTable(db(), QStringLiteral("Grupa"), QStringLiteral("Grupa_extra")));
    const QStringList watched{QStringLiteral("Playlist"), QStringLiteral("Grupa"),
                              QStringLiteral("Playlist_extra"), QStringLiteral("Grupa_extra")};
    const QStringList before = testing_support::tableDumps(db(), watched);
    const store::TablePair channelsUnlisted{QStringLiteral("Playlist_extra"),
                                            QStringLiteral("Grupa")};
    const store::TablePair groupsUnlisted{QStringLiteral("Playlist"),
                                          QStringLiteral("Grupa_extra")};
    // Both kinds of unlisted pair are refused by both commands, and all four tables keep their
    // dumps.
    for (const store::TablePair& pair : {channelsUnlisted, groupsUnlisted}) {
        QVERIFY(!editing::Zapisi_Nove_Brojeve(db(), pair).ok);
        QVERIFY(!editing::Zapisi_Nove_Brojeve_Grupa(db(), editing::GroupOrder::Number, pair).ok);
    }
    QCOMPARE(testing_support::tableDumps(db(), watched), before);

    // The listed tables are renumbered: the fixture is one a missing check would spoil.
    QVERIFY(editing::Zapisi_Nove_Brojeve(db()).ok);
    // The listed tables hold P (5) and Q (9), which become 1 and 2, and A goes from 2 to 1.
    QCOMPARE(channelNumbers(db()), QString("P:1 Q:2"));
    QVERIFY(editing::Zapisi_Nove_Brojeve_Grupa(db(), editing::GroupOrder::Number).ok);
    QCOMPARE(groupNumbers(db()), QString("A:1"));
}

QTEST_GUILESS_MAIN(TestRenumbering)
#include "test_renumbering.moc"
