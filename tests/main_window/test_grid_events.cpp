// The main window's grid events: row changes with the selection globals and remembered
// positions, the channel grid following the group grid, the Delete keys, tick cells,
// the heading click, double clicks, the popups and the end of a selection mode.
#include "road_support.h"
#include "support/grid_clicks.h"
#include "support/playlist_fixture.h"

#include "main_window/shared_state.h"
#include "store/settings.h"
#include "window_kit/texts.h"

#include <QActionGroup>
#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using road::count;
using road::rows;
using road::settle;

namespace {

// Looks up the [Main] text the window shows for a key, so captions and messages are compared in
// the language in use.
QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

// Channels numbered 1..N without a gap or a number held twice.
bool numberedWithoutGaps() {
    // Three counts must agree: the number of distinct numbers equals the row count (no number held
    // twice), the lowest is 1, and the highest equals the row count. Eight rows numbered 1 to 8
    // pass; 1,2,3,5,…,9 fails because the highest is 9.
    return count(QStringLiteral("SELECT COUNT(DISTINCT broj) FROM Playlist")) == rows("Playlist") &&
           count(QStringLiteral("SELECT MIN(broj) FROM Playlist")) == 1 &&
           count(QStringLiteral("SELECT MAX(broj) FROM Playlist")) == rows("Playlist");
}

// Reads the group name stored in each action's data in the mnuxxx2 menu, so a test can see a
// deleted group leave that menu.
QStringList groupNamesInMenu(Glavna& w) {
    QStringList names;
    for (QAction* action : w.groupMenuItems(Glavna::GroupArray::mnuxxx2))
        names << action->data().toString();
    return names;
}

// An edited playlist: the Cyrillic group was moved first, and the sport channels' rowid
// order is not their number order.
void fillEdited() {
    // Groups are inserted in the order 2, 1, 3. Sorted by number, the sport channels are Sport TV
    // 1 (3), Sport TV 2 (4), Straße Sport (5), Sport Klub 3 (6) and Спорт 5 (7). Grid rows 0 to 4
    // follow this order, not the order of insertion.
    const QSqlDatabase db = Funkcije::Main_Database();
    playlist_fixture::addGroup(db, QStringLiteral("Spor İstanbul"), 2);
    playlist_fixture::addGroup(db, QStringLiteral("Новости"), 1);
    playlist_fixture::addGroup(db, QStringLiteral("Straße"), 3);
    playlist_fixture::addChannel(db, QStringLiteral("Sport Klub 3"),
                                 QStringLiteral("Spor İstanbul"), 6);
    playlist_fixture::addChannel(db, QStringLiteral("Sport TV 1"), QStringLiteral("Spor İstanbul"),
                                 3);
    playlist_fixture::addChannel(db, QStringLiteral("Straße Sport"),
                                 QStringLiteral("Spor İstanbul"), 5);
    playlist_fixture::addChannel(db, QStringLiteral("Sport TV 2"), QStringLiteral("Spor İstanbul"),
                                 4);
    playlist_fixture::addChannel(db, QStringLiteral("Спорт 5"), QStringLiteral("Spor İstanbul"), 7);
    playlist_fixture::addChannel(db, QStringLiteral("Первый"), QStringLiteral("Новости"), 1);
    playlist_fixture::addChannel(db, QStringLiteral("Второй"), QStringLiteral("Новости"), 2);
    playlist_fixture::addChannel(db, QStringLiteral("Berliner Straße"), QStringLiteral("Straße"),
                                 8);
    playlist_fixture::recountGroups(db);
}

// A click the window has not handled yet: press and release wait in the event queue.
void postClick(QWidget* target, QPoint at) {
    // Both events are posted, not sent, so they wait in the queue until the next settle. The
    // release carries NoButton because no button is held once it ends.
    const QPointF global = target->mapToGlobal(QPointF(at));
    QCoreApplication::postEvent(target,
                                new QMouseEvent(QEvent::MouseButtonPress, QPointF(at), global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target,
                                new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at), global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// Returns the single value of a query, used with group_concat to compare whole lists of names as
// one string.
QString names(const QString& sql) {
    return store::scalar(Funkcije::Main_Database(), sql).toString();
}

} // namespace

// init() gives each test a new program folder and resets the Channel_Deleted global, which would
// otherwise carry over between tests in the same process.
class TestGridEvents : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        Channel_Deleted = 0;
    }
    void cleanup() { folder_.reset(); }

