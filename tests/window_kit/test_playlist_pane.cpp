/*
 * Tests the playlist pane against a fresh temporary program folder whose database holds two table
 * pairs with the same group names but differently prefixed channel names, so each expected list
 * shows which pair the pane read. Before every test function, init creates the folder and fills
 * both pairs, and cleanup drops the folder. The data-driven test builds a pane over one pair and
 * counts its layout callbacks. It checks group and channel listings, group filtering and both sort
 * directions, then checks that a refresh sees a row deleted behind the pane's back. The second
 * test checks that a mark-prefixed group stays separate and that cell edits reach the store.
 */
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include "store/database.h"
#include "store/sql.h"
#include "store/table_names.h"
#include "window_kit/playlist_pane.h"

#include <QTest>
#include <QWidget>

#include <memory>

using testing_support::mustExecute;

namespace {

// Two playlists side by side: the open one and the merge source, with the same group
// names, so only the table pair tells them apart.
void fillBothPairs(const QSqlDatabase& db) {
    // Each entry pairs a table pair with the prefix put before its channel names, so a channel row
    // from one pair can never be mistaken for one from the other.
    const struct {
        store::TablePair tables;
        QString prefix;
    } pairs[] = {{store::tables::live(), QStringLiteral("live")},
                 {store::tables::second(), QStringLiteral("second")}};
    for (const auto& pair : pairs) {
        // News gets broj 1 and Films broj 2, yet showAllGroups is expected to list Films before
        // News, so that view's order is not the groups' broj order.
        const QString groups =
            QStringLiteral(
                "INSERT INTO %1 (izberi, grupa, type, count, broj) VALUES (0, ?, ?, 0, ?)")
                .arg(pair.tables.groups);
        mustExecute(db, groups, {QStringLiteral("News"), QStringLiteral("2"), 1});
        mustExecute(db, groups, {QStringLiteral("Films"), QStringLiteral("1"), 2});
        const QString channels =
            QStringLiteral("INSERT INTO %1 (izberi, grupa, name, broj) VALUES (0, ?, ?, ?)")
                .arg(pair.tables.channels);
        // Channels get broj b=1, c=2, a=3 while their names sort a, b, c, so every expected list
        // shows whether a view followed broj or the name.
        mustExecute(db, channels, {QStringLiteral("News"), pair.prefix + QStringLiteral(" b"), 1});
        mustExecute(db, channels, {QStringLiteral("Films"), pair.prefix + QStringLiteral(" c"), 2});
        mustExecute(db, channels, {QStringLiteral("News"), pair.prefix + QStringLiteral(" a"), 3});
    }
}

// Reads one field of every record as text, in the data source's row order; an empty source gives
// an empty list, which the RecordCount checks rely on.
QStringList column(const controls::DataSource& data, const QString& field) {
    QStringList values;
    for (int row = 0; row < data.RecordCount(); ++row)
        values << data.value(row, field).toString();
    return values;
}

} // namespace

