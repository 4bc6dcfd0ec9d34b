// Merging the merge window's second playlist into the open one: group names, channel
// numbers, counts, and that a failure leaves both playlists as they were.
#include "editing/session.h"
#include "store/database.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace playlist_fixture;
using testing_support::TempProgramFolder;

namespace {

// The helpers and tests here all go through the connection from Funkcije::Main_Database. That way
// the rows the fixture adds and the rows the Session changes are read back by the same queries.
QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// "name:group:number[:kind] ..." (kind Live when left out).
void addKindedChannels(const QString& rows, const store::TablePair& tables) {
    // Tokens are split on single spaces and empty parts are skipped, so an empty string adds no
    // channel. Each token needs at least name, group and number. For example, "v1:News:2:VOD" adds
    // v1 to group News as number 2 of kind VOD, while "x1:News:2" gets kind Live.
    for (const QString& token : rows.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = token.split(u':');
        // A number field that is not numeric becomes 0 through toLongLong, not an error.
        addChannel(db(), parts[0], parts[1], parts[2].toLongLong(), false,
                   parts.size() > 3 ? parts[3] : QStringLiteral("Live"), tables);
    }
}

// Turns every result row into fields joined by ':' and joins the rows with ' ', the same shape as
// the expected strings in merge_data. The result of exec is not checked, so a query that fails or
// returns no rows yields an empty string.
QString joinedRows(const QString& sql) {
    QStringList out;
    QSqlQuery q(db());
    q.exec(sql);
    while (q.next()) {
        QStringList fields;
        // Stops at the first column the row does not have, so a three-column query gives
        // "name:group:number" and SELECT * gives at most its first four columns.
        for (int i = 0; i < 4 && q.value(i).isValid(); ++i)
            fields << q.value(i).toString();
        out << fields.join(u':');
    }
    return out.join(u' ');
}

// "group:kind:number:count ..." in number order.
QString groupRows(const QString& table = QStringLiteral("Grupa")) {
    // Ties in broj fall back to insertion order, so two groups holding the same number still give
    // a stable string. For example, "News:Live:1:2" is group News, kind Live, number 1, count 2.
    return joinedRows(
        QStringLiteral("SELECT grupa, type, broj, count FROM %1 ORDER BY broj, rowid").arg(table));
}

// "name:group:number ..." in number order.
QString channelRows() {
    // Ordered by number, then rowid, so channels that share a number keep the order they were
    // added in.
    return joinedRows(
        QStringLiteral("SELECT name, grupa, broj FROM Playlist ORDER BY broj, rowid"));
}

} // namespace

// Qt Test calls init before and cleanup after each test function and each data row, so every row
// starts from a fresh temporary folder with no rows left from the last one.
class TestMerge : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        // If the folder cannot be set up, init fails and the test function for that row is not
        // run.
        QVERIFY(folder_->isValid());
    }
    // Dropping the folder here ends the row's setup before the next init creates a new one.
    void cleanup() { folder_.reset(); }

    void merge_data();
    void merge();
    void leavesTheSecondPlaylistAndTheSnapshot();
    void failureLeavesBothPlaylists_data();
    void failureLeavesBothPlaylists();
    void refusesAnyOtherPair();

private:
    // Set only between init and cleanup.
    std::unique_ptr<TempProgramFolder> folder_;
};