    // Groups get five channels each, numbered in group order: Group 1 holds 1 to 5 and Group 2
    // holds 6 to 10.
    void rowChangesKeepTheSelectionAndPositions() {
        // Three Live groups of five channels each.
        playlist_fixture::fillRegular(Funkcije::Main_Database(), 3, 5);
        road::Window window;
        Glavna& w = window.glavna;
        QVERIFY(road::selectGroup(w, QStringLiteral("Group 2")));
        QCOMPARE(Selected_Group, QStringLiteral("Group 2"));
        QCOMPARE(Main_Window_Group, QStringLiteral("Group 2"));
        // Group 2 has number 2 but sits at grid row 1: positions count from 0, numbers from 1.
        QCOMPARE(Selected_Group_Broj, 2);
        QCOMPARE(Selected_Group_Position, 1);
        QCOMPARE(w.Data1->RecordCount(), 5);
        QCOMPARE(w.Data1->value(0, QStringLiteral("name")).toString(),
                 QStringLiteral("Group 2 ch 1"));
        // The pattern accepts both \r\n and \n line ends and the blank stored before the number.
        QVERIFY(settingsText().contains(
            QRegularExpression(QStringLiteral("\\[PozicijaG\\]\\r?\\n1= 1\\r?\\n"))));

        w.Data1->setAbsolutePosition(3);
        settle();
        QCOMPARE(Selected_Channel_Position, 3);
        // Row 3 of Group 2 is channel 6+3 = 9.
        QCOMPARE(Selected_Channel_Broj, 9);
        QCOMPARE(Channel_Grid_Row, 3);
        QVERIFY(settingsText().contains(
            QRegularExpression(QStringLiteral("\\[PozicijaK\\]\\r?\\n1= 3\\r?\\n"))));
    }

