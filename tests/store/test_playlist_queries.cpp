// The read-only questions the windows ask of a table pair: the group list, the channel
// count, a group's parental code and whether a backup slot holds a playlist.
#include "store/database.h"
#include "store/playlist_queries.h"
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include <QTest>
#include <memory>

using testing_support::mustExecute;

// Each test gets a fresh temporary program folder from init, so the rows one test inserts are
// never seen by the next; every check reads back only what that test wrote.
class TestPlaylistQueries : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void groupNamesByKindThenNumber();
    void parentalCode_data();
    void parentalCode();
    void aLeadingByteOrderMarkMakesAnotherGroup();
    void slotsHoldingAPlaylist();
    void unknownPairsReadNothing();

private:
    // Every insert and every store query in these tests goes through this one connection, so the
    // rows a test writes are the rows the store functions read.
    QSqlDatabase db() const { return Funkcije::Main_Database(); }
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

void TestPlaylistQueries::init() {
    folder_ = std::make_unique<testing_support::TempProgramFolder>();
    QVERIFY(folder_->isValid());
}

void TestPlaylistQueries::cleanup() {
    // Releasing the folder after each test is what lets the next init start from empty tables.
    folder_.reset();
}

void TestPlaylistQueries::groupNamesByKindThenNumber() {
    // The same four group rows go into the groups table of both pairs, and both must list them in
    // the same order. The order shows the kind decides before the number: 'N' has a Null kind and
    // number 9 yet comes first. Within 'Live', 'L1' (number 2) comes before 'L3' (number 3)
    // although 'L3' was inserted first. 'VOD' comes last.
    for (const store::TablePair& pair : {store::tables::live(), store::tables::second()}) {
        QVERIFY(mustExecute(
            db(), QStringLiteral("INSERT INTO %1 (grupa, type, broj) VALUES ('V2', 'VOD', "
                                 "1), ('L3', 'Live', 3), ('N', NULL, 9), ('L1', "
                                 "'Live', 2)")
                      .arg(pair.groups)));
        QCOMPARE(store::groupNames(db(), pair), QStringList({"N", "L1", "L3", "V2"}));
    }
    // Without a pair, channelCount counts these two Playlist rows. The second pair's channel table
    // got no rows, so it reads 0.
    QVERIFY(
        mustExecute(db(), "INSERT INTO Playlist (grupa, name) VALUES ('L1', 'a'), ('L1', 'b')"));
    QCOMPARE(store::channelCount(db()), qint64(2));
    QCOMPARE(store::channelCount(db(), store::tables::second()), qint64(0));
}

// Each row lists the codes of the group's channels. Codes that are empty, zero in any spelling
// ("0", "00") or non-numeric ("abc") count as no code. Otherwise the first code in table order
// wins and keeps its text as stored: "0042" stays "0042" and is not read as 42.
void TestPlaylistQueries::parentalCode_data() {
    QTest::addColumn<QStringList>("codes"); // the group's channels' codes, in table order
    QTest::addColumn<QString>("expected");  // "-" for none
    QTest::newRow("none") << QStringList{"", "", ""} << "-";
    QTest::newRow("zero is no code") << QStringList{"0", "00", "1234"} << "1234";
    QTest::newRow("the first that carries one") << QStringList{"", "0042", "7"} << "0042";
    QTest::newRow("text is no code") << QStringList{"abc", "", ""} << "-";
}

// All rows go into group "Kids". The "Other" row with code 9999 is never the answer, so the lookup
// is limited to the asked group.
void TestPlaylistQueries::parentalCode() {
    QFETCH(QStringList, codes);
    QFETCH(QString, expected);
    for (const QString& code : codes)
        QVERIFY(mustExecute(db(),
                            "INSERT INTO Playlist (grupa, name, parent_code) VALUES (?, ?, ?)",
                            {"Kids", "k", code}));
    QVERIFY(mustExecute(db(), "INSERT INTO Playlist (grupa, name, parent_code) VALUES (?, ?, ?)",
                        {"Other", "o", "9999"}));
    // The group is asked for as "kids", so the match ignores case. When no code is found the
    // optional is empty and shows as "-".
    const std::optional<QString> code = store::groupParentalCode(db(), "kids");
    QCOMPARE(code.value_or("-"), expected);
}

