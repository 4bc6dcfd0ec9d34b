// The group list every window opens with is read once and then reused: after any command that
// changes the groups (made by this connection, by a tool on a connection of its own, inside a
// transaction that is rolled back, or by changing the tables themselves) the list a window
// reads is the list the table holds, never the one read before. Edits that leave every
// group's kind, number and name alone (ticks, recounts, one-channel moves) keep the list
// without reading the table again, and one changed group is put in its place the same way.
#include "editing/beside_the_event_loop.h"
#include "editing/moves.h"
#include "editing/one_record.h"
#include "editing/rename/group_names.h"
#include "editing/session.h"
#include "store/backup_slots.h"
#include "store/database.h"
#include "store/group_list_cache.h"
#include "store/group_list_order.h"
#include "store/load_snapshot.h"
#include "store/ordered_rowids.h"
#include "store/playlist_queries.h"
#include "store/raw_handle.h"
#include "store/sql.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using namespace playlist_fixture;
using testing_support::TempProgramFolder;

namespace {

// Every helper in this file uses the program's main connection.
QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// A failed QVERIFY2 here returns from this helper only. That is why the test functions check
// QTest::currentTestFailed after each step.
void run(const QString& sql) {
    QSqlQuery query(db());
    QVERIFY2(query.exec(sql), qPrintable(sql));
}

// The group lists as the windows get them: names for the boxes, rowids for the grids, and the
// number-ordered lists of the move and copy menus and the EPG windows.
struct Listed {
    // Group names in the list order the windows use, paired index by index with ids.
    QStringList names;
    // Rowids of the groups, in the same order as names.
    std::vector<qint64> ids;
    // Every group name in number order, including Null names.
    QStringList byNumber;
    // Only the groups that have a name, in number order.
    QStringList namedByNumber;
};

// Reads through the store's own list functions, which may hand back a list they kept from an
// earlier reading. This is the reading under test.
Listed listedForWindows() {
    Listed listed;
    listed.names = store::groupNames(db());
    store::RowSelection all{store::tables::live().groups, {}, {}, QString(store::kGroupListOrder)};
    store::readOrderedRowids(db(), all, -1, listed.ids);
    listed.byNumber = store::groupNamesByNumberOnly(db());
    listed.namedByNumber = store::namedGroupsByNumber(db());
    return listed;
}

// On a failed query the result is a one-entry list naming the statement, so a comparison shows the
// failure instead of matching another empty list.
QStringList namesInTable(const QString& sql) {
    QStringList names;
    QSqlQuery query(db());
    if (!query.exec(sql))
        return {QStringLiteral("failed: ") + sql};
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// The reference reading: the group list order read afresh through the raw handle, plus plain SQL
// for the number orders, with ties broken by rowid.
Listed listedInTable() {
    Listed listed;
    store::readInGroupListOrderAfresh(store::rawHandle(db()),
                                      store::RowSelection{store::tables::live().groups, {}, {}, {}},
                                      listed.ids, &listed.names);
    listed.byNumber = namesInTable(QStringLiteral("SELECT grupa FROM Grupa ORDER BY broj, rowid"));
    listed.namedByNumber = namesInTable(
        QStringLiteral("SELECT grupa FROM Grupa WHERE grupa IS NOT NULL ORDER BY broj, rowid"));
    return listed;
}

// One string holds all four lists, so a single QCOMPARE shows every difference. names.value gives
// empty text where names is shorter than ids, so a length mismatch shows up instead of reading
// past the end.
QString shown(const Listed& listed) {
    QStringList out;
    for (size_t i = 0; i < listed.ids.size(); ++i)
        out << QString::number(listed.ids[i]) + QLatin1Char(':') + listed.names.value(qsizetype(i));
    return out.join(QLatin1Char(' ')) + QStringLiteral(" | by number: ") +
           listed.byNumber.join(QLatin1Char(',')) + QStringLiteral(" | named: ") +
           listed.namedByNumber.join(QLatin1Char(','));
}

// Groups added out of their number order (rowid order is not number order), a Live and a VOD
// row of one name, and names with Turkish İ, ß and Cyrillic letters.
void fillPlaylist() {
    // Numbers are added as 3, 1, 2, 4, 5, 6, so rowid order differs from number order. "sport"
    // appears twice, once Live and once VOD.
    addGroup(db(), QStringLiteral("sport"), 3);
    addGroup(db(), QStringLiteral("news"), 1);
    addGroup(db(), QStringLiteral("İstanbul films"), 2, QStringLiteral("VOD"));
    addGroup(db(), QStringLiteral("sport"), 4, QStringLiteral("VOD"));
    addGroup(db(), QStringLiteral("straße"), 5);
    addGroup(db(), QStringLiteral("первый канал"), 6);
    addChannel(db(), QStringLiteral("s1"), QStringLiteral("sport"), 4);
    addChannel(db(), QStringLiteral("n1"), QStringLiteral("news"), 1);
    addChannel(db(), QStringLiteral("n2"), QStringLiteral("news"), 2);
    addChannel(db(), QStringLiteral("i1"), QStringLiteral("İstanbul films"), 3, false,
               QStringLiteral("VOD"));
    addChannel(db(), QStringLiteral("b1"), QStringLiteral("straße"), 5);
    addChannel(db(), QStringLiteral("p1"), QStringLiteral("первый канал"), 6);
    // Recounting after the channels are in keeps the groups' counts matching their channels before
    // any list is read.
    recountGroups(db());
}

// Like run, this returns only from the helper on failure, and the caller checks currentTestFailed.
void ok(const editing::Result& result) {
    QVERIFY2(result.ok, qPrintable(result.error));
}

using Step = std::function<void()>;

} // namespace

class TestGroupListReuse : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listIsNeverStaleAfterAChangeOfGroups_data();
    void listIsNeverStaleAfterAChangeOfGroups();
    void unchangedStoreGivesTheKeptList();
    void editsOfSingleRowsReadNoWholeList_data();
    void editsOfSingleRowsReadNoWholeList();

private:
    std::unique_ptr<TempProgramFolder> folder_;
};

