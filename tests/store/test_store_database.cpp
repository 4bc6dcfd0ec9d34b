/*
 * Tests the main store data.mdb and the logo store logo.mdb. It checks the tables and their column
 * order, comparison, LIKE and ordering of texts that ignore letter case across scripts and agree
 * with the indexes, group counts, and transactions. It also covers the rules for opening a store:
 * never create one, bring an older one up to the shipped schema, seed a missing load snapshot, and
 * refuse a newer store or misplaced columns without touching the file. The rest covers Restore
 * from seeded snapshots, compaction (including files other processes hold and leftovers of a
 * crash) and the quick check of data pages. Each test makes its own TempProgramFolder.
 */
#include "store/compaction.h"
#include "store/database.h"
#include "store/group_counts.h"
#include "store/import_observer.h"
#include "store/integrity_check.h"
#include "store/load_snapshot.h"
#include "store/m3u_load.h"
#include "store/program_folder.h"
#include "store/schema_upgrade.h"
#include "store/shipped_schema.h"
#include "store/sql.h"
#include "store/table_names.h"
#include "store/transaction.h"
#include "store/unicode_collation.h"
#include "support/damaged_store.h"
#include "support/file_bytes.h"
#include "support/folder_holder.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using testing_support::TempProgramFolder;

namespace {

QStringList columnsOf(const QSqlDatabase& db, const QString& table) {
    QStringList names;
    QSqlQuery query(db);
    query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (query.next())
        names << query.value(1).toString();
    return names;
}

using testing_support::fileBytes;

// Thousands of channels, most of them deleted again: pages a compaction gives back.
bool addFreePages(const QSqlDatabase& db) {
    // Inserts 6000 channels, each with a 300-character link (SQLite's printf repeats the character
    // for %.300c), then deletes those numbered above 3000. About half the pages end up free while
    // 3000 channels stay. The && stops at the first failing statement.
    return store::execute(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 6000) INSERT INTO Playlist (grupa, name, link, broj) "
                              "SELECT 'G', 'Channel ' || i, printf('%.300c', 'x'), i FROM n") &&
           store::execute(db, "DELETE FROM Playlist WHERE broj > 3000");
}

// Every channel's name in order, as one text: equal texts mean equal channels.
QString channelDigest(const QSqlDatabase& db) {
    // Gives the count, a colon, then the names joined by commas in rowid order, e.g. "2:One,Two".
    // A reordered copy gives a different text.
    return store::scalar(db, "SELECT count(*) || ':' || group_concat(name, ',') FROM "
                             "(SELECT name FROM Playlist ORDER BY rowid)")
        .toString();
}

} // namespace

class TestStoreDatabase : public QObject {
    Q_OBJECT

private slots:
    void schemaHasEveryTableInColumnOrder_data();
    void schemaHasEveryTableInColumnOrder();
    void caseRulesCoverEveryScript_data();
    void caseRulesCoverEveryScript();
    void likeMatcher_data();
    void likeMatcher();
    void orderingFoldsNonAsciiLetters();
    void indexFindsEveryNameItOrders();
    void groupCountsByNameWhateverTheKind();
    void transactionRollsBackUnlessCommitted();
    void openDatabaseNeverCreatesAFile();
    void olderStoreGetsTheAddedTablesAndKeepsItsRows();
    void missingLoadSnapshotStartsAsTheLivePlaylist();
    void newerStoreIsRefusedAndLeftAsItWas();
    void restoreAfterTheSnapshotChannelsWereAddedKeepsThePlaylist();
    void restoreFromSeededSnapshotGroupsCountsEveryGroup_data();
    void restoreFromSeededSnapshotGroupsCountsEveryGroup();
    void misplacedColumnIsRefusedAndLeftAsItWas_data();
    void misplacedColumnIsRefusedAndLeftAsItWas();
    void shippedSchemaIsTheBuiltStore();
    void compactionShrinksAndReplaces();
    void compactionLeavesFileIntactOnFailure();
    void compactionLeavesAFileAnotherProcessHolds();
    void quickCheckFindsDamagedPages();
    void compactionClearsWhatACrashLeft_data();
    void compactionClearsWhatACrashLeft();
    void fileExists();
};

// Every channel table shares kChannelColumns and every group table shares kGroupColumns. EPG
// exists in both stores, with different columns.
void TestStoreDatabase::schemaHasEveryTableInColumnOrder_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");
    const QString channel = QString::fromLatin1(store::tables::kChannelColumns);
    const QString group = QString::fromLatin1(store::tables::kGroupColumns);
    for (const QString& t : store::tables::channelTables())
        QTest::newRow(qPrintable(t)) << "data.mdb" << t << channel;
    for (const QString& t : store::tables::groupTables())
        QTest::newRow(qPrintable(t)) << "data.mdb" << t << group;
    QTest::newRow("Izbrana_Playlista") << "data.mdb"
                                       << "Izbrana_Playlista"
                                       << "Ime";
    QTest::newRow("SS_Epg") << "data.mdb"
                            << "SS_Epg"
                            << "ssepgurl";
    QTest::newRow("SS_Epg_backup") << "data.mdb"
                                   << "SS_Epg_backup"
                                   << "ssepgurl";
    QTest::newRow("EPG archive") << "data.mdb"
                                 << "EPG"
                                 << "izberi,Grupa,Name,TVGname,tvgid,broj";
    for (const char* t : {"Logo_Orginal", "Logo_User", "Logo_User_backup"})
        QTest::newRow(t) << "logo.mdb" << t << "izberi,Grupa,TVGname,Logo";
    for (const char* t : {"Logo_Grupa", "Logo_Grupa_backup"})
        QTest::newRow(t) << "logo.mdb" << t << "izberi,Grupa";
    QTest::newRow("shipped EPG") << "logo.mdb"
                                 << "EPG"
                                 << "Grupa,Name,TVGname,tvgid";
}