// "\uFEFFKids" is another group than "Kids": each question about it is answered by its own
// rows.
void TestPlaylistQueries::aLeadingByteOrderMarkMakesAnotherGroup() {
    QVERIFY(mustExecute(db(), "INSERT INTO Grupa (grupa, type, broj) VALUES ('Kids', 'Live', 1), "
                              "(char(65279) || 'Kids', 'VOD', 2)"));
    QVERIFY(mustExecute(db(),
                        "INSERT INTO Playlist (grupa, name, parent_code, izberi) VALUES "
                        "('Kids', 'k1', '1111', 1), (char(65279) || 'Kids', 'm1', '2222', 0), "
                        "(char(65279) || 'Kids', 'm2', '0', 1), "
                        "(char(65279) || 'kids', 'm3', '0', 1)"));
    // Asked in upper case with the mark, the answers come only from the marked rows. The code is
    // 2222 from m1, because m2 and m3 carry '0'. The kind is 'VOD' from the marked group row. The
    // ticked count is 2: m2, plus m3, which is written 'kids' and still matches. k1 is ticked too,
    // but it is in the unmarked group and is not counted.
    const QString marked = QStringLiteral(u"\uFEFFKIDS");
    QCOMPARE(store::groupParentalCode(db(), marked).value_or("-"), QString("2222"));
    QCOMPARE(store::firstGroupKind(db(), marked).value_or("-"), QString("VOD"));
    QCOMPARE(store::tickedChannelCount(db(), marked), qint64(2));
    // The group lists carry the name whole.
    QCOMPARE(store::groupNamesByNumberOnly(db()),
             (QStringList{"Kids", QStringLiteral(u"\uFEFFKids")}));
}

void TestPlaylistQueries::slotsHoldingAPlaylist() {
    // A row in Playlist alone does not make any slot hold a playlist.
    QVERIFY(!store::anySlotHoldsAPlaylist(db()));
    QVERIFY(mustExecute(db(), "INSERT INTO Playlist (grupa, name) VALUES ('G', 'live only')"));
    QVERIFY(!store::anySlotHoldsAPlaylist(db()));
    // Either table of any slot is enough.
    QVERIFY(mustExecute(db(), QStringLiteral("INSERT INTO %1 (grupa) VALUES ('G')")
                                  .arg(store::tables::slot(store::tables::kSlotCount).groups)));
    QVERIFY(store::anySlotHoldsAPlaylist(db()));
    // Clearing that groups table leaves slot 1's channel table as the only reason for the last
    // check to pass.
    QVERIFY(mustExecute(db(), QStringLiteral("DELETE FROM %1")
                                  .arg(store::tables::slot(store::tables::kSlotCount).groups)));
    QVERIFY(mustExecute(db(), QStringLiteral("INSERT INTO %1 (grupa, name) VALUES ('G', 'c')")
                                  .arg(store::tables::slot(1).channels)));
    QVERIFY(store::anySlotHoldsAPlaylist(db()));
}

// Grupa and Playlist hold a matching group and code. Even so, a pair made of tables the store does
// not list reads no groups, zero channels and no code.
void TestPlaylistQueries::unknownPairsReadNothing() {
    QVERIFY(mustExecute(db(), "INSERT INTO Grupa (grupa, broj) VALUES ('G', 1)"));
    QVERIFY(mustExecute(db(), "INSERT INTO Playlist (grupa, parent_code) VALUES ('G', '12')"));
    QVERIFY(testing_support::makeUnlistedTable(db(), "Grupa", "Grupa_copy"));
    QVERIFY(testing_support::makeUnlistedTable(db(), "Playlist", "Playlist_copy"));
    const store::TablePair unlisted{"Playlist_copy", "Grupa_copy"};
    QVERIFY(store::groupNames(db(), unlisted).isEmpty());
    QCOMPARE(store::channelCount(db(), unlisted), qint64(0));
    QVERIFY(!store::groupParentalCode(db(), "G", unlisted));
}

QTEST_GUILESS_MAIN(TestPlaylistQueries)
#include "test_playlist_queries.moc"
