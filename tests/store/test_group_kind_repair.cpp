/*
 * Tests store::Popravi_Group_Type, which sets each Grupa row's kind from the kinds of the Playlist
 * channels filed under its name, and store::kindFromCounts, the rule behind it. The helpers
 * addGroup, addChannels and kindOf fill the tables and read the result back, with a null kind
 * marked apart from an empty one. The data-driven case checks the rule against both the function
 * and the statement at once. The other cases run a whole playlist, including a rerun that changes
 * nothing, and check matching that ignores letter case. They also check that table names outside
 * the known list are refused, with no table touched.
 */
#include "store/database.h"
#include "store/group_kind_repair.h"
#include "store/sql.h"
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include <QSqlQuery>
#include <QTest>

using testing_support::TempProgramFolder;

namespace {

// Adds `n` channels of kind `kind` to group `group` in one statement.
bool addChannels(const QSqlDatabase& db, const QString& group, const QString& kind, int n) {
    // A count of 0 must add nothing; the recursive CTE starts from 1 and would still yield one row
    // with i = 1 if it ran.
    if (n == 0)
        return true;
    return store::execute(db,
                          QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                         "FROM k WHERE i < ?) "
                                         "INSERT INTO Playlist (grupa, name, link, type, broj) "
                                         "SELECT ?, 'ch' || i, 'http://x/' || i, ?, i FROM k"),
                          {n, group, kind});
}

bool addGroup(const QSqlDatabase& db, const QString& group, const QVariant& kind, int broj) {
    return store::execute(db,
                          QStringLiteral("INSERT INTO Grupa (grupa, type, broj) VALUES (?, ?, ?)"),
                          {group, kind, broj});
}

// The kind of a group row, "<null>" for a null kind, so null and "" stay apart.
QVariant kindOf(const QSqlDatabase& db, const QString& group) {
    const QVariant kind =
        store::scalar(db, QStringLiteral("SELECT type FROM Grupa WHERE grupa = ?"), {group});
    return kind.isNull() ? QVariant(QStringLiteral("<null>")) : kind;
}

} // namespace

class TestGroupKindRepair : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { folder_.reset(); }

    void thresholds_data();
    void thresholds();
    void wholePlaylistInOneRun();
    void namesAndKindsMatchInAnyCase();
    void onlyKnownTables_data();
    void onlyKnownTables();

private:
    std::unique_ptr<TempProgramFolder> folder_;
};

void TestGroupKindRepair::init() {
    folder_ = std::make_unique<TempProgramFolder>(true);
    QVERIFY(folder_->isValid());
}

void TestGroupKindRepair::thresholds_data() {
    QTest::addColumn<int>("live");
    QTest::addColumn<int>("vod");
    QTest::addColumn<int>("radio");
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QVariant>("after");

    const QVariant none(QStringLiteral("<null>")); // a kind that is null
    const QVariant vod(QStringLiteral("VOD"));
    const QVariant live(QStringLiteral("Live"));
    const QVariant mixed(QStringLiteral("Live/VOD"));
    const QVariant radio(QStringLiteral("Radio"));
    // The smaller count against the strict threshold of 10, on both sides.
    QTest::newRow("30 live, 9 vod") << 30 << 9 << 0 << vod << live;
    QTest::newRow("30 live, 10 vod") << 30 << 10 << 0 << vod << vod;
    QTest::newRow("30 live, 11 vod") << 30 << 11 << 0 << vod << mixed;
    QTest::newRow("9 live, 30 vod") << 9 << 30 << 0 << live << vod;
    QTest::newRow("10 live, 30 vod") << 10 << 30 << 0 << live << live;
    QTest::newRow("11 live, 30 vod") << 11 << 30 << 0 << live << mixed;
    // Equal counts decide nothing, however large.
    QTest::newRow("5 live, 5 vod") << 5 << 5 << 0 << radio << radio;
    QTest::newRow("40 live, 40 vod") << 40 << 40 << 0 << live << live;
    // With no channels at all, a null kind stays null rather than turning into an empty string.
    QTest::newRow("0 and 0, kind empty") << 0 << 0 << 0 << none << none;
    // Radio channels are not counted.
    QTest::newRow("only radio") << 0 << 0 << 25 << live << live;
    // 1 live against 50 radio: radio is left out of the counts, so the single live channel decides
    // and Radio becomes Live.
    QTest::newRow("radio outweighs") << 1 << 0 << 50 << radio << live;
    // A single vod against no live is enough to give a null kind VOD.
    QTest::newRow("one vod") << 0 << 1 << 0 << none << vod;
    // A kind already right stays (and is not counted as changed).
    QTest::newRow("already live") << 3 << 0 << 0 << live << live;
    // 20 live against 2 vod: 2 is under 10, so the majority wins and Live/VOD goes back to Live.
    QTest::newRow("mixed back to live") << 20 << 2 << 0 << mixed << live;
}