// The open playlist's groups are "name:number" and the second playlist's groups are
// "name:number[:kind]". Trace of the first row: Movies is new and takes group 3, while News is
// taken and becomes News2 at 4. The second playlist's channels follow the open ones in group
// order, so m1 gets 4, x1 gets 5 and x2 gets 6, and News2 counts 2.
void TestMerge::merge_data() {
    QTest::addColumn<QString>("openGroups");
    QTest::addColumn<QString>("openChannels");
    QTest::addColumn<QString>("secondGroups");
    QTest::addColumn<QString>("secondChannels");
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QString>("channels");

    QTest::newRow("a taken name gets 2")
        << "News:1 Sport:2"
        << "n1:News:1 n2:News:2 s1:Sport:3"
        << "Movies:1 News:2"
        << "m1:Movies:1 x1:News:2 x2:News:3"
        << "News:Live:1:2 Sport:Live:2:1 Movies:Live:3:1 News2:Live:4:2"
        << "n1:News:1 n2:News:2 s1:Sport:3 m1:Movies:4 x1:News2:5 x2:News2:6";
    // "NEWS" matches "News" even though the case differs, so it is renamed. The new name keeps the
    // second playlist's own spelling: NEWS2.
    QTest::newRow("names compared without case") << "News:1"
                                                 << "n1:News:1"
                                                 << "NEWS:1"
                                                 << "x1:NEWS:1"
                                                 << "News:Live:1:1 NEWS2:Live:2:1"
                                                 << "n1:News:1 x1:NEWS2:2";
    // The open playlist already has News2, yet the renamed News still becomes News2 and not News3.
    // That leaves two News2 rows, at numbers 2 and 3, and x1 follows at channel 3.
    QTest::newRow("the name with 2 is not looked for again")
        << "News:1 News2:2"
        << "n1:News:1 p1:News2:2"
        << "News:1"
        << "x1:News:1"
        << "News:Live:1:1 News2:Live:2:2 News2:Live:3:2"
        << "n1:News:1 p1:News2:2 x1:News2:3";
    // With nothing open, the groups keep the second playlist's order from 1. Channels are
    // regrouped, so b2 (number 3 in the file) comes before a1.
    QTest::newRow("empty open playlist") << ""
                                         << ""
                                         << "B:1 A:2"
                                         << "b1:B:1 a1:A:2 b2:B:3"
                                         << "B:Live:1:2 A:Live:2:1"
                                         << "b1:B:1 b2:B:2 a1:A:3";
    // The Live and the VOD News are both taken, so both become News2. The two rows differ only in
    // kind.
    QTest::newRow("a taken name in two kinds") << "News:1"
                                               << "n1:News:1"
                                               << "News:1 News:2:VOD"
                                               << "x1:News:1 v1:News:2:VOD"
                                               << "News:Live:1:1 News2:Live:2:2 News2:VOD:3:2"
                                               << "n1:News:1 x1:News2:2 v1:News2:3";
    // Film is free for the Live group. The VOD Film then finds it taken by that same merge and
    // becomes Film2, so f2 moves after f3.
    QTest::newRow("a new name in two kinds") << "News:1"
                                             << "n1:News:1"
                                             << "Film:1 Film:2:VOD"
                                             << "f1:Film:1 f2:Film:2:VOD f3:Film:3"
                                             << "News:Live:1:1 Film:Live:2:2 Film2:VOD:3:1"
                                             << "n1:News:1 f1:Film:2 f3:Film:3 f2:Film2:4";
    // The suffix goes onto the whole name. The second playlist's own News2 collides with the
    // renamed News and becomes News22.
    QTest::newRow("a second group named like a renamed one")
        << "News:1"
        << "n1:News:1"
        << "News:1 News2:2"
        << "x1:News:1 y1:News2:2"
        << "News:Live:1:1 News2:Live:2:1 News22:Live:3:1"
        << "n1:News:1 x1:News2:2 y1:News22:3";
    // U+FFFE and U+FFFF are kept as the U+FFFD Qt's driver reads for them, on both sides: the
    // second playlist's "\uFFFFNews" is the open one's "\uFFFENews" and takes the next name,
    // and News without a mark is another group.
    QTest::newRow("names with U+FFFE and U+FFFF")
        << QStringLiteral(u"\uFFFENews:1 News:2") << QStringLiteral(u"n1:\uFFFENews:1 p1:News:2")
        << QStringLiteral(u"\uFFFFNews:1 \uFFFEFilm:2")
        << QStringLiteral(u"x1:\uFFFFNews:1 y1:\uFFFEFilm:2")
        << QStringLiteral(u"\uFFFDNews:Live:1:1 News:Live:2:1 \uFFFDNews2:Live:3:1 "
                          u"\uFFFDFilm:Live:4:1")
        << QStringLiteral(u"n1:\uFFFDNews:1 p1:News:2 x1:\uFFFDNews2:3 y1:\uFFFDFilm:4");
    // A text may start with U+FEFF (a byte-order mark inside a group title); it is part of
    // the name, so "\uFEFFNews" is not taken by "News", and a renamed one keeps it.
    QTest::newRow("a name starting with U+FEFF")
        << QStringLiteral(u"News:1 \uFEFFFilm:2") << QStringLiteral(u"n1:News:1 f1:\uFEFFFilm:2")
        << QStringLiteral(u"\uFEFFNews:1 \uFEFFFilm:2")
        << QStringLiteral(u"x1:\uFEFFNews:1 y1:\uFEFFFilm:2")
        << QStringLiteral(u"News:Live:1:1 \uFEFFFilm:Live:2:1 \uFEFFNews:Live:3:1 "
                          u"\uFEFFFilm2:Live:4:1")
        << QStringLiteral(u"n1:News:1 f1:\uFEFFFilm:2 x1:\uFEFFNews:3 y1:\uFEFFFilm2:4");
}