void TestGroupListReuse::init() {
    folder_ = std::make_unique<TempProgramFolder>();
    QVERIFY(folder_->isValid());
    fillPlaylist();
}

void TestGroupListReuse::cleanup() {
    folder_.reset();
}

void TestGroupListReuse::listIsNeverStaleAfterAChangeOfGroups_data() {
    // Steps that need the store set up in some way before the first reading go here. Most rows
    // need none.
    QTest::addColumn<Step>("prepare"); // before the list is first read
    QTest::addColumn<Step>("change");
    QTest::addColumn<bool>("changesTheList");

    const Step nothing = [] {};
    QTest::newRow("add a group") << nothing << Step([] {
        ok(editing::addGroup(db(), QStringLiteral("novo"), QStringLiteral("Live")));
    }) << true;
    QTest::newRow("rename a group") << nothing << Step([] {
        ok(editing::renameGroup(db(), QStringLiteral("news"), QStringLiteral("vijesti")));
    }) << true;
    QTest::newRow("rename a group, letter case only") << nothing << Step([] {
        ok(editing::renameGroup(db(), QStringLiteral("straße"), QStringLiteral("STRASSE")));
    }) << true;
    QTest::newRow("delete a group") << nothing << Step([] {
        ok(editing::Session(db()).deleteGroups({groupRowid(db(), QStringLiteral("straße"))}));
    }) << true;
    QTest::newRow("sort the groups by name")
        << nothing << Step([] { ok(editing::rename::GroupNameTools(db()).sortByName()); }) << true;
    QTest::newRow("move a group up") << nothing << Step([] {
        ok(editing::Pozicija_Nova_Gore_Grupa(db(),
                                             groupRowid(db(), QStringLiteral("первый канал"))));
    }) << true;
    QTest::newRow("move the last channel out of its group, which goes") << nothing << Step([] {
        ok(editing::Session(db()).moveChannelsToGroup(
            {channelRowid(db(), QStringLiteral("b1"))}, QStringLiteral("news"),
            editing::Session::Landing::ByNumber, editing::Session::EmptiedGroup::Remove));
    }) << true;
    QTest::newRow("capitalise on a connection of its own") << nothing << Step([] {
        ok(editing::runBesideTheEventLoop(Funkcije::Database_Path(), [](const QSqlDatabase& own) {
            return editing::rename::GroupNameTools(own).capitalise();
        }));
    }) << true;
    // The braces end the query and the connection handle before closeConnection runs, so the
    // connection is no longer in use when it is removed.
    QTest::newRow("a group renamed by another connection") << nothing << Step([] {
        {
            const QSqlDatabase other =
                store::openConnection(Funkcije::Database_Path(), QStringLiteral("other"));
            QSqlQuery query(other);
            QVERIFY(query.exec(QStringLiteral(
                "UPDATE Grupa SET grupa = 'renamed elsewhere' WHERE grupa = 'news'")));
        }
        store::closeConnection(QStringLiteral("other"));
    }) << true;
    QTest::newRow("restore the load snapshot") << Step([] {
        QVERIFY(store::Backup(db()));
        ok(editing::addGroup(db(), QStringLiteral("later"), QStringLiteral("Live")));
    }) << Step([] { ok(editing::Session(db()).restoreLoadSnapshot()); })
                                               << true;
    QTest::newRow("restore a backup slot") << Step([] {
        QVERIFY(
            store::backups::save(db(), 1, QStringLiteral("kept"), QDateTime::currentDateTime()));
        ok(editing::renameGroup(db(), QStringLiteral("news"), QStringLiteral("vijesti")));
    }) << Step([] {
        QCOMPARE(store::backups::restore(db(), 1), store::backups::RestoreResult::Restored);
    }) << true;
    QTest::newRow("merge a second playlist") << Step([] {
        addGroups(db(), QStringLiteral("news:1 extra:2:VOD"), store::tables::second());
        addChannels(db(), QStringLiteral("m1:news:1 m2:extra:2"), store::tables::second());
    }) << Step([] { ok(editing::Session(db()).mergeFrom(store::tables::second())); })
                                             << true;
    // The list is read inside the transaction while the group exists, then rolled back. The table
    // ends as it began, and the windows' list must not keep the name read inside the transaction.
    QTest::newRow("a group added and read inside a transaction that is rolled back")
        << nothing << Step([] {
               run(QStringLiteral("BEGIN"));
               run(QStringLiteral("INSERT INTO Grupa (izberi, grupa, type, count, broj) "
                                  "VALUES (0, 'gone again', 'Live', 0, 0)"));
               QVERIFY(store::groupNames(db()).contains(QStringLiteral("gone again")));
               run(QStringLiteral("ROLLBACK"));
           })
        << false;
    // With a unique index on broj, inserting "news" with number 5 makes REPLACE delete "straße",
    // which had that number. No DELETE statement is involved.
    QTest::newRow("a group pushed out by a REPLACE on another unique column") << Step([] {
        run(QStringLiteral("CREATE UNIQUE INDEX one_per_number ON Grupa(broj)"));
    }) << Step([] {
        run(QStringLiteral("INSERT OR REPLACE INTO Grupa (izberi, grupa, type, count, broj) "
                           "VALUES (0, 'news', 'Live', 2, 5)"));
    }) << true;
    // The rows come back with their old rowids and "!" added to each name, so only the names
    // differ.
    QTest::newRow("the group table emptied at once and filled again") << nothing << Step([] {
        run(QStringLiteral("CREATE TEMP TABLE kept AS SELECT rowid AS r, * FROM Grupa"));
        run(QStringLiteral("DELETE FROM Grupa"));
        run(QStringLiteral("INSERT INTO Grupa (rowid, izberi, grupa, type, count, broj) "
                           "SELECT r, izberi, grupa || '!', type, count, broj FROM kept"));
        run(QStringLiteral("DROP TABLE kept"));
    }) << true;
    QTest::newRow("the group table swapped for another by renaming") << Step([] {
        run(QStringLiteral("CREATE TABLE Grupa_other AS SELECT * FROM Grupa"));
        run(QStringLiteral("UPDATE Grupa_other SET grupa = grupa || ' (other)'"));
    }) << Step([] {
        run(QStringLiteral("ALTER TABLE Grupa RENAME TO Grupa_old"));
        run(QStringLiteral("ALTER TABLE Grupa_other RENAME TO Grupa"));
    }) << true;
    // The preparing step reopens the main connection, so the first reading is made by a connection
    // that has written nothing. The change is then made while that connection is closed.
    QTest::newRow("the store changed while the program's connection was closed") << Step([] {
        // The list is then read by a connection that has written nothing yet.
        store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
        Funkcije::Open_Database();
    }) << Step([] {
        const QString path = Funkcije::Database_Path();
        store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
        {
            const QSqlDatabase other = store::openConnection(path, QStringLiteral("other"));
            QSqlQuery query(other);
            QVERIFY(query.exec(QStringLiteral(
                "UPDATE Grupa SET grupa = 'renamed elsewhere' WHERE grupa = 'news'")));
        }
        store::closeConnection(QStringLiteral("other"));
        Funkcije::Open_Database();
    }) << true;
}