    // Deleting row 2 leaves row 1, the channel before it, current. Deleting row 0 leaves row 0
    // current, now holding the channel that followed.
    void deleteKeyOnAChannel_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("currentAfter");
        QTest::newRow("third") << 2 << 1;
        QTest::newRow("first") << 0 << 0;
    }
    void deleteKeyOnAChannel() {
        QFETCH(int, row);
        QFETCH(int, currentAfter);
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        const QString deleted = w.Data1->value(row, QStringLiteral("name")).toString();
        // Row 2 gives qMax(0,1)+0 = 1, the channel before. Row 0 gives 0+1 = 1, the channel after,
        // which moves up to row 0 once the first is gone.
        const QString expected =
            w.Data1->value(qMax(0, row - 1) + (row == 0 ? 1 : 0), QStringLiteral("name"))
                .toString();
        w.Data1->setAbsolutePosition(row);
        settle();

        // The grid's own Key_Down signal is emitted, so the window's handler runs without any real
        // key event.
        emit w.TDBGrid1->Key_Down(Qt::Key_Delete, Qt::NoModifier);
        settle();

        QVERIFY(window.prompter.questions.isEmpty()); // no confirmation
        // The fixture holds nine channels, so one delete leaves eight.
        QCOMPARE(rows("Playlist"), 8);
        QCOMPARE(store::scalar(Funkcije::Main_Database(),
                               QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE name=?"),
                               {deleted})
                     .toInt(),
                 0);
        // Only the channel's own group closes up, from its first number; the number it
        // freed stays a gap after the group, and the other groups keep theirs.
        QCOMPARE(store::scalar(Funkcije::Main_Database(),
                               QStringLiteral("SELECT group_concat(broj, ',') FROM (SELECT broj "
                                              "FROM Playlist ORDER BY broj)"))
                     .toString(),
                 QStringLiteral("1,2,3,5,6,7,8,9"));
        QCOMPARE(Selected_Group, QStringLiteral("News"));
        QCOMPARE(w.Data2->field(QStringLiteral("grupa")).toString(), QStringLiteral("News"));
        // News held four channels. Its group row's count drops to three without the group being
        // selected again.
        QCOMPARE(w.Data2->field(QStringLiteral("count")).toInt(), 3);
        QCOMPARE(w.Data1->RecordCount(), 3);
        QCOMPARE(w.Data1->AbsolutePosition(), currentAfter);
        QCOMPARE(w.Data1->field(QStringLiteral("name")).toString(), expected);
        QCOMPARE(Channel_Deleted, 0);
    }

    // Music holds a single channel. Deleting it leaves the group in place with an empty channel
    // grid.
    void deleteKeyOnTheLastChannelKeepsTheGroup() {
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        QVERIFY(road::selectGroup(w, QStringLiteral("Music")));
        emit w.TDBGrid1->Key_Down(Qt::Key_Delete, Qt::NoModifier);
        settle();
        QCOMPARE(w.Data2->field(QStringLiteral("grupa")).toString(), QStringLiteral("Music"));
        QCOMPARE(w.Data1->RecordCount(), 0);
        QCOMPARE(rows("Grupa"), 4);
        // On the empty grid the key deletes nothing and the window stays as it is.
        emit w.TDBGrid1->Key_Down(Qt::Key_Delete, Qt::NoModifier);
        settle();
        QCOMPARE(rows("Playlist"), 8);
        // After the second key press the eight channels are still numbered 1 to 8 with no gap.
        QVERIFY(numberedWithoutGaps());
    }

    // The group delete removes Sport's channels and renumbers the remaining groups 1 to 3, with no
    // question asked.
    void deleteKeyOnAGroup() {
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        // Group order by number: News 1, Sport 2, Films 3, Music 4.
        QVERIFY(road::selectGroup(w, QStringLiteral("Sport")));
        QVERIFY(groupNamesInMenu(w).contains(QStringLiteral("Sport")));

        emit w.TDBGrid2->Key_Down(Qt::Key_Delete, Qt::NoModifier);
        settle();

        QVERIFY(window.prompter.questions.isEmpty());
        QCOMPARE(rows("Grupa"), 3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE grupa='Sport'")), 0);
        QCOMPARE(rows("Playlist"), 7);
        QCOMPARE(store::scalar(Funkcije::Main_Database(),
                               QStringLiteral("SELECT group_concat(grupa, ',') FROM "
                                              "(SELECT grupa FROM Grupa ORDER BY broj)"))
                     .toString(),
                 QStringLiteral("News,Films,Music"));
        QCOMPARE(count(QStringLiteral("SELECT MAX(broj) FROM Grupa")), 3);
        // The group that followed it in the grid is current: Music (Live) before Films.
        QCOMPARE(w.Data2->field(QStringLiteral("grupa")).toString(), QStringLiteral("Music"));
        QCOMPARE(w.Data1->field(QStringLiteral("grupa")).toString(), QStringLiteral("Music"));
        QVERIFY(!groupNamesInMenu(w).contains(QStringLiteral("Sport")));

        // The last row of the grid: the new last group becomes current.
        QVERIFY(road::selectGroup(w, QStringLiteral("Films")));
        // Films is now the grid's last row. Deleting it leaves Music current and two groups.
        emit w.TDBGrid2->Key_Down(Qt::Key_Delete, Qt::NoModifier);
        settle();
        QCOMPARE(w.Data2->field(QStringLiteral("grupa")).toString(), QStringLiteral("Music"));
        QCOMPARE(rows("Grupa"), 2);
    }

    // A Live and a VOD row of one title (in two spellings the store takes as one name):
    // deleting one row takes every channel of the name, so the other row is left empty.
    void deleteKeyOnAGroupSharingItsName() {
        playlist_fixture::fill(Funkcije::Main_Database(),
                               {{QStringLiteral("Mixed"), QStringLiteral("Live"), 1, 5},
                                {QStringLiteral("Other"), QStringLiteral("Live"), 2, 1},
                                {QStringLiteral("mixed"), QStringLiteral("VOD"), 3, 5}},
                               {{QStringLiteral("Mixed"), QStringLiteral("m1"), 1},
                                {QStringLiteral("Mixed"), QStringLiteral("m2"), 2},
                                {QStringLiteral("mixed"), QStringLiteral("m3"), 3},
                                {QStringLiteral("Mixed"), QStringLiteral("m4"), 4},
                                {QStringLiteral("mixed"), QStringLiteral("m5"), 5},
                                {QStringLiteral("Other"), QStringLiteral("o1"), 6}});
        QCOMPARE(rows("Playlist"), 6);
        // The counts come from the fixture (5+1+5 = 11) while only six channels exist. The grid
        // later shows the stored count, not a fresh one.
        QCOMPARE(count(QStringLiteral("SELECT SUM(count) FROM Grupa")), 11);
        road::Window window;
        Glavna& w = window.glavna;
        QVERIFY(road::selectGroup(w, QStringLiteral("Mixed")));

        emit w.TDBGrid2->Key_Down(Qt::Key_Delete, Qt::NoModifier);
        settle();

        // Only "o1" is left: the Mixed and mixed channels are all gone, and the VOD row "mixed"
        // stays with count 0.
        QCOMPARE(rows("Playlist"), 1);
        QCOMPARE(store::scalar(Funkcije::Main_Database(),
                               QStringLiteral("SELECT group_concat(grupa || ':' || count, ',') "
                                              "FROM (SELECT grupa, count FROM Grupa "
                                              "ORDER BY broj)"))
                     .toString(),
                 QStringLiteral("Other:1,mixed:0"));
        // The grid shows the count the store holds.
        QVERIFY(road::selectGroup(w, QStringLiteral("mixed")));
        QCOMPARE(w.Data2->field(QStringLiteral("count")).toInt(), 0);
    }

    void deleteKeyOnAnEmptyGroupGrid() {
        road::Window window;
        emit window.glavna.TDBGrid2->Key_Down(Qt::Key_Delete, Qt::NoModifier);
        // Checked without a settle: the key-17 message is given while the signal is being handled.
        QCOMPARE(window.prompter.messages, QStringList{mainText(17)});
    }

    void otherKeysDoNothing() {
        road::Window window;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        // Backspace on the channel grid and D on the group grid change neither table: nine
        // channels and four groups remain.
        emit window.glavna.TDBGrid1->Key_Down(Qt::Key_Backspace, Qt::NoModifier);
        emit window.glavna.TDBGrid2->Key_Down(Qt::Key_D, Qt::NoModifier);
        settle();
        QCOMPARE(rows("Playlist"), 9);
        QCOMPARE(rows("Grupa"), 4);
    }

    // Column 0 is the tick column. A second toggle removes the tick, and a toggle on column 2
    // ticks nothing.
    void tickCell_data() {
        QTest::addColumn<bool>("groupGrid");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("ticked");
        QTest::newRow("channel, once") << false << 0 << 1 << 1;
        QTest::newRow("channel, twice") << false << 0 << 2 << 0;
        QTest::newRow("channel, other column") << false << 2 << 1 << 0;
        QTest::newRow("group, once") << true << 0 << 1 << 1;
        QTest::newRow("group, twice") << true << 0 << 2 << 0;
    }
    void tickCell() {
        QFETCH(bool, groupGrid);
        QFETCH(int, column);
        QFETCH(int, clicks);
        QFETCH(int, ticked);
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        // Row 1 is made current first. The tick then lands on the current row, which is why the
        // current field's izberi is checked.
        w.Data1->setAbsolutePosition(1);
        settle();
        controls::DataGrid* grid = groupGrid ? w.TDBGrid2 : w.TDBGrid1;
        for (int i = 0; i < clicks; ++i)
            emit grid->Column_Toggle(column);
        const char* table = groupGrid ? "Grupa" : "Playlist";
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE izberi<>0")
                           .arg(QString::fromLatin1(table))),
                 ticked);
        if (ticked) {
            controls::DataSource* source = groupGrid ? w.Data2 : w.Data1;
            QCOMPARE(source->field(QStringLiteral("izberi")).toInt(), 1);
        }
    }

    // A click on a channel's tick box while another channel is current ticks the clicked
    // channel and makes it current; the delete mode then removes exactly those clicked.
    void tickBoxClicksChooseTheChannelsDeleted() {
        fillEdited();
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(road::selectGroup(w, QStringLiteral("Spor İstanbul")));
        w.menuItem(QStringLiteral("mnuMultiselect_delete_channels"))->trigger();
        settle();
        // The delete mode shows the tick column. The checks below click inside it.
        QVERIFY(w.TDBGrid1->columnVisible(0));
        QCOMPARE(w.Data1->AbsolutePosition(), 0); // "Sport TV 1"

        // Each click on a box makes its row current and ticks it: rows 1, 3 and 4 are Sport TV 2,
        // Sport Klub 3 and Спорт 5.
        for (int row : {1, 3, 4}) {
            QVERIFY(grid_clicks::clickTickBox(w.TDBGrid1, row));
            QCOMPARE(w.Data1->AbsolutePosition(), row);
            QCOMPARE(w.Data1->field(QStringLiteral("izberi")).toInt(), 1);
        }
        QCOMPARE(names(QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM "
                                      "Playlist WHERE izberi<>0 ORDER BY broj)")),
                 QStringLiteral("Sport TV 2,Sport Klub 3,Спорт 5"));
        // A second click on a box takes its tick away again.
        QVERIFY(grid_clicks::clickTickBox(w.TDBGrid1, 2));
        QVERIFY(grid_clicks::clickTickBox(w.TDBGrid1, 2));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi<>0")), 3);

        // The delete removes the three ticked channels. The rest, by number, are Первый 1, Второй
        // 2, Sport TV 1 3, Straße Sport 5 and Berliner Straße 8.
        emit w.cmdChannel_delete->Click();
        settle();
        QCOMPARE(names(QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM "
                                      "Playlist ORDER BY broj)")),
                 QStringLiteral("Первый,Второй,Sport TV 1,Straße Sport,Berliner Straße"));
    }

    // The same for a group: its box, clicked while another group is current, chooses the
    // group the delete mode removes.
    void tickBoxClickChoosesTheGroupDeleted() {
        fillEdited();
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(road::selectGroup(w, QStringLiteral("Новости")));
        w.menuItem(QStringLiteral("mnuMultiselect_delete_groups"))->trigger();
        settle();
        QVERIFY(w.TDBGrid2->columnVisible(0));

        // Group rows by number: Новости 0, Spor İstanbul 1, Straße 2.
        QVERIFY(grid_clicks::clickTickBox(w.TDBGrid2, 2)); // "Straße"
        QCOMPARE(w.Data2->field(QStringLiteral("grupa")).toString(), QStringLiteral("Straße"));
        QCOMPARE(
            names(QStringLiteral("SELECT group_concat(grupa, ',') FROM Grupa WHERE izberi<>0")),
            QStringLiteral("Straße"));

        emit w.cmdDelete_group->Click();
        settle();
        QCOMPARE(names(QStringLiteral("SELECT group_concat(grupa, ',') FROM (SELECT grupa FROM "
                                      "Grupa ORDER BY broj)")),
                 QStringLiteral("Новости,Spor İstanbul"));
        // Straße's single channel goes with it: eight channels become seven.
        QCOMPARE(rows("Playlist"), 7);
    }

    void headingClickSortsTheGroup() {
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        // The name heading lists the group alphabetically, so "News Four" comes before "News One".
        emit w.TDBGrid1->Column_Sort(2); // the name heading
        settle();
        QStringList names;
        for (int row = 0; row < w.Data1->RecordCount(); ++row)
            names << w.Data1->value(row, QStringLiteral("name")).toString();
        QCOMPARE(names, (QStringList{QStringLiteral("News Four"), QStringLiteral("News One"),
                                     QStringLiteral("News Three"), QStringLiteral("News Two")}));
        // Any other heading, such as column 5, goes back to number order, with "News One" first
        // again.
        emit w.TDBGrid1->Column_Sort(5); // any other heading: by number
        settle();
        QCOMPARE(w.Data1->value(0, QStringLiteral("name")).toString(), QStringLiteral("News One"));
        QCOMPARE(w.Data1->RecordCount(), 4);
    }

    void doubleClicksAndPopups() {
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        QSignalSpy channel(&w, &Glavna::editChannelRequested);
        QSignalSpy group(&w, &Glavna::editGroupRequested);
        // Empty grids: nothing opens.
        emit w.TDBGrid1->Double_Click();
        emit w.TDBGrid2->Double_Click();
        emit w.TDBGrid1->Mouse_Button(2, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(channel.size() + group.size(), 0);
        QVERIFY(!w.mChannel->isVisible());

        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        QVERIFY(road::selectGroup(w, QStringLiteral("Sport")));
        // Caller_Form is set to another form so the double click visibly sets it back to Glavna.
        Caller_Form = CallerForm::Editor_Channels;
        emit w.TDBGrid1->Double_Click();
        QCOMPARE(channel.size(), 1);
        QCOMPARE(Caller_Form, CallerForm::Glavna);
        QCOMPARE(Selected_Group, QStringLiteral("Sport"));
        emit w.TDBGrid2->Double_Click();
        QCOMPARE(group.size(), 1);
        QCOMPARE(group.first().first().toString(), QStringLiteral("Sport"));

        // Button 1 opens no popup. Button 2 opens mChannel on the channel grid and mnuGroups_hide
        // on the group grid.
        emit w.TDBGrid1->Mouse_Button(1, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(!w.mChannel->isVisible());
        emit w.TDBGrid1->Mouse_Button(2, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(w.mChannel->isVisible());
        w.mChannel->hide();
        emit w.TDBGrid2->Mouse_Button(2, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(w.mnuGroups_hide->isVisible());
        w.mnuGroups_hide->hide();
    }

    void groupChangeEndsAChannelSelectionMode() {
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        // What the enabling sets decide for the commands not built yet shows once they are.
        w.unbuiltCommandGroup()->setEnabled(true);
        // The delete mode is on: its captions say how to leave it, the buttons are hidden.
        w.menuItem(QStringLiteral("mnuMultiselect_delete_channels2"))->trigger();
        QCOMPARE(w.menuItem(QStringLiteral("mnuMultiselect_delete_channels"))->text(),
                 mainText(76));
        QVERIFY(w.menuItem(QStringLiteral("mnuSelect_all_delete"))->isVisible());
        QVERIFY(w.cmdChannel_up->isHidden());
        QVERIFY(!w.menuItem(QStringLiteral("mnuEditChannel"))->isEnabled());
        // Ticks are set in two groups, News and Sport, to show that leaving the mode clears them
        // in every group.
        QVERIFY(store::execute(Funkcije::Main_Database(),
                               QStringLiteral("UPDATE Playlist SET izberi=1 WHERE name IN "
                                              "('News One', 'News Two', 'Sport One')")));

        QVERIFY(road::selectGroup(w, QStringLiteral("Music")));

        // Leaving the mode puts the captions back to keys 74 and 68, hides the select-all item,
        // shows the move buttons again and enables channel editing.
        QCOMPARE(w.menuItem(QStringLiteral("mnuMultiselect_delete_channels"))->text(),
                 mainText(74));
        QCOMPARE(w.menuItem(QStringLiteral("mnuMultiselect_delete_channels2"))->text(),
                 mainText(74));
        QCOMPARE(w.menuItem(QStringLiteral("mnuMulitiselect_move_to_group"))->text(), mainText(68));
        QVERIFY(!w.menuItem(QStringLiteral("mnuSelect_all_delete"))->isVisible());
        QVERIFY(!w.cmdChannel_up->isHidden());
        QVERIFY(w.menuItem(QStringLiteral("mnuEditChannel"))->isEnabled());
        // The mode ends with every channel tick, not only those of the group left.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi<>0")), 0);
    }

    // Clicks faster than the window handles them wait in the queue. The toggle takes the
    // box that was clicked, whatever the clicks after it do: a click on the Name heading
    // (which lists the group by name), or a click on a second box.
    void quickClicksTickTheBoxesClicked_data() {
        // The heading row expects only Sport TV 2 to be ticked. The two-box row expects rows 1 and
        // 3, Sport TV 2 and Sport Klub 3.
        QTest::addColumn<bool>("thenHeading");
        QTest::addColumn<QString>("ticked");
        QTest::newRow("box, then the Name heading") << true << QStringLiteral("Sport TV 2");
        QTest::newRow("two boxes") << false << QStringLiteral("Sport TV 2,Sport Klub 3");
    }
    void quickClicksTickTheBoxesClicked() {
        QFETCH(bool, thenHeading);
        QFETCH(QString, ticked);
        fillEdited();
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(road::selectGroup(w, QStringLiteral("Spor İstanbul")));
        w.menuItem(QStringLiteral("mnuMultiselect_delete_channels"))->trigger();
        settle();
        QCOMPARE(w.Data1->AbsolutePosition(), 0); // "Sport TV 1"

        // The center of row 1's tick box. Both clicks are queued before the settle, so the window
        // handles them back to back.
        postClick(w.TDBGrid1->view()->viewport(), grid_clicks::tickBox(w.TDBGrid1, 1).center());
        if (thenHeading) {
            QHeaderView* header = w.TDBGrid1->view()->horizontalHeader();
            // Five pixels inside section 2, the Name heading, in the header's own viewport.
            postClick(header->viewport(), QPoint(header->sectionViewportPosition(2) + 5, 5));
        } else {
            postClick(w.TDBGrid1->view()->viewport(), grid_clicks::tickBox(w.TDBGrid1, 3).center());
        }
        settle();
        QCOMPARE(names(QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM "
                                      "Playlist WHERE izberi<>0 ORDER BY broj)")),
                 ticked);
    }

    // Space ticks the current channel while the tick column shows, as a click on its box
    // does; without the column it ticks nothing.
    void spaceTicksTheCurrentRow() {
        fillEdited();
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(road::selectGroup(w, QStringLiteral("Spor İstanbul")));
        w.Data1->setAbsolutePosition(2);
        settle();
        // Without a tick column, Space on row 2 ticks nothing.
        QTest::keyClick(w.TDBGrid1->view(), Qt::Key_Space);
        settle();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi<>0")), 0);

        // The move-to-group mode shows the tick column, so Space on row 2 now ticks Straße Sport.
        w.menuItem(QStringLiteral("mnuMulitiselect_move_to_group"))->trigger();
        settle();
        w.Data1->setAbsolutePosition(2);
        settle();
        QTest::keyClick(w.TDBGrid1->view(), Qt::Key_Space);
        settle();
        QCOMPARE(names(QStringLiteral("SELECT group_concat(name, ',') FROM Playlist "
                                      "WHERE izberi<>0")),
                 QStringLiteral("Straße Sport"));
        QTest::keyClick(w.TDBGrid2->view(), Qt::Key_Space); // no group tick column shows
        // A second Space on the same row takes the tick away, leaving no ticked channel or group.
        QTest::keyClick(w.TDBGrid1->view(), Qt::Key_Space);
        settle();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi<>0")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Grupa WHERE izberi<>0")), 0);
    }

    // The whole playlist in the channel grid (as after an Open URL that failed): the
    // delete mode ends with every tick it set, so a later whole-playlist move takes only
    // what the user ticks then.
    void aModeEndedLeavesNoTickForALaterMove() {
        fillEdited();
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(road::selectGroup(w, QStringLiteral("Новости")));
        // The whole playlist, eight channels, fills the channel grid whatever group is current.
        w.playlist().showAllChannels();
        settle();
        QCOMPARE(w.Data1->RecordCount(), 8);
        w.menuItem(QStringLiteral("mnuMultiselect_delete_channels"))->trigger();
        settle();
        // Rows follow the whole playlist's number order: row 0 is Первый and row 4 is Straße
        // Sport.
        QVERIFY(grid_clicks::clickTickBox(w.TDBGrid1, 0)); // "Первый"
        QVERIFY(grid_clicks::clickTickBox(w.TDBGrid1, 4)); // "Straße Sport"
        emit w.cmdChannel_delete->Click();
        settle();
        // After the delete, no channel keeps a tick, so the later move cannot pick up one set in
        // this mode.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi<>0")), 0);

        QVERIFY(road::selectGroup(w, QStringLiteral("Straße")));
        w.menuItem(QStringLiteral("mnuMulitiselect_move_to_group"))->trigger();
        settle();
        QVERIFY(grid_clicks::clickTickBox(w.TDBGrid1, 0)); // "Berliner Straße"
        bool chosen = false;
        // Picks the action whose data is "Новости" in the group menu and triggers it as the move's
        // target.
        for (QAction* action : w.groupMenuItems(Glavna::GroupArray::mnuxxx2)) {
            if (action->data().toString() == QStringLiteral("Новости")) {
                action->trigger();
                chosen = true;
            }
        }
        QVERIFY(chosen);
        settle();
        // Only Berliner Straße moves to Новости. Straße Sport, ticked during the delete mode,
        // stays in Spor İstanbul.
        QCOMPARE(names(QStringLiteral("SELECT group_concat(grupa, ',') FROM (SELECT grupa FROM "
                                      "Playlist WHERE name IN ('Berliner Straße', 'Straße "
                                      "Sport') ORDER BY name)")),
                 QStringLiteral("Новости,Spor İstanbul"));
    }

private:
    // The settings file as stored: positions keep the blank before the number.
    QString settingsText() const {
        // Reads the settings file as raw UTF-8, giving an empty string if it cannot be opened.
        QFile file(Funkcije::Settings_File());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Created anew in init() and reset in cleanup(), so each test's settings and databases start
    // fresh.
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

// QTEST_MAIN creates the QApplication the windows need before the slots run.
QTEST_MAIN(TestGridEvents)
#include "test_grid_events.moc"