// Runs one merge_data row. The open playlist is filled, then the second one, then one merge is
// done through a Session on the open playlist.
void TestMerge::merge() {
    QFETCH(QString, openGroups);
    QFETCH(QString, openChannels);
    QFETCH(QString, secondGroups);
    QFETCH(QString, secondChannels);
    addGroups(db(), openGroups);
    addKindedChannels(openChannels, store::tables::live());
    // Groups of the second playlist are added one by one rather than with addGroups, so that a
    // third field can set the kind, which is Live when it is left out.
    for (const QString& token : secondGroups.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = token.split(u':');
        addGroup(db(), parts[0], parts[1].toLongLong(), parts.size() > 2 ? parts[2] : "Live", false,
                 store::tables::second());
    }
    addKindedChannels(secondChannels, store::tables::second());

    // result.error is printed when the merge fails, so the reason shows in the test log.
    const editing::Result result = editing::Session(db()).mergeFrom(store::tables::second());
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.groupsChanged);
    QTEST(groupRows(), "groups");
    QTEST(channelRows(), "channels");
    // The tests here take an empty string from invariantFault to mean that no fault was found.
    QCOMPARE(invariantFault(db()), QString());
}

void TestMerge::leavesTheSecondPlaylistAndTheSnapshot() {
    // The open playlist has two groups, A and B, so n is 2 for the side numbers checked below.
    addGroups(db(), "A:1 B:2");
    addChannels(db(), "a1:A:1 b1:B:2");
    // Playlist_backup and Grupa_backup get the open playlist's rows, so these tables are not empty
    // before the merge.
    QVERIFY(run(db(), "INSERT INTO Playlist_backup SELECT * FROM Playlist"));
    QVERIFY(run(db(), "INSERT INTO Grupa_backup SELECT * FROM Grupa"));
    addGroups(db(), "C:1 A:2", store::tables::second());
    addChannels(db(), "c1:C:1 a2:A:2", store::tables::second());
    const QString snapshot = dump(db(), store::tables::loadSnapshot());
    // Captured through joinedRows, so the comparison after the merge covers the first four columns
    // of each row.
    const QString secondChannels = joinedRows("SELECT * FROM Playlist_Second ORDER BY rowid");

    QVERIFY(editing::Session(db()).mergeFrom(store::tables::second()).ok);
    // The side groups keep the numbers the merge gave them: after the open playlist's n
    // groups, from n + 2.
    QCOMPARE(joinedRows("SELECT grupa, broj FROM Grupa_Second ORDER BY rowid"),
             QStringLiteral("C:4 A:5"));
    // The second playlist's channel rows must come out of the merge as they went in.
    QCOMPARE(joinedRows("SELECT * FROM Playlist_Second ORDER BY rowid"), secondChannels);
    QCOMPARE(dump(db(), store::tables::loadSnapshot()), snapshot);
    // C is new and takes 3, and A is taken, so it becomes A2 at 4.
    QCOMPARE(groupRows(), QStringLiteral("A:Live:1:1 B:Live:2:1 C:Live:3:1 A2:Live:4:1"));
}