// The logo store is read only after Open_Logo_Database has run. The main store is reached
// directly.
void TestStoreDatabase::schemaHasEveryTableInColumnOrder() {
    QFETCH(QString, database);
    QFETCH(QString, table);
    QFETCH(QString, columns);
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    Funkcije::Open_Logo_Database();
    const QSqlDatabase db =
        database == "data.mdb" ? Funkcije::Main_Database() : Funkcije::Logo_Database();
    QCOMPARE(columnsOf(db, table).join(','), columns);
}

// Texts count as equal only when they differ by letter case alone. A shared start followed by
// other letters, a differing accent, or a prefix must not match. The rows cover Latin with carons,
// Cyrillic and Greek, including an accented capital.
void TestStoreDatabase::caseRulesCoverEveryScript_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("equal");
    QTest::newRow("ascii") << "Sport"
                           << "SPORT" << true;
    QTest::newRow("czech") << "češka"
                           << "ČEŠKA" << true;
    QTest::newRow("slovene") << "Šport Žalec"
                             << "šPORT žALEC" << true;
    QTest::newRow("cyrillic") << "Новости"
                              << "НОВОСТИ" << true;
    QTest::newRow("greek") << "Ειδήσεις"
                           << "ΕΙΔΉΣΕΙΣ" << true;
    QTest::newRow("shared start, case differs after") << "Новости спорт"
                                                      << "Новости СПОРТ" << true;
    QTest::newRow("shared start, letters differ after") << "Новости 1"
                                                        << "Новости 2" << false;
    QTest::newRow("different letters") << "Česka"
                                       << "ČEŠKA" << false;
    QTest::newRow("prefix only") << "News"
                                 << "News HD" << false;
}

// Each text is compared three ways: with =, with LIKE and no wildcard, and with = forced through
// the Grupa_grupa index. All three must give the same count.
void TestStoreDatabase::caseRulesCoverEveryScript() {
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    QFETCH(bool, equal);
    TempProgramFolder folder;
    const QSqlDatabase db = Funkcije::Main_Database();
    QVERIFY(store::execute(db, "INSERT INTO Grupa (grupa, broj) VALUES (?, 1)", {stored}));
    QCOMPARE(store::scalar(db, "SELECT COUNT(*) FROM Grupa WHERE grupa = ?", {asked}).toInt(),
             equal ? 1 : 0);
    QCOMPARE(store::scalar(db, "SELECT COUNT(*) FROM Grupa WHERE grupa LIKE ?", {asked}).toInt(),
             equal ? 1 : 0);
    // The index on the column must agree with a scan.
    QCOMPARE(store::scalar(db, "SELECT COUNT(*) FROM Grupa INDEXED BY Grupa_grupa WHERE grupa = ?",
                           {asked})
                 .toInt(),
             equal ? 1 : 0);
}

// % matches any run, _ matches exactly one character, and a backslash makes the next character
// literal. Matching ignores case across scripts.
void TestStoreDatabase::likeMatcher_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::newRow("prefix") << "ČE%"
                            << "češka tv" << true;
    QTest::newRow("suffix") << "%HD"
                            << "Sport hd" << true;
    QTest::newRow("inside") << "%ška%"
                            << "ČEŠKA TV" << true;
    QTest::newRow("one char") << "T_"
                              << "tv" << true;
    QTest::newRow("one char too few") << "T_V"
                                      << "tv" << false;
    // The pattern must end on b, so the matcher cannot stop at the first b and has to try later
    // ones.
    QTest::newRow("backtracking") << "%a%b"
                                  << "aXbXaXb" << true;
    QTest::newRow("no match") << "%xyz%"
                              << "abc" << false;
    QTest::newRow("escaped percent") << "100\\%"
                                     << "100%" << true;
    QTest::newRow("escaped percent literal") << "100\\%"
                                             << "1000" << false;
    QTest::newRow("empty pattern") << ""
                                   << "" << true;
}

// The second check holds for every row: whatever the text, the pattern escapeLike makes from it
// must match that text, % and _ included.
void TestStoreDatabase::likeMatcher() {
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QCOMPARE(store::likeMatches(pattern, text, QLatin1Char('\\')), matches);
    QCOMPARE(store::likeMatches(store::escapeLike(text), text, QLatin1Char('\\')), true);
}

// Ordering folds case and accents. Č and č2 follow b, a text sorts before a longer one with the
// same folded start (A before a1), Cyrillic comes after Latin, and жА, Жб, Жв sort by their folded
// second letter.
void TestStoreDatabase::orderingFoldsNonAsciiLetters() {
    TempProgramFolder folder;
    const QSqlDatabase db = Funkcije::Main_Database();
    for (const QString& name :
         {QStringLiteral("b"), QStringLiteral("Č"), QStringLiteral("A"), QStringLiteral("č2"),
          QStringLiteral("a1"), QStringLiteral("Жб"), QStringLiteral("жА"), QStringLiteral("Жв")})
        QVERIFY(store::execute(db, "INSERT INTO Grupa (grupa) VALUES (?)", {name}));
    QStringList order;
    QSqlQuery query = store::select(db, "SELECT grupa FROM Grupa ORDER BY grupa");
    while (query.next())
        order << query.value(0).toString();
    QCOMPARE(order, QStringList({"A", "a1", "b", "Č", "č2", "жА", "Жб", "Жв"}));
}