void TestGroupKindRepair::thresholds() {
    QFETCH(int, live);
    QFETCH(int, vod);
    QFETCH(int, radio);
    QFETCH(QVariant, before);
    QFETCH(QVariant, after);

    const QSqlDatabase db = Funkcije::Main_Database();
    // A before value of "<null>" means the group row is inserted with a real null kind.
    const bool nullKind = before == QVariant(QStringLiteral("<null>"));
    QVERIFY(addGroup(db, QStringLiteral("G"), nullKind ? QVariant() : before, 1));
    QVERIFY(addChannels(db, QStringLiteral("G"), QStringLiteral("Live"), live));
    QVERIFY(addChannels(db, QStringLiteral("G"), QStringLiteral("VOD"), vod));
    QVERIFY(addChannels(db, QStringLiteral("G"), QStringLiteral("Radio"), radio));

    // The rule and the statement agree.
    const QString expected = store::kindFromCounts(live, vod);
    // An empty result from kindFromCounts means the stored kind is kept, so the expected value is
    // then before itself; otherwise the rule's kind must equal the row's expected after.
    QCOMPARE(expected.isEmpty() ? before : QVariant(expected), after);

    const store::GroupKindRepairResult result = store::Popravi_Group_Type(db);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(kindOf(db, QStringLiteral("G")), after);
    // Only rows whose stored kind actually differs are counted, so a row that is already right
    // gives 0.
    QCOMPARE(result.groupsChanged, before == after ? 0 : 1);
}

void TestGroupKindRepair::wholePlaylistInOneRun() {
    const QSqlDatabase db = Funkcije::Main_Database();
    QVERIFY(addGroup(db, QStringLiteral("Sport"), QStringLiteral("VOD"), 1));
    QVERIFY(addGroup(db, QStringLiteral("Films"), QStringLiteral("Live"), 2));
    QVERIFY(addGroup(db, QStringLiteral("Empty"), QVariant(), 3));
    QVERIFY(addGroup(db, QStringLiteral("Mixed"), QStringLiteral("Live"), 4));
    // Sport gets 12 live and Films 7 vod. Mixed gets 15 live and 12 vod, both above 10. Empty gets
    // no channels at all.
    QVERIFY(addChannels(db, QStringLiteral("Sport"), QStringLiteral("Live"), 12));
    QVERIFY(addChannels(db, QStringLiteral("Films"), QStringLiteral("VOD"), 7));
    QVERIFY(addChannels(db, QStringLiteral("Mixed"), QStringLiteral("Live"), 15));
    QVERIFY(addChannels(db, QStringLiteral("Mixed"), QStringLiteral("VOD"), 12));
    // Channels of a group without a group row change nothing.
    QVERIFY(addChannels(db, QStringLiteral("Orphans"), QStringLiteral("VOD"), 3));
    const QVariant channelsBefore =
        store::scalar(db, QStringLiteral("SELECT COUNT(*) FROM Playlist"));

    const store::GroupKindRepairResult result = store::Popravi_Group_Type(db);
    QVERIFY2(result.ok, qPrintable(result.error));
    // Three rows change: Sport turns Live, Films turns VOD and Mixed turns Live/VOD. Empty has no
    // channels and keeps its null kind.
    QCOMPARE(result.groupsChanged, 3);
    QCOMPARE(kindOf(db, QStringLiteral("Sport")), QVariant(QStringLiteral("Live")));
    QCOMPARE(kindOf(db, QStringLiteral("Films")), QVariant(QStringLiteral("VOD")));
    QCOMPARE(kindOf(db, QStringLiteral("Empty")), QVariant(QStringLiteral("<null>")));
    QCOMPARE(kindOf(db, QStringLiteral("Mixed")), QVariant(QStringLiteral("Live/VOD")));
    // Only group kinds change: the channels, their kinds and the numbers stay.
    QCOMPARE(store::scalar(db, QStringLiteral("SELECT COUNT(*) FROM Playlist")), channelsBefore);
    // Joining broj in rowid order to "1,2,3,4" shows every number unchanged and no group row added
    // or lost.
    QCOMPARE(store::scalar(db, QStringLiteral("SELECT group_concat(broj) FROM "
                                              "(SELECT broj FROM Grupa ORDER BY rowid)")),
             QVariant(QStringLiteral("1,2,3,4")));

    // A second run finds nothing left to change.
    const store::GroupKindRepairResult again = store::Popravi_Group_Type(db);
    QVERIFY(again.ok);
    // The first run left every kind as the rule gives it, so nothing is counted.
    QCOMPARE(again.groupsChanged, 0);
}