void TestGroupListReuse::listIsNeverStaleAfterAChangeOfGroups() {
    QFETCH(Step, prepare);
    QFETCH(Step, change);
    QFETCH(bool, changesTheList);

    // If preparing failed, the rest would only repeat the same failure.
    prepare();
    if (QTest::currentTestFailed())
        return;
    const Listed before = listedForWindows();
    // The first reading must already match the table, or a later match would prove nothing.
    QCOMPARE(shown(before), shown(listedInTable()));
    QVERIFY(!before.names.isEmpty());

    change();
    if (QTest::currentTestFailed())
        return;
    const Listed after = listedInTable();
    // Compares the table's lists before and after, to confirm that the change did, or did not,
    // alter them as the row expects.
    QCOMPARE(shown(after) != shown(before), changesTheList);
    // Whatever happened, the windows must now get exactly what the table holds.
    QCOMPARE(shown(listedForWindows()), shown(after));
}

void TestGroupListReuse::unchangedStoreGivesTheKeptList() {
    // A second window opened while nothing changed gets the very names the first one got,
    // not a new reading and copy of them.
    const QStringList first = store::groupNames(db());
    const QStringList second = store::groupNames(db());
    QCOMPARE(second, first);
    QVERIFY(second.constData() == first.constData());
}

// Each row says whether the shown lists differ afterwards. None of the edits may make the store
// read the whole group list again.
void TestGroupListReuse::editsOfSingleRowsReadNoWholeList_data() {
    QTest::addColumn<Step>("edit");
    QTest::addColumn<bool>("changesTheList");

    QTest::newRow("tick a channel")
        << Step([] { run(QStringLiteral("UPDATE Playlist SET izberi = 1 WHERE name = 'n1'")); })
        << false;
    QTest::newRow("tick a group") << Step([] {
        run(QStringLiteral("UPDATE Grupa SET izberi = 1 WHERE grupa = 'sport'"));
    }) << false;
    QTest::newRow("move one channel to another group") << Step([] {
        ok(editing::Session(db()).moveChannelsToGroup({channelRowid(db(), QStringLiteral("n1"))},
                                                      QStringLiteral("straße")));
    }) << false;
    QTest::newRow("copy one channel to another group") << Step([] {
        ok(editing::Session(db()).copyChannelsToGroup({channelRowid(db(), QStringLiteral("n1"))},
                                                      QStringLiteral("первый канал")));
    }) << false;
    QTest::newRow("recount every group") << Step([] { recountGroups(db()); }) << false;
    QTest::newRow("a group's count written by hand")
        << Step([] { run(QStringLiteral("UPDATE Grupa SET count = 99 WHERE grupa = 'news'")); })
        << false;
    QTest::newRow("a group given a later number")
        << Step([] { run(QStringLiteral("UPDATE Grupa SET broj = 9 WHERE grupa = 'news'")); })
        << true;
    QTest::newRow("two groups swap numbers") << Step([] {
        run(QStringLiteral("UPDATE Grupa SET broj = CASE broj WHEN 1 THEN 6 ELSE 1 END "
                           "WHERE broj IN (1, 6)"));
    }) << true;
    QTest::newRow("every group renamed and numbered backwards at once") << Step([] {
        run(QStringLiteral("UPDATE Grupa SET grupa = grupa || ' ~', broj = 10 - broj"));
    }) << true;
    QTest::newRow("a dozen groups added at once") << Step([] {
        run(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k "
                           "WHERE i < 12) INSERT INTO Grupa (izberi, grupa, type, count, broj) "
                           "SELECT 0, 'added ' || i, CASE i % 2 WHEN 0 THEN 'Live' ELSE 'VOD' "
                           "END, 0, 20 - i FROM k"));
    }) << true;
    // Writing the kind in other letters leaves the shown lists unchanged, while a different kind
    // changes them.
    QTest::newRow("a kind written in other letters")
        << Step([] { run(QStringLiteral("UPDATE Grupa SET type = 'LIVE' WHERE grupa = 'news'")); })
        << false;
    QTest::newRow("a group's kind changed")
        << Step([] { run(QStringLiteral("UPDATE Grupa SET type = 'VOD' WHERE grupa = 'news'")); })
        << true;
    QTest::newRow("rename a group") << Step([] {
        ok(editing::renameGroup(db(), QStringLiteral("news"), QStringLiteral("İSTANBUL haberler")));
    }) << true;
    QTest::newRow("add a group") << Step([] {
        ok(editing::addGroup(db(), QStringLiteral("\u00dfport \ufeffnew"), QStringLiteral("VOD")));
    }) << true;
    QTest::newRow("add a group of a new kind") << Step([] {
        ok(editing::addGroup(db(), QStringLiteral("radio"), QStringLiteral("Audio")));
    }) << true;
    QTest::newRow("delete a group") << Step([] {
        ok(editing::Session(db()).deleteGroups({groupRowid(db(), QStringLiteral("straße"))}));
    }) << true;
    QTest::newRow("move a group up") << Step([] {
        ok(editing::Pozicija_Nova_Gore_Grupa(db(),
                                             groupRowid(db(), QStringLiteral("первый канал"))));
    }) << true;
    QTest::newRow("a group's name taken away")
        << Step([] { run(QStringLiteral("UPDATE Grupa SET grupa = NULL WHERE grupa = 'straße'")); })
        << true;
}

void TestGroupListReuse::editsOfSingleRowsReadNoWholeList() {
    QFETCH(Step, edit);
    QFETCH(bool, changesTheList);

    const Listed before = listedForWindows();
    // A counter of readings of the whole group list, taken after the first reading. It must not
    // move during the edit.
    const qint64 reads = store::wholeGroupListReads();
    edit();
    if (QTest::currentTestFailed())
        return;
    const Listed after = listedForWindows();
    // The list after the edit must match the table, whether it was kept or mended in place.
    QCOMPARE(shown(after), shown(listedInTable()));
    QCOMPARE(shown(after) != shown(before), changesTheList);
    QCOMPARE(store::wholeGroupListReads(), reads);
    // A list nothing changed in stays shared: no window's list is made again for nothing.
    if (after.names == before.names)
        QVERIFY(after.names.constData() == before.names.constData());
    if (after.byNumber == before.byNumber)
        QVERIFY(after.byNumber.constData() == before.byNumber.constData());
    if (after.namedByNumber == before.namedByNumber)
        QVERIFY(after.namedByNumber.constData() == before.namedByNumber.constData());
}

// Unlike the name-tools test, this one runs with a full application object.
QTEST_MAIN(TestGroupListReuse)
#include "test_group_list_reuse.moc"