// An index only finds rows when its order is consistent (a < b < c never gives c < a),
// including texts with a byte-order mark inside and long shared starts.
void TestStoreDatabase::indexFindsEveryNameItOrders() {
    TempProgramFolder folder;
    const QSqlDatabase db = Funkcije::Main_Database();
    const QStringList names = {QString::fromUtf8("0\xEF\xBB\xBF"),
                               QString::fromUtf8("0x\xC4\x8D\xEF\xBB\xBF"),
                               QString::fromUtf8("\xEF\xBB\xBF"
                                                 "0\xC4\x8C"),
                               QStringLiteral("Новости спорт 1"),
                               QStringLiteral("НОВОСТИ СПОРТ 2"),
                               QStringLiteral("новости спорт"),
                               QStringLiteral("Sport Extra HD 1"),
                               QStringLiteral("SPORT EXTRA HD 10")};
    for (const QString& name : names)
        QVERIFY(store::execute(db, "INSERT INTO Grupa (grupa) VALUES (?)", {name}));
    QStringList order;
    // The rows are read through the index in its own order, and each neighbour pair must be in
    // order by compareIgnoringCase.
    QSqlQuery query = store::select(db, "SELECT grupa FROM Grupa INDEXED BY Grupa_grupa "
                                        "WHERE grupa IS NOT NULL ORDER BY grupa");
    while (query.next())
        order << query.value(0).toString();
    // The index must return every inserted name, none lost and none doubled.
    QCOMPARE(order.size(), names.size());
    for (qsizetype i = 1; i < order.size(); ++i)
        QVERIFY2(store::compareIgnoringCase(order[i - 1], order[i]) <= 0,
                 qPrintable(order[i - 1] + " / " + order[i]));
    // Each name must also be found by equality through the index. A name placed out of order in
    // the index would give 0 here.
    for (const QString& name : names)
        QCOMPARE(store::scalar(db,
                               "SELECT COUNT(*) FROM Grupa INDEXED BY Grupa_grupa "
                               "WHERE grupa = ?",
                               {name})
                     .toInt(),
                 1);
}

// Zapisi_Stevilo_Grupa counts the channels whose group matches a row's name whatever the letter
// case, and whatever the row's type. Both 'Mixed' rows, Live and VOD, get all 7 channels, and
// 'ŠPORT' counts for 'Šport'. 'Emptied' has no channels, yet the test expects its count 5 to stay.
void TestStoreDatabase::groupCountsByNameWhateverTheKind() {
    TempProgramFolder folder;
    const QSqlDatabase db = Funkcije::Main_Database();
    QVERIFY(store::execute(db, "INSERT INTO Grupa (grupa, type, broj) VALUES "
                               "('Mixed', 'Live', 1), ('MIXED', 'VOD', 2), ('Emptied', 'Live', 3), "
                               "('Šport', 'Live', 4)"));
    QVERIFY(store::execute(db, "UPDATE Grupa SET count = 5 WHERE grupa = 'Emptied'"));
    // Odd i gives 'mixed' and even i gives 'Mixed': 7 channels under two spellings.
    for (int i = 0; i < 7; ++i)
        QVERIFY(store::execute(db, "INSERT INTO Playlist (grupa, broj) VALUES (?, ?)",
                               {i % 2 ? "mixed" : "Mixed", i}));
    QVERIFY(store::execute(db, "INSERT INTO Playlist (grupa, broj) VALUES ('ŠPORT', 9)"));
    QVERIFY(store::Zapisi_Stevilo_Grupa(db));
    QSqlQuery query = store::select(db, "SELECT count FROM Grupa ORDER BY broj");
    QList<int> counts;
    while (query.next())
        counts << query.value(0).toInt();
    QCOMPARE(counts, QList<int>({7, 7, 5, 1}));
}

// Leaving the scope without commit undoes the insert; a commit keeps it.
void TestStoreDatabase::transactionRollsBackUnlessCommitted() {
    TempProgramFolder folder;
    const QSqlDatabase db = Funkcije::Main_Database();
    {
        store::Transaction transaction(db);
        QVERIFY(transaction.active());
        QVERIFY(store::execute(db, "INSERT INTO Grupa (grupa) VALUES ('gone')"));
    }
    QCOMPARE(store::scalar(db, "SELECT COUNT(*) FROM Grupa").toInt(), 0);
    {
        store::Transaction transaction(db);
        QVERIFY(store::execute(db, "INSERT INTO Grupa (grupa) VALUES ('kept')"));
        QVERIFY(transaction.commit());
    }
    QCOMPARE(store::scalar(db, "SELECT COUNT(*) FROM Grupa").toInt(), 1);
}