// Each row is the timing and event clause of a trigger that aborts. The merge fails at that one
// kind of write: side group numbers, group inserts, channel inserts, the recount, or the
// renumbering of groups or of channels.
void TestMerge::failureLeavesBothPlaylists_data() {
    QTest::addColumn<QString>("trigger");
    QTest::newRow("side numbers") << "BEFORE UPDATE OF broj ON Grupa_Second";
    QTest::newRow("group rows") << "BEFORE INSERT ON Grupa";
    QTest::newRow("channels") << "BEFORE INSERT ON Playlist";
    QTest::newRow("recount") << "BEFORE UPDATE OF count ON Grupa";
    QTest::newRow("group numbers") << "BEFORE UPDATE OF broj ON Grupa";
    QTest::newRow("channel numbers") << "BEFORE UPDATE OF broj ON Playlist";
}

void TestMerge::failureLeavesBothPlaylists() {
    QFETCH(QString, trigger);
    addGroups(db(), "A:1 B:2");
    addChannels(db(), "a1:A:1 b1:B:2");
    addGroups(db(), "C:1 A:2", store::tables::second());
    // Out of group order in the file, so the closing renumbering has channels to move.
    addChannels(db(), "a2:A:1 c1:C:2", store::tables::second());
    // Full dumps of both playlists, used to prove that a failed merge rolls back everything it
    // wrote.
    const QString open = dump(db());
    const QString second = dump(db(), store::tables::second());

    // A TEMP trigger exists only on this connection. RAISE(ABORT, ...) stops the statement with
    // the given message, and that message must reach failed.error.
    QVERIFY(run(db(), QStringLiteral("CREATE TEMP TRIGGER fail_write %1 "
                                     "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                          .arg(trigger)));
    const editing::Result failed = editing::Session(db()).mergeFrom(store::tables::second());
    QVERIFY(!failed.ok);
    QVERIFY2(failed.error.contains("injected failure"), qPrintable(failed.error));
    // A failed merge must not report that the groups changed.
    QVERIFY(!failed.groupsChanged);
    QCOMPARE(dump(db()), open);
    QCOMPARE(dump(db(), store::tables::second()), second);

    // The same merge goes through once the failure is gone: nothing half-done was left.
    QVERIFY(run(db(), "DROP TRIGGER temp.fail_write"));
    const editing::Result done = editing::Session(db()).mergeFrom(store::tables::second());
    QVERIFY2(done.ok, qPrintable(done.error));
    // After the first two channels, c1 takes 3 and a2 takes 4 because they follow group order (C
    // then A2), even though a2 comes first in the file.
    QCOMPARE(channelRows(), QStringLiteral("a1:A:1 b1:B:2 c1:C:3 a2:A2:4"));
    QCOMPARE(groupRows(), QStringLiteral("A:Live:1:1 B:Live:2:1 C:Live:3:1 A2:Live:4:1"));
}

// Two merges must be refused: one from the open playlist into itself, and one from the open
// playlist into a Session on the second pair. Neither may change the open playlist.
void TestMerge::refusesAnyOtherPair() {
    addGroups(db(), "A:1");
    addChannels(db(), "a1:A:1");
    const QString before = dump(db());
    QVERIFY(!editing::Session(db()).mergeFrom(store::tables::live()).ok);
    QVERIFY(!editing::Session(db(), store::tables::second()).mergeFrom(store::tables::live()).ok);
    QCOMPARE(dump(db()), before);
}

// Builds main with a QCoreApplication instead of a GUI application, so the tests run without a
// display.
QTEST_GUILESS_MAIN(TestMerge)
#include "test_merge.moc"