void TestGroupKindRepair::namesAndKindsMatchInAnyCase() {
    const QSqlDatabase db = Funkcije::Main_Database();
    // Two group rows of one name (a group that the reader split by kind) take one kind;
    // channel group names and kinds count in any letter case, beyond ASCII too.
    QVERIFY(addGroup(db, QStringLiteral("Čешки Kanali"), QStringLiteral("Live"), 1));
    QVERIFY(addGroup(db, QStringLiteral("ČЕШКИ KANALI"), QStringLiteral("VOD"), 2));
    QVERIFY(addChannels(db, QStringLiteral("čешки kanali"), QStringLiteral("vod"), 6));
    QVERIFY(addChannels(db, QStringLiteral("Čешки Kanali"), QStringLiteral("LIVE"), 2));

    const store::GroupKindRepairResult result = store::Popravi_Group_Type(db);
    QVERIFY2(result.ok, qPrintable(result.error));
    QSqlQuery query = store::select(db, QStringLiteral("SELECT type FROM Grupa ORDER BY rowid"));
    QStringList kinds;
    while (query.next())
        kinds << query.value(0).toString();
    // The channels add up to 6 vod and 2 live, and 2 is under 10, so both rows take VOD. Only the
    // first row, which was Live, counts as changed.
    QCOMPARE(kinds, (QStringList{QStringLiteral("VOD"), QStringLiteral("VOD")}));
    QCOMPARE(result.groupsChanged, 1);

    // A kind differing only in letter case is rewritten in its proper spelling.
    QVERIFY(store::execute(db, QStringLiteral("UPDATE Grupa SET type = 'vod'")));
    const store::GroupKindRepairResult spelled = store::Popravi_Group_Type(db);
    QVERIFY(spelled.ok);
    // Both rows now hold 'vod', which equals VOD only when case is ignored, and each is rewritten,
    // so the count is 2.
    QCOMPARE(spelled.groupsChanged, 2);
    QCOMPARE(kindOf(db, QStringLiteral("Čешки Kanali")), QVariant(QStringLiteral("VOD")));
}

void TestGroupKindRepair::onlyKnownTables_data() {
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("groups");
    QTest::newRow("channel table on no list") << "Playlist_extra"
                                              << "Grupa";
    QTest::newRow("group table on no list") << "Playlist"
                                            << "Grupa_extra";
    QTest::newRow("both on no list") << "Playlist_extra"
                                     << "Grupa_extra";
    // A name carrying a second statement is expected to be rejected like any other unlisted name,
    // with Grupa left intact.
    QTest::newRow("name that is bad SQL") << "Playlist; DROP TABLE Grupa"
                                          << "Grupa";
}

void TestGroupKindRepair::onlyKnownTables() {
    QFETCH(QString, channels);
    QFETCH(QString, groups);
    // Every pair of tables here holds a group whose kind a repair would change: 30 VOD
    // channels under a group row of kind Live.
    const QSqlDatabase db = Funkcije::Main_Database();
    QVERIFY(addGroup(db, QStringLiteral("News"), QStringLiteral("Live"), 1));
    QVERIFY(addChannels(db, QStringLiteral("News"), QStringLiteral("VOD"), 30));
    // Copies of Playlist and Grupa under other names give the unlisted pairs real tables holding
    // the same fixture, so a refusal cannot come from a table that is missing.
    QVERIFY(testing_support::makeUnlistedTable(db, QStringLiteral("Playlist"),
                                               QStringLiteral("Playlist_extra")));
    QVERIFY(testing_support::makeUnlistedTable(db, QStringLiteral("Grupa"),
                                               QStringLiteral("Grupa_extra")));
    const QStringList tables{QStringLiteral("Playlist"), QStringLiteral("Grupa"),
                             QStringLiteral("Playlist_extra"), QStringLiteral("Grupa_extra")};
    // The dumps of all four tables, taken before and after, show that the refused run wrote to
    // none of them.
    const QStringList before = testing_support::tableDumps(db, tables);

    // The second argument names the channel and group tables to use. With no argument, as in the
    // last call, Playlist and Grupa are repaired.
    const store::GroupKindRepairResult result = store::Popravi_Group_Type(db, {channels, groups});
    QVERIFY(!result.ok);
    QCOMPARE(result.error, QStringLiteral("unknown table"));
    QCOMPARE(testing_support::tableDumps(db, tables), before);

    // The listed tables are repaired: the fixture is one a missing check would spoil.
    QVERIFY(store::Popravi_Group_Type(db).ok);
    // 30 VOD against no live: the smaller count is 0, so VOD wins over the row's Live.
    QCOMPARE(kindOf(db, QStringLiteral("News")), QVariant(QStringLiteral("VOD")));
}

QTEST_GUILESS_MAIN(TestGroupKindRepair)
#include "test_group_kind_repair.moc"