// A missing data.mdb throws DatabaseError and is not created. A 4096-byte file of x's, which is no
// SQLite file, throws too.
void TestStoreDatabase::openDatabaseNeverCreatesAFile() {
    TempProgramFolder folder(false);
    QVERIFY(QFile::remove(folder.file("data.mdb")));
    QVERIFY_THROWS_EXCEPTION(store::DatabaseError, Funkcije::Open_Database());
    QVERIFY(!QFile::exists(folder.file("data.mdb")));

    QFile garbage(folder.file("data.mdb"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    QVERIFY_THROWS_EXCEPTION(store::DatabaseError, Funkcije::Open_Database());
}

// A data.mdb made before tables, a column and an index were added: opening it adds them,
// keeps every row the user had, starts the missing load snapshot of the guide address as a
// copy of the live one, stamps the store with the shipped version; opening it again
// changes nothing.
void TestStoreDatabase::olderStoreGetsTheAddedTablesAndKeepsItsRows() {
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    {
        const QSqlDatabase db = Funkcije::Main_Database();
        QVERIFY(store::execute(db, "INSERT INTO Playlist (grupa, name, broj) VALUES (?, ?, 1)",
                               {QString::fromUtf8("Spor İstanbul"), "Sport TV 1"}));
        // Copies the one channel into slot table Playlist_backup3 before its ime column is
        // dropped.
        QVERIFY(store::execute(db, "INSERT INTO Playlist_backup3 SELECT * FROM Playlist"));
        QVERIFY(store::execute(db, "INSERT INTO SS_Epg (ssepgurl) VALUES ('http://epg/g.xml')"));
        QVERIFY(store::execute(db, "DROP TABLE SS_Epg_backup"));
        QVERIFY(store::execute(db, "DROP TABLE EPG"));
        QVERIFY(store::execute(db, "DROP INDEX Grupa_broj"));
        QVERIFY(store::execute(db, "ALTER TABLE Playlist_backup3 DROP COLUMN ime"));
        // user_version 0 puts the store below the shipped version, so opening it must bring it up
        // to date.
        QVERIFY(store::execute(db, "PRAGMA user_version = 0"));
    }
    const QString before = channelDigest(Funkcije::Main_Database());
    const int shipped = store::shippedMainSchema().version;
    QVERIFY(shipped > 0);
    // The first round brings the store up to date. The second must find nothing to change and pass
    // the same checks.
    for (int round = 0; round < 2; ++round) {
        Funkcije::Open_Database();
        const QSqlDatabase db = Funkcije::Main_Database();
        QCOMPARE(columnsOf(db, "SS_Epg_backup").join(','), QStringLiteral("ssepgurl"));
        QCOMPARE(store::scalar(db, "SELECT group_concat(ssepgurl) FROM SS_Epg_backup").toString(),
                 QStringLiteral("http://epg/g.xml"));
        QCOMPARE(columnsOf(db, "EPG").join(','),
                 QStringLiteral("izberi,Grupa,Name,TVGname,tvgid,broj"));
        // ime comes back at the end, so the slot table's columns match Playlist again.
        QCOMPARE(columnsOf(db, "Playlist_backup3"), columnsOf(db, "Playlist"));
        QVERIFY(
            store::scalar(db, "SELECT 1 FROM sqlite_master WHERE name = 'Grupa_broj'").isValid());
        QVERIFY(
            store::scalar(db, "SELECT 1 FROM sqlite_master WHERE name = 'EPG_Grupa'").isValid());
        QCOMPARE(store::scalar(db, "PRAGMA user_version").toInt(), shipped);
        QCOMPARE(channelDigest(db), before);
        QCOMPARE(store::scalar(db, "SELECT COUNT(*) FROM Playlist_backup3").toInt(), 1);
        // The re-added column is Null in the row that was kept.
        QVERIFY(store::scalar(db, "SELECT ime FROM Playlist_backup3").isNull());
        QCOMPARE(store::scalar(db, "SELECT ssepgurl FROM SS_Epg").toString(),
                 QStringLiteral("http://epg/g.xml"));
        // The changed store must still pass SQLite's quick check.
        QVERIFY(store::scalar(db, "PRAGMA quick_check").toString() == QStringLiteral("ok"));
    }
}

// A load snapshot a store lacked starts as a copy of the live playlist, both of its tables
// together; one of the two alone is not made from the other's moment.
void TestStoreDatabase::missingLoadSnapshotStartsAsTheLivePlaylist() {
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    {
        const QSqlDatabase db = Funkcije::Main_Database();
        QVERIFY(store::execute(db, "INSERT INTO Grupa (grupa, broj) VALUES ('News', 1)"));
        QVERIFY(store::execute(db, "INSERT INTO Playlist (grupa, name, broj) VALUES "
                                   "('News', 'One', 1), ('News', 'Two', 2)"));
        // Drops both tables of the load snapshot, and Grupa_backup2 as well.
        QVERIFY(store::execute(db, "DROP TABLE Playlist_backup"));
        QVERIFY(store::execute(db, "DROP TABLE Grupa_backup"));
        QVERIFY(store::execute(db, "DROP TABLE Grupa_backup2"));
    }
    Funkcije::Open_Database();
    const QSqlDatabase db = Funkcije::Main_Database();
    // Both halves of the snapshot come back as copies of the live channels and groups.
    QCOMPARE(store::scalar(db, "SELECT group_concat(name) FROM Playlist_backup").toString(),
             QStringLiteral("One,Two"));
    QCOMPARE(store::scalar(db, "SELECT group_concat(grupa) FROM Grupa_backup").toString(),
             QStringLiteral("News"));
    // Grupa_backup2 comes back empty, though Grupa holds a row.
    QCOMPARE(store::scalar(db, "SELECT COUNT(*) FROM Grupa_backup2").toInt(), 0);
}

// A store a newer editor wrote is refused, whether or not it could be written, and left
// byte for byte as it was; the connection is not kept.
void TestStoreDatabase::newerStoreIsRefusedAndLeftAsItWas() {
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    // One above the shipped version.
    const int newer = store::shippedMainSchema().version + 1;
    QVERIFY(store::execute(Funkcije::Main_Database(),
                           QStringLiteral("PRAGMA user_version = %1").arg(newer)));
    // Dropping a table that opening would add shows the refusal happens before any change: the
    // bytes compared below must not differ.
    QVERIFY(store::execute(Funkcije::Main_Database(), "DROP TABLE SS_Epg_backup"));
    // Closed so the bytes read next are the final ones, and so Open_Database has to open the file
    // anew.
    store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
    const QString data = folder.file(QStringLiteral("data.mdb"));
    const QByteArray before = fileBytes(data);
    try {
        Funkcije::Open_Database();
        QFAIL("a newer store was opened");
    } catch (const store::NewerStoreError& refused) {
        // The error names the refused file.
        QCOMPARE(refused.file, data);
    }
    QCOMPARE(fileBytes(data), before);
    QVERIFY(!QSqlDatabase::contains(QString::fromLatin1(Funkcije::kMainConnection)));
}

// A store that lost the channel half of its load snapshot gets it back as a copy of the
// live channels whenever it is added, beside the group half it kept: "Restore original
// playlist" then keeps the playlist, edited as it is, instead of leaving its groups without
// a channel.
void TestStoreDatabase::restoreAfterTheSnapshotChannelsWereAddedKeepsThePlaylist() {
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    {
        const QSqlDatabase db = Funkcije::Main_Database();
        // Loaded: a Live and a VOD group row of one name, long and non-ASCII names.
        const QString longName = QString(300, QChar(0x00DF)) + QStringLiteral(" Новости");
        QVERIFY(store::execute(db,
                               "INSERT INTO Grupa (grupa, type, broj) VALUES "
                               "('News', 'Live', 1), ('News', 'VOD', 2), ('İzmir', 'Live', 3)"));
        QVERIFY(store::execute(db,
                               "INSERT INTO Playlist (grupa, name, link, type, broj) VALUES "
                               "('News', 'One', 'http://s/1', 'Live', 1), "
                               "('News', 'Film', 'http://s/f.mkv', 'VOD', 2), "
                               "('İzmir', ?, 'http://s/3', 'Live', 3), "
                               "('İzmir', 'Four', 'http://s/4', 'Live', 4)",
                               {longName}));
        QVERIFY(store::Zapisi_Stevilo_Grupa(db));
        // Backup takes the load snapshot of this state. The edits below come after it.
        QVERIFY(store::Backup(db));
        // Edited since: a group moved first, a channel deleted, one added with a number
        // before others (rowid order is not number order), one renamed.
        QVERIFY(store::execute(db, "UPDATE Grupa SET broj = broj + 1"));
        QVERIFY(store::execute(db, "UPDATE Grupa SET broj = 1 WHERE grupa = 'İzmir'"));
        QVERIFY(store::execute(db, "DELETE FROM Playlist WHERE name = 'Four'"));
        QVERIFY(store::execute(db, "INSERT INTO Playlist (grupa, name, link, type, broj) "
                                   "VALUES ('News', 'Zwei', 'http://s/2', 'Live', 0)"));
        QVERIFY(store::execute(db, "UPDATE Playlist SET name = 'Uno' WHERE name = 'One'"));
        QVERIFY(store::Zapisi_Stevilo_Grupa(db));
        // Only the channel half of the snapshot is lost. Grupa_backup still holds the loaded
        // groups.
        QVERIFY(store::execute(db, "DROP TABLE Playlist_backup"));
    }
    const QString before = channelDigest(Funkcije::Main_Database());
    Funkcije::Open_Database();
    // On open, the channel half is reseeded from the edited channels, so Restore gives the
    // channels of before, 4 of them: 'Four' deleted and 'Zwei' added.
    QCOMPARE(store::Restore(Funkcije::Main_Database()), store::RestoreResult::Restored);
    QCOMPARE(channelDigest(Funkcije::Main_Database()), before);
    QCOMPARE(store::scalar(Funkcije::Main_Database(), "SELECT COUNT(*) FROM Playlist").toInt(), 4);
    // The group half kept is the loaded one.
    QCOMPARE(store::scalar(Funkcije::Main_Database(),
                           "SELECT group_concat(grupa || ':' || broj) FROM "
                           "(SELECT grupa, broj FROM Grupa ORDER BY rowid)")
                 .toString(),
             QStringLiteral("News:1,News:2,İzmir:3"));
}

// A store that lost the group half of its load snapshot gets it back as a copy of the live
// groups, which may no longer describe the loaded channels: a group emptied since (its
// count 0) or deleted since. After another group is deleted, "Restore original playlist"
// brings back all 200 loaded channels, and every group counts the channels it holds; a
// group the copy lacks gets its row back after the others, so no channel is left without
// its group.
void TestStoreDatabase::restoreFromSeededSnapshotGroupsCountsEveryGroup_data() {
    QTest::addColumn<QString>("beforeTheTableWasAdded"); // what happened to "Sport 1"
    QTest::addColumn<QString>("restoredGroups");         // grupa:type:broj:count, table order
    // Sport 1's channels moved to Новости, but its row stays with count 0. Restored, it comes back
    // first with its 50 channels.
    QTest::newRow("emptied") << "emptied"
                             << "Sport 1:Live:1:50,Новости:Live:2:50,İzmir:Live:3:50,"
                                "Straße:Live:4:50";
    // Sport 1 is deleted with its channels and the others move up. Restored, its row is appended
    // last as number 4.
    QTest::newRow("deleted") << "deleted"
                             << "Новости:Live:1:50,İzmir:Live:2:50,Straße:Live:3:50,"
                                "Sport 1:Live:4:50";
}

void TestStoreDatabase::restoreFromSeededSnapshotGroupsCountsEveryGroup() {
    QFETCH(QString, beforeTheTableWasAdded);
    QFETCH(QString, restoredGroups);
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    const QStringList names{"Sport 1", "Новости", "İzmir", "Straße"};
    // An M3U file with 200 channels, 50 per group in the order of names, with CR LF line ends.
    QByteArray playlist = "#EXTM3U\r\n";
    for (int i = 0; i < 200; ++i)
        playlist += "#EXTINF:-1 group-title=\"" + names[i / 50].toUtf8() + "\",Kanal " +
                    QByteArray::number(i) + "\r\nhttp://s/" + QByteArray::number(i) + "\r\n";
    const QString path = folder.file(QStringLiteral("200.m3u"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(playlist), playlist.size());
    }
    {
        const QSqlDatabase db = Funkcije::Main_Database();
        m3u::ImportObserver quiet;
        // Loading fills the live tables and the load snapshot. After reopening, Playlist_backup
        // holds all 200 channels even in the deleted case, so that half was not taken from the
        // live channels.
        QCOMPARE(m3u::loadPlaylistFile(path, quiet).status, m3u::LoadStatus::Complete);
        if (beforeTheTableWasAdded == "emptied") {
            QVERIFY(store::execute(db, "UPDATE Playlist SET grupa = 'Новости' WHERE grupa = "
                                       "'Sport 1'"));
            QVERIFY(store::execute(db, "UPDATE Grupa SET count = 0 WHERE grupa = 'Sport 1'"));
            QVERIFY(store::Zapisi_Stevilo_Grupa(db));
        } else {
            QVERIFY(store::execute(db, "DELETE FROM Playlist WHERE grupa = 'Sport 1'"));
            QVERIFY(store::execute(db, "DELETE FROM Grupa WHERE grupa = 'Sport 1'"));
            QVERIFY(store::execute(db, "UPDATE Grupa SET broj = broj - 1"));
        }
        // Only the group half of the snapshot is lost, after the edits above.
        QVERIFY(store::execute(db, "DROP TABLE Grupa_backup"));
    }
    Funkcije::Open_Database();
    const QSqlDatabase db = Funkcije::Main_Database();
    // The channel half kept from the load still has all 200 channels.
    QCOMPARE(store::scalar(db, "SELECT COUNT(*) FROM Playlist_backup").toInt(), 200);
    // A group deleted as the command deletes it: its channels and its row.
    QVERIFY(store::execute(db, "DELETE FROM Playlist WHERE grupa = 'İzmir'"));
    QVERIFY(store::execute(db, "DELETE FROM Grupa WHERE grupa = 'İzmir'"));

    QCOMPARE(store::Restore(db), store::RestoreResult::Restored);
    QCOMPARE(store::scalar(db, "SELECT COUNT(*) FROM Playlist").toInt(), 200);
    QCOMPARE(store::scalar(db, "SELECT group_concat(grupa || ':' || type || ':' || broj || ':' || "
                               "count) FROM (SELECT * FROM Grupa ORDER BY rowid)")
                 .toString(),
             restoredGroups);
    // Every restored channel must name a group that has a row.
    QCOMPARE(store::scalar(db, "SELECT COUNT(*) FROM Playlist c WHERE NOT EXISTS (SELECT 1 FROM "
                               "Grupa g WHERE g.grupa = c.grupa)")
                 .toInt(),
             0);
    // The snapshot stays as it was seeded: restoring again gives the same.
    QCOMPARE(store::Restore(db), store::RestoreResult::Restored);
    QCOMPARE(store::scalar(db, "SELECT group_concat(grupa || ':' || type || ':' || broj || ':' || "
                               "count) FROM (SELECT * FROM Grupa ORDER BY rowid)")
                 .toString(),
             restoredGroups);
}

// A table that lacks a column before others, holds one out of its place or holds one the
// editor does not know would fail whole-row copies (Restore, a slot save) one command after
// another: such a store is refused by table and column and left byte for byte. A column
// missing at the end of a table is added, and every copy then works.
void TestStoreDatabase::misplacedColumnIsRefusedAndLeftAsItWas_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column"); // empty: the store opens
    QTest::newRow("channels without tvgid") << "ALTER TABLE Playlist DROP COLUMN tvgid"
                                            << "Playlist"
                                            << "tvgid";
    QTest::newRow("groups without count") << "ALTER TABLE Grupa DROP COLUMN count"
                                          << "Grupa"
                                          << "count";
    QTest::newRow("slot 3 without name") << "ALTER TABLE Playlist_backup4 DROP COLUMN name"
                                         << "Playlist_backup4"
                                         << "name";
    QTest::newRow("EPG archive without its tvg-name") << "ALTER TABLE EPG DROP COLUMN TVGname"
                                                      << "EPG"
                                                      << "TVGname";
    QTest::newRow("a column the editor does not know")
        << "ALTER TABLE Grupa_backup ADD COLUMN extra TEXT"
        << "Grupa_backup"
        << "extra";
    // ime is the last column of Playlist. No table or column is given for this row.
    QTest::newRow("channels without their last column")
        << "ALTER TABLE Playlist DROP COLUMN ime" << QString() << QString();
}

void TestStoreDatabase::misplacedColumnIsRefusedAndLeftAsItWas() {
    QFETCH(QString, change);
    QFETCH(QString, table);
    QFETCH(QString, column);
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    {
        const QSqlDatabase db = Funkcije::Main_Database();
        QVERIFY(store::execute(db, "INSERT INTO Grupa (grupa, broj) VALUES ('News', 1)"));
        QVERIFY(store::execute(db, "INSERT INTO Playlist (grupa, name, broj) VALUES "
                                   "('News', 'One', 1), ('News', 'Two', 2)"));
        // The change is applied to a store that holds one group and two channels.
        QVERIFY(store::execute(db, change));
    }
    // Closed so the bytes read next are final and opening starts from the file.
    store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
    const QString data = folder.file(QStringLiteral("data.mdb"));
    const QByteArray before = fileBytes(data);
    // After opening, Playlist has the full column list again, and Backup then Restore bring back
    // both channels in order.
    if (column.isEmpty()) {
        Funkcije::Open_Database();
        const QSqlDatabase db = Funkcije::Main_Database();
        QCOMPARE(columnsOf(db, "Playlist").join(','),
                 QString::fromLatin1(store::tables::kChannelColumns));
        QVERIFY(store::Backup(db));
        QCOMPARE(store::Restore(db), store::RestoreResult::Restored);
        QCOMPARE(channelDigest(db), QStringLiteral("2:One,Two"));
        return;
    }
    try {
        Funkcije::Open_Database();
        QFAIL("a store with a misplaced column was opened");
    } catch (const store::ColumnLayoutError& refused) {
        QCOMPARE(refused.file, data);
        QCOMPARE(refused.table, table);
        // The column name is compared after case folding, so only its letters must agree.
        QCOMPARE(refused.column.toCaseFolded(), column.toCaseFolded());
    }
    QCOMPARE(fileBytes(data), before);
    // The refused store's connection is not kept.
    QVERIFY(!QSqlDatabase::contains(QString::fromLatin1(Funkcije::kMainConnection)));
}

// The schema the program brings old stores up to is the one the build made the shipped
// store from, and every table of it can take a column added at its end.
void TestStoreDatabase::shippedSchemaIsTheBuiltStore() {
    // The test expects no error text from reading the shipped schema.
    const store::ShippedSchema& schema = store::shippedMainSchema();
    QCOMPARE(schema.error, QString());
    const QString pristine = QDir(TempProgramFolder::pristineFolder()).filePath("data.mdb");
    {
        // Opened under its own connection name. The QSqlDatabase copy goes out of scope at the end
        // of the block, before closeConnection removes the name.
        const QSqlDatabase db = store::openConnection(pristine, QStringLiteral("pristine"));
        QCOMPARE(store::scalar(db, "PRAGMA user_version").toInt(), schema.version);
        QStringList tables;
        // Each shipped table must list the stored columns in order and have one definition per
        // column.
        for (const store::ShippedTable& table : schema.tables) {
            tables << table.name;
            QCOMPARE(table.columns, columnsOf(db, table.name));
            QCOMPARE(table.columnDefinitions.size(), table.columns.size());
        }
        QStringList stored;
        QSqlQuery query(db);
        QVERIFY(query.exec("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
        while (query.next())
            stored << query.value(0).toString();
        // Taken together, the shipped tables must be the stored tables in rowid order, with none
        // extra and none missing.
        QCOMPARE(tables, stored);
    }
    store::closeConnection(QStringLiteral("pristine"));
}

void TestStoreDatabase::compactionShrinksAndReplaces() {
    TempProgramFolder folder;
    QSqlDatabase db = Funkcije::Main_Database();
    {
        // One transaction, so the 5000 inserts commit once.
        store::Transaction transaction(db);
        for (int i = 0; i < 5000; ++i)
            QVERIFY(store::execute(
                db, "INSERT INTO Playlist (grupa, name, link, broj) VALUES (?,?,?,?)",
                {"G", QString("Channel %1").arg(i), QString(200, 'x'), i}));
        QVERIFY(transaction.commit());
    }
    // Keeps 100 channels and leaves most pages free.
    QVERIFY(store::execute(db, "DELETE FROM Playlist WHERE broj >= 100"));
    const qint64 before = QFileInfo(folder.file("data.mdb")).size();
    // Compaction closes the main connection and leaves no data.mdb.temp behind. The file must end
    // up below half its size.
    QVERIFY(store::Compact_Database());
    QVERIFY(!Funkcije::Main_Database().isOpen());
    QVERIFY(QFileInfo(folder.file("data.mdb")).size() < before / 2);
    QVERIFY(!QFile::exists(folder.file("data.mdb.temp")));
    // Reopening shows the 100 channels survived the compaction.
    Funkcije::Open_Database();
    QCOMPARE(store::scalar(Funkcije::Main_Database(), "SELECT COUNT(*) FROM Playlist").toInt(),
             100);
}

void TestStoreDatabase::compactionLeavesFileIntactOnFailure() {
    TempProgramFolder folder;
    QVERIFY(store::execute(Funkcije::Main_Database(), "INSERT INTO Grupa (grupa) VALUES ('x')"));
    // The connection is closed before compaction starts.
    store::closeConnection(Funkcije::kMainConnection);

    // A stale temp file from an interrupted run is cleared, and compaction still works.
    QFile stale(folder.file("data.mdb.temp"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();
    // A stale data.mdb.temp file does not stop compaction, and it is gone afterwards.
    QVERIFY(store::Compact_Database());
    QVERIFY(!QFile::exists(folder.file("data.mdb.temp")));

    // A temp path that cannot be written: the original stays byte-identical.
    const QByteArray original = fileBytes(folder.file("data.mdb"));
    // A folder holding a file takes the temporary file's name, so compaction has to fail there and
    // the original must keep every byte.
    QVERIFY(QDir(folder.path()).mkdir("data.mdb.temp"));
    QFile::remove(folder.file("data.mdb.temp/x"));
    QVERIFY(QFile(folder.file("data.mdb.temp/keep")).open(QIODevice::WriteOnly));
    QVERIFY(!store::Compact_Database());
    QCOMPARE(fileBytes(folder.file("data.mdb")), original);
}

// Another process that has the file open (a second editor) would go on working on the
// replaced file, where it can no longer write: the file stays until it lets go.
void TestStoreDatabase::compactionLeavesAFileAnotherProcessHolds() {
    TempProgramFolder folder;
    const QSqlDatabase db = Funkcije::Main_Database();
    QVERIFY(store::execute(db, "INSERT INTO Grupa (grupa) VALUES ('x')"));
    QVERIFY(addFreePages(db));
    store::closeConnection(Funkcije::kMainConnection);
    const QByteArray original = fileBytes(folder.file("data.mdb"));

    // A second process holds the folder's store open. start answers "ready" once it does.
    testing_support::FolderHolder other;
    QCOMPARE(other.start(folder.path()), "ready");
    // While it is held, compaction refuses, and the file and the absence of a temporary file stay
    // as they were.
    QVERIFY(!store::Compact_Database());
    QCOMPARE(fileBytes(folder.file("data.mdb")), original);
    QVERIFY(!QFile::exists(folder.file("data.mdb.temp")));
    // Its changes still reach the file this process sees.
    QCOMPARE(other.send("write y"), "written");

    // Once the other process is done, compaction succeeds, shrinks the file, and keeps y, which
    // that process wrote, after x.
    other.finish();
    QVERIFY(store::Compact_Database());
    QVERIFY(QFileInfo(folder.file("data.mdb")).size() < original.size());
    Funkcije::Open_Database();
    QCOMPARE(store::scalar(Funkcije::Main_Database(),
                           "SELECT group_concat(grupa, ',') FROM (SELECT grupa FROM Grupa "
                           "ORDER BY rowid)")
                 .toString(),
             "x,y");
}

// A crash can leave a journal with nothing in it to roll back. It must not keep every
// later exit from compacting; a journal that does hold a half-done change is rolled back,
// never thrown away.
void TestStoreDatabase::compactionClearsWhatACrashLeft_data() {
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<bool>("crashMidChange");
    // Neither the empty journal nor the 16384 zero bytes hold anything to roll back.
    QTest::newRow("empty journal") << QByteArray() << false;
    QTest::newRow("journal with a zeroed header") << QByteArray(16384, '\0') << false;
    // The killed writer's journal holds the old pages of a change already in data.mdb.
    QTest::newRow("hot journal of a killed writer") << QByteArray() << true;
}

void TestStoreDatabase::compactionClearsWhatACrashLeft() {
    QFETCH(QByteArray, journal);
    QFETCH(bool, crashMidChange);
    TempProgramFolder folder;
    QSqlDatabase db = Funkcije::Main_Database();
    QVERIFY(addFreePages(db));
    const QString before = channelDigest(db);
    store::closeConnection(Funkcije::kMainConnection);
    const QString journalPath = folder.file("data.mdb-journal");
    if (crashMidChange) {
        const QByteArray unchanged = fileBytes(folder.file("data.mdb"));
        testing_support::FolderHolder writer;
        QCOMPARE(writer.start(folder.path()), "ready");
        // The helper answers "spilled" once part of its unfinished change is in the file. Killing
        // it then leaves the journal behind.
        QCOMPARE(writer.send("spill"), "spilled");
        writer.kill();
        QVERIFY(QFileInfo(journalPath).size() > 0);
        // The change reached the file itself: only the journal can undo it.
        QVERIFY(fileBytes(folder.file("data.mdb")) != unchanged);
    } else {
        QFile leftover(journalPath);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        QCOMPARE(leftover.write(journal), journal.size());
        leftover.close();
    }
    // Size before compaction. Free pages from addFreePages make it shrink in every case.
    const qint64 size = QFileInfo(folder.file("data.mdb")).size();

    // Compaction must succeed in each case and remove the journal. The file must be whole and hold
    // the channels of before, so a half-done change is rolled back, not kept.
    QVERIFY(store::Compact_Database());
    QVERIFY(!QFile::exists(journalPath));
    QVERIFY(QFileInfo(folder.file("data.mdb")).size() < size);
    Funkcije::Open_Database();
    db = Funkcije::Main_Database();
    QCOMPARE(store::scalar(db, "PRAGMA integrity_check").toString(), "ok");
    QCOMPARE(channelDigest(db), before);
}

// True for an existing file, false for a folder and for a missing file.
void TestStoreDatabase::fileExists() {
    TempProgramFolder folder(false);
    QVERIFY(Funkcije::File_Exists(folder.file("data.mdb")));
    QVERIFY(!Funkcije::File_Exists(folder.path()));
    QVERIFY(!Funkcije::File_Exists(folder.file("missing.mdb")));
}

// Opening reads only the schema, so a file with damaged data pages opens without a word;
// the quick check walks every page and names the fault.
void TestStoreDatabase::quickCheckFindsDamagedPages() {
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    const QString data = store::ProgramFolder::file(QStringLiteral("data.mdb"));
    // 20000 channels give many data pages for damageDataPages to hit.
    QVERIFY(testing_support::fillWithChannels(Funkcije::Main_Database(), 20000));
    // An empty text means no fault was found.
    QCOMPARE(store::quickCheckFault(data), QString());
    store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
    QVERIFY(testing_support::damageDataPages(data));
    Funkcije::Open_Database(); // the schema still reads
    const QString fault = store::quickCheckFault(data);
    QVERIFY(!fault.isEmpty());

    // The background check emits done with the file and the fault text, which must equal the
    // direct check's text. QTRY_COMPARE keeps the event loop running until the one signal arrives.
    store::BackgroundQuickCheck check;
    QSignalSpy done(&check, &store::BackgroundQuickCheck::done);
    check.start(data);
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(done.at(0).at(0).toString(), data);
    QCOMPARE(done.at(0).at(1).toString(), fault);

    // A file of x's that is no database is reported as a fault too.
    const QString notADatabase = QDir(folder.path()).filePath(QStringLiteral("text.mdb"));
    QFile text(notADatabase);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(8192, 'x'));
    text.close();
    QVERIFY(!store::quickCheckFault(notADatabase).isEmpty());
}

QTEST_GUILESS_MAIN(TestStoreDatabase)
#include "test_store_database.moc"