class TestPlaylistPane : public QObject {
    Q_OBJECT

private:
    // Owns the temporary program folder; cleanup resets it, so each test function starts from a
    // new database.
    std::unique_ptr<testing_support::TempProgramFolder> folder_;

private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        // Runs only after the folder proved valid, so the fixture rows go into the database the
        // new folder provides.
        fillBothPairs(Funkcije::Main_Database());
    }
    void cleanup() { folder_.reset(); }

    // The pane reads the table pair it was given, for each of its views, and lays each grid
    // out after every refresh.
    void showsItsOwnTablePair_data() {
        // second picks which table pair the pane is built over; prefix is the channel-name prefix
        // the expected lists must then carry.
        QTest::addColumn<bool>("second");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("open playlist") << false << QStringLiteral("live");
        QTest::newRow("merge source") << true << QStringLiteral("second");
    }
    void showsItsOwnTablePair() {
        QFETCH(bool, second);
        QFETCH(QString, prefix);
        // The pane parents its data sources to owner and its grids to gridParent, as the two
        // checks after the callbacks confirm.
        QObject owner;
        QWidget gridParent;
        window_kit::PlaylistPane pane(second ? store::tables::second() : store::tables::live(),
                                      &owner, &gridParent);
        // Each show or refresh call is expected to run the matching layout callback exactly once;
        // these counters let the test count those runs.
        int channelLayouts = 0;
        int groupLayouts = 0;
        pane.setChannelLayout([&] { ++channelLayouts; });
        pane.setGroupLayout([&] { ++groupLayouts; });
        QCOMPARE(pane.channelGrid()->parentWidget(), &gridParent);
        QCOMPARE(pane.channelData()->parent(), &owner);

        pane.showAllGroups();
        QCOMPARE(column(*pane.groupData(), QStringLiteral("grupa")),
                 (QStringList{QStringLiteral("Films"), QStringLiteral("News")}));
        // One showAllGroups gives exactly one group layout and no channel layout.
        QCOMPARE(groupLayouts, 1);

        pane.showAllChannels();
        QCOMPARE(column(*pane.channelData(), QStringLiteral("name")),
                 (QStringList{prefix + " b", prefix + " c", prefix + " a"}));
        QCOMPARE(channelLayouts, 1);

        pane.showGroupChannels(QStringLiteral("News"));
        QCOMPARE(column(*pane.channelData(), QStringLiteral("name")),
                 (QStringList{prefix + " b", prefix + " a"}));
        // The true argument reverses the News listing: broj order gives b then a, this call gives
        // a then b.
        pane.showGroupChannels(QStringLiteral("News"), true);
        QCOMPARE(column(*pane.channelData(), QStringLiteral("name")),
                 (QStringList{prefix + " a", prefix + " b"}));
        // No current group matches no channel.
        pane.showGroupChannels(QVariant());
        QCOMPARE(pane.channelData()->RecordCount(), 0);
        // Four channel layouts: one for showAllChannels and one for each of the three
        // showGroupChannels calls.
        QCOMPARE(channelLayouts, 4);

        // A refresh keeps the binding and sees the store's change.
        mustExecute(Funkcije::Main_Database(),
                    QStringLiteral("DELETE FROM %1 WHERE grupa='Films'").arg(pane.tables().groups));
        pane.refreshGroups();
        QCOMPARE(column(*pane.groupData(), QStringLiteral("grupa")),
                 QStringList{QStringLiteral("News")});
        // The refresh also lays the group grid out again, taking the count from 1 to 2.
        QCOMPARE(groupLayouts, 2);
    }

    // A group whose name starts with U+FEFF is not News: the pane shows its channels
    // alone, and a cell edit stores its text exactly.
    void aLeadingByteOrderMarkMakesAnotherGroup() {
        const QSqlDatabase db = Funkcije::Main_Database();
        // Written into Playlist directly, the table the pane over live() then reads this row from.
        QVERIFY(mustExecute(db, "INSERT INTO Playlist (izberi, grupa, name, broj) VALUES "
                                "(0, char(65279) || 'News', 'marked', 4)"));
        QObject owner;
        QWidget gridParent;
        window_kit::PlaylistPane pane(store::tables::live(), &owner, &gridParent);
        // Searching with a lowercase name still finds the marked row and only it, so the match
        // ignores letter case but not the leading mark.
        pane.showGroupChannels(QStringLiteral(u"\uFEFFnews"));
        QCOMPARE(column(*pane.channelData(), QStringLiteral("name")),
                 QStringList{QStringLiteral("marked")});
        // Plain News must not pick up the marked row; only the two fixture channels come back, in
        // broj order.
        pane.showGroupChannels(QStringLiteral("News"));
        QCOMPARE(column(*pane.channelData(), QStringLiteral("name")),
                 (QStringList{QStringLiteral("live b"), QStringLiteral("live a")}));

        // Both edits apply to the current record of the News listing; the count of one row with
        // the marked new name and broj 7 shows they landed on the same stored row, mark included.
        QVERIFY(
            pane.channelData()->setField(QStringLiteral("name"), QStringLiteral(u"\uFEFFrenamed")));
        QVERIFY(pane.channelData()->setField(QStringLiteral("broj"), 7));
        const QVariant stored = store::scalar(
            db, "SELECT COUNT(*) FROM Playlist WHERE name = char(65279) || 'renamed' AND broj = 7");
        QCOMPARE(stored.toInt(), 1);
    }
};

QTEST_MAIN(TestPlaylistPane)
#include "test_playlist_pane.moc"
