// The main window's move commands on the real window: channels and groups one step, to the
// top and the bottom, current or ticked; the guards, the current row afterwards, the
// group menus, and the whole-playlist view where a channel must keep to its group.
#include "road_support.h"
#include "support/playlist_fixture.h"

#include "store/settings.h"

#include <QHeaderView>
#include <QTableView>
#include <QtTest>

using road::count;
using road::settle;

namespace {

// Every helper and test here reads and writes the store through this one connection, so the checks
// see what the window's commands stored.
QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// The names of a group's channels in number order.
QString order(const QString& group) {
    // The group name is bound rather than pasted into the SQL. If the query fails to run, the loop
    // is skipped and the result is an empty string, which never equals any of the non-empty orders
    // the tests expect.
    QSqlQuery query(db());
    // Ordering by broj gives a group's channels in number order; for the fixture's G that starts
    // as "P Q R S T".
    query.prepare(QStringLiteral("SELECT name FROM Playlist WHERE grupa=? ORDER BY broj"));
    query.addBindValue(group);
    QStringList names;
    if (query.exec())
        while (query.next())
            names << query.value(0).toString();
    return names.join(QLatin1Char(' '));
}

QString groupOrder() {
    // Constructing a QSqlQuery with a statement and a connection runs it at once, so rows are read
    // without a separate exec(). Groups come back in number order, "F G H" for the fixture.
    QSqlQuery query(QStringLiteral("SELECT grupa FROM Grupa ORDER BY broj"), db());
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names.join(QLatin1Char(' '));
}

// No channel number is held twice, and the groups around G keep theirs.
bool numbersSound() {
    // A distinct count equal to the row count means no two channels share a number. G's minimum 11
    // and maximum 15 keep its five channels inside its block. F's sum of 55 is 1+2+…+10, the
    // numbers it starts with, and H's one channel must still hold 16.
    return count(QStringLiteral("SELECT COUNT(DISTINCT broj) FROM Playlist")) ==
               road::rows("Playlist") &&
           count(QStringLiteral("SELECT MIN(broj) FROM Playlist WHERE grupa='G'")) == 11 &&
           count(QStringLiteral("SELECT MAX(broj) FROM Playlist WHERE grupa='G'")) == 15 &&
           count(QStringLiteral("SELECT SUM(broj) FROM Playlist WHERE grupa='F'")) == 55 &&
           count(QStringLiteral("SELECT broj FROM Playlist WHERE grupa='H'")) == 16;
}

// Names are split on spaces with empty parts skipped, so an empty string ticks nothing. Each name
// sets izberi=1 on the rows carrying that name.
void tick(const QString& names) {
    for (const QString& name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        QVERIFY(store::execute(db(), QStringLiteral("UPDATE Playlist SET izberi=1 WHERE name=?"),
                               {name}));
}

// The name is looked up first as a menu item; when there is none, the button of that name has its
// Click signal emitted. Menu names and button names (cmd…) can therefore share one data column.
void choose(Glavna& w, const QString& command) {
    if (QAction* action = w.menuItem(command))
        action->trigger();
    else
        emit w.button(command)->Click();
    // settle() runs after either path, so menu items and buttons are checked after the same step.
    settle();
}

// When the source has no current row (a position below zero), no field is read and the result is
// an empty string.
QString currentName(controls::DataSource* source, const char* field) {
    return source->AbsolutePosition() < 0 ? QString()
                                          : source->field(QString::fromLatin1(field)).toString();
}

// This reads the texts of the mnuxxx2 group menu items. mid(1) leaves out the first item, so the
// rest can be compared with space-joined group names.
QStringList menuGroups(Glavna& w) {
    QStringList names;
    for (QAction* action : w.groupMenuItems(Glavna::GroupArray::mnuxxx2))
        names << action->text();
    return names.mid(1);
}

} // namespace

// Each test gets a fresh program folder from init() and drops it in cleanup(), so what one test
// stores does not reach the next.
class TestMoveCommands : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        // QVERIFY ends the test here when the folder could not be made, before any fixture data is
        // written.
        QVERIFY(folder_->isValid());
        // Group G holds 11..15 between F (1..10) and H (16).
        playlist_fixture::addGroups(db(), QStringLiteral("F:1 G:2 H:3"));
        QString channels;
        // The loop builds "f1:F:1 f2:F:2 … f10:F:10 " in name:group:number form; the trailing
        // space separates it from G's part, appended next.
        for (int k = 1; k <= 10; ++k)
            channels += QStringLiteral("f%1:F:%1 ").arg(k);
        // G's five channels P..T hold 11..15 and h holds 16. numbersSound() checks this layout
        // after every channel move.
        channels += QStringLiteral("P:G:11 Q:G:12 R:G:13 S:G:14 T:G:15 h:H:16");
        playlist_fixture::addChannels(db(), channels);
    }
    void cleanup() { folder_.reset(); }

    void channelMoves_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("currentAfter");
        // none is G's starting order, expected where a move has nowhere to go, such as up on the
        // first channel or down on the last.
        const QString none = QStringLiteral("P Q R S T");
        // Each row gives the command, the channel made current, the ticked channels, G's order
        // afterwards and the channel current afterwards. For example, "up" on S swaps it with R,
        // giving "P Q S R T" with S still current.
        QTest::newRow("up") << "mnuUp"
                            << "S"
                            << ""
                            << "P Q S R T"
                            << "S";
        QTest::newRow("up, popup") << "mnuMoveChannelUp2"
                                   << "Q"
                                   << ""
                                   << "Q P R S T"
                                   << "Q";
        QTest::newRow("down") << "mnuDown"
                              << "Q"
                              << ""
                              << "P R Q S T"
                              << "Q";
        QTest::newRow("button down") << "cmdChannel_down"
                                     << "R"
                                     << ""
                                     << "P Q S R T"
                                     << "R";
        QTest::newRow("up on the first") << "mnuUp"
                                         << "P"
                                         << "" << none << "P";
        QTest::newRow("down on the last") << "cmdChannel_down"
                                          << "T"
                                          << "" << none << "T";
        QTest::newRow("top") << "mnuMove_Channel_to_top"
                             << "S"
                             << ""
                             << "S P Q R T"
                             << "S";
        QTest::newRow("bottom") << "mnuMove_Channel_to_bottom2"
                                << "Q"
                                << ""
                                << "P R S T Q"
                                << "Q";
        QTest::newRow("top on the first") << "mnuMove_Channel_to_top2"
                                          << "P"
                                          << "" << none << "P";
        QTest::newRow("bottom on the last") << "mnuMove_Channel_to_bottom"
                                            << "T"
                                            << "" << none << "T";
        // The button moves the ticked channels when the group has any, and leaves the
        // first moved one current; the menu items leave the first row current.
        QTest::newRow("button, ticked") << "cmdChannel_up"
                                        << "T"
                                        << "R S"
                                        << "P R S Q T"
                                        << "R";
        QTest::newRow("ticked up") << "mnuMultiselect_move_channel_up"
                                   << "T"
                                   << "R S"
                                   << "P R S Q T"
                                   << "P";
        // T is already last and both S and T are ticked, yet S still moves one step and ends below
        // T, giving "P Q R T S".
        QTest::newRow("ticked down at the edge") << "mnuMultiselect_move_channel_down2"
                                                 << "P"
                                                 << "S T"
                                                 << "P Q R T S"
                                                 << "P";
        QTest::newRow("ticked to the top") << "mnuMultiselect_move_to_top"
                                           << "S"
                                           << "R T"
                                           << "R T P Q S"
                                           << "R";
        // The ticked P and R keep their order after the unticked Q S T, and the first row, Q, is
        // current afterwards.
        QTest::newRow("ticked to the bottom") << "mnuMultiselect_move_to_bottom2"
                                              << "S"
                                              << "P R"
                                              << "Q S T P R"
                                              << "Q";
    }
    void channelMoves() {
        QFETCH(QString, command);
        QFETCH(QString, current);
        QFETCH(QString, ticked);
        QFETCH(QString, after);
        QFETCH(QString, currentAfter);
        road::Window window;
        Glavna& w = window.glavna;
        QVERIFY(road::selectGroup(w, QStringLiteral("G")));
        tick(ticked);
        // Names are unique in the fixture, so at most one row matches and becomes current.
        for (int row = 0; row < w.Data1->RecordCount(); ++row)
            if (w.Data1->value(row, QStringLiteral("name")).toString() == current)
                w.Data1->setAbsolutePosition(row);
        settle();

        choose(w, command);

        QCOMPARE(order(QStringLiteral("G")), after);
        // numbersSound() runs for every row, including those where the order is expected not to
        // change.
        QVERIFY(numbersSound());
        QCOMPARE(currentName(w.Data1, "name"), currentAfter);
        QVERIFY(window.prompter.errors.isEmpty());
        // The block moves clear every tick; the one-step moves keep them.
        const bool block = command.contains(QLatin1String("_to_"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi<>0")),
                 block ? 0 : int(ticked.split(QLatin1Char(' '), Qt::SkipEmptyParts).size()));
    }

    // After a click on the name heading the grid lists the group by name, where a move
    // would not show: the move lists the group in number order again, the moved channel
    // current.
    void moveInTheNameSortedViewShowsTheNewOrder_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("after");
        QTest::newRow("down") << "mnuDown"
                              << "Yankee Alpha Bravo Mike Zulu";
        QTest::newRow("up") << "cmdChannel_up"
                            << "Yankee Mike Alpha Bravo Zulu";
        QTest::newRow("top") << "mnuMove_Channel_to_top2"
                             << "Mike Yankee Alpha Bravo Zulu";
        QTest::newRow("bottom") << "mnuMove_Channel_to_bottom"
                                << "Yankee Alpha Bravo Zulu Mike";
    }
    void moveInTheNameSortedViewShowsTheNewOrder() {
        QFETCH(QString, command);
        QFETCH(QString, after);
        // Number order P Q R S T, name order Q S R P T.
        const QStringList names = {"Yankee", "Alpha", "Mike", "Bravo", "Zulu"};
        const QStringList old = {"P", "Q", "R", "S", "T"};
        for (int i = 0; i < 5; ++i)
            QVERIFY(store::execute(db(), QStringLiteral("UPDATE Playlist SET name=? WHERE name=?"),
                                   {names.at(i), old.at(i)}));
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(road::selectGroup(w, QStringLiteral("G")));
        QHeaderView* header = w.TDBGrid1->view()->horizontalHeader();
        // The click lands 5 pixels inside header section 2. The comparison that follows confirms
        // the grid then lists the channels by name.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, 5));
        settle();
        auto shown = [&w] {
            QStringList rows;
            for (int row = 0; row < w.Data1->RecordCount(); ++row)
                rows << w.Data1->value(row, QStringLiteral("name")).toString();
            return rows.join(QLatin1Char(' '));
        };
        QCOMPARE(shown(), QStringLiteral("Alpha Bravo Mike Yankee Zulu"));
        // For example, "down" swaps Mike with Bravo (S, number 14), giving "Yankee Alpha Bravo
        // Mike Zulu" in both the store and the grid.
        w.Data1->setAbsolutePosition(2); // Mike
        settle();

        choose(w, command);

        QCOMPARE(order(QStringLiteral("G")), after);
        // The grid matching the stored number order shows that the name sort was dropped by the
        // move.
        QCOMPARE(shown(), after);
        QCOMPARE(currentName(w.Data1, "name"), QStringLiteral("Mike"));
        QVERIFY(numbersSound());
    }

    void tickedMoveWithNothingTickedShowsTheTickColumn_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("one step") << "mnuMultiselect_move_channel_down2";
        // Both a one-step and a to-the-top ticked command are tried with nothing ticked.
        QTest::newRow("to the top") << "mnuMultiselect_move_to_top2";
    }
    void tickedMoveWithNothingTickedShowsTheTickColumn() {
        QFETCH(QString, command);
        road::Window window;
        Glavna& w = window.glavna;
        QVERIFY(road::selectGroup(w, QStringLiteral("G")));
        // The tick column starts hidden. After the command it shows at 400 twips, and G's order is
        // left as it was.
        QVERIFY(!w.TDBGrid1->columnVisible(0));
        choose(w, command);
        QVERIFY(w.TDBGrid1->columnVisible(0));
        QCOMPARE(w.TDBGrid1->columnWidthTwips(0), 400);
        QVERIFY(w.selectionModes().channelTicksShown());
        QCOMPARE(order(QStringLiteral("G")), QStringLiteral("P Q R S T"));
    }

    // The ticked step moves keep the new place of the first moved channel.
    void tickedStepKeepsThePlace() {
        road::Window window;
        Glavna& w = window.glavna;
        QVERIFY(road::selectGroup(w, QStringLiteral("G")));
        tick(QStringLiteral("Q"));
        choose(w, QStringLiteral("cmdChannel_down"));
        QCOMPARE(order(QStringLiteral("G")), QStringLiteral("P R Q S T"));
        // Q's new zero-based row in "P R Q S T" is 2, stored under PozicijaDown and also the
        // grid's current row. The step move keeps Q ticked, so the up button moves it back and
        // stores row 1 under PozicijaUP.
        QCOMPARE(Settings::Position(QString::fromLatin1(Settings::Section::PozicijaDown)), 2);
        QCOMPARE(w.Data1->AbsolutePosition(), 2);
        choose(w, QStringLiteral("cmdChannel_up"));
        QCOMPARE(Settings::Position(QString::fromLatin1(Settings::Section::PozicijaUP)), 1);
        QCOMPARE(order(QStringLiteral("G")), QStringLiteral("P Q R S T"));
    }

    // In the whole-playlist view the grid's neighbours are not the group's: the first
    // channel of G stands below F's last. It keeps to G's block, and the moved channel
    // stays current wherever it lands.
    void wholePlaylistViewKeepsChannelsInTheirGroup_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("after");
        // In the 16-row view P stands right under f10. Moving it up or to the top must not cross
        // into F, so G's order stays "P Q R S T".
        QTest::newRow("up on G's first") << "mnuUp"
                                         << "P"
                                         << "P Q R S T";
        QTest::newRow("top on G's first") << "mnuMove_Channel_to_top"
                                          << "P"
                                          << "P Q R S T";
        QTest::newRow("down on G's last") << "cmdChannel_down"
                                          << "T"
                                          << "P Q R S T";
        QTest::newRow("bottom on G's last") << "mnuMove_Channel_to_bottom"
                                            << "T"
                                            << "P Q R S T";
        QTest::newRow("up inside G") << "mnuUp"
                                     << "S"
                                     << "P Q S R T";
        QTest::newRow("down inside G") << "mnuDown"
                                       << "Q"
                                       << "P R Q S T";
        QTest::newRow("bottom inside G") << "mnuMove_Channel_to_bottom"
                                         << "Q"
                                         << "P R S T Q";
    }
    void wholePlaylistViewKeepsChannelsInTheirGroup() {
        QFETCH(QString, command);
        QFETCH(QString, current);
        QFETCH(QString, after);
        road::Window window;
        Glavna& w = window.glavna;
        // H, not G, is the chosen group here; showAllChannels then lists all 16 channels whatever
        // group is chosen.
        QVERIFY(road::selectGroup(w, QStringLiteral("H")));
        w.playlist().showAllChannels();
        settle();
        QCOMPARE(w.Data1->RecordCount(), 16);
        for (int row = 0; row < w.Data1->RecordCount(); ++row)
            if (w.Data1->value(row, QStringLiteral("name")).toString() == current)
                w.Data1->setAbsolutePosition(row);
        settle();

        choose(w, command);

        QCOMPARE(order(QStringLiteral("G")), after);
        QVERIFY(numbersSound());
        QCOMPARE(w.Data1->RecordCount(), 16);
        // The channel named in the data row must be current afterwards, whether or not it moved.
        QCOMPARE(currentName(w.Data1, "name"), current);
        // The grid shows the whole playlist as a fresh read would, however it was updated.
        QStringList shown;
        for (int row = 0; row < w.Data1->RecordCount(); ++row)
            shown << w.Data1->value(row, QStringLiteral("name")).toString() + QLatin1Char(':') +
                         w.Data1->value(row, QStringLiteral("broj")).toString();
        QStringList stored;
        // rowid breaks ties between equal numbers, so the stored rows come in one fixed order to
        // compare the grid with.
        QSqlQuery query(QStringLiteral("SELECT name, broj FROM Playlist ORDER BY broj, rowid"),
                        db());
        while (query.next())
            stored << query.value(0).toString() + QLatin1Char(':') + query.value(1).toString();
        QCOMPARE(shown, stored);
    }

    void groupMoves_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("menusRebuilt");
        // menusRebuilt is true where the group menu texts must show the new order. Where it is
        // false, they must keep the texts read before the command, even after "popup up" and "menu
        // down" reorder the groups.
        QTest::newRow("button up") << "cmdGroup_UP"
                                   << "C"
                                   << "A C B D E" << true;
        QTest::newRow("popup up") << "mnuMove_group_up2"
                                  << "C"
                                  << "A C B D E" << false;
        QTest::newRow("menu down") << "mnuMoveDownGroup"
                                   << "B"
                                   << "A C B D E" << false;
        QTest::newRow("button down on the last") << "cmdGroup_down"
                                                 << "E"
                                                 << "A B C D E" << false;
        QTest::newRow("menu up on the first") << "mnuMoveUpGroup"
                                              << "A"
                                              << "A B C D E" << false;
        QTest::newRow("top") << "mnuMove_group_top"
                             << "D"
                             << "D A B C E" << true;
        QTest::newRow("bottom, popup") << "mnuMove_group_bottom"
                                       << "B"
                                       << "A C D E B" << true;
        QTest::newRow("bottom, menu bar") << "mnuMove_group_bottom2"
                                          << "B"
                                          << "A C D E B" << true;
        QTest::newRow("top on the first") << "mnuMove_group_top2"
                                          << "A"
                                          << "A B C D E" << false;
    }
    void groupMoves() {
        QFETCH(QString, command);
        QFETCH(QString, current);
        QFETCH(QString, after);
        QFETCH(bool, menusRebuilt);
        // Both tables are emptied and refilled with five groups A..E numbered 1..5, each holding
        // one channel numbered after its group's letter.
        QVERIFY(store::execute(db(), QStringLiteral("DELETE FROM Playlist")));
        QVERIFY(store::execute(db(), QStringLiteral("DELETE FROM Grupa")));
        playlist_fixture::addGroups(db(), QStringLiteral("A:1 B:2 C:3 D:4 E:5"));
        playlist_fixture::addChannels(db(), QStringLiteral("a:A:1 b:B:2 c:C:3 d:D:4 e:E:5"));
        road::Window window;
        Glavna& w = window.glavna;
        QVERIFY(road::selectGroup(w, current));
        const QStringList menusBefore = menuGroups(w);

        choose(w, command);

        QCOMPARE(groupOrder(), after);
        QCOMPARE(currentName(w.Data2, "grupa"), current);
        // The squares 1+4+9+16+25 sum to 55, a check that the group numbers after the move are
        // still those of 1..5.
        QCOMPARE(count(QStringLiteral("SELECT SUM(broj * broj) FROM Grupa")), 55);
        // Channel numbers never change with a group move.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Playlist p JOIN Grupa g ON "
                                      "p.grupa=g.grupa WHERE p.broj=unicode(g.grupa)-64")),
                 5);
        QCOMPARE(menuGroups(w).join(QLatin1Char(' ')),
                 menusRebuilt ? after : menusBefore.join(QLatin1Char(' ')));
        // The channel grid shows the moved group's channels.
        QCOMPARE(currentName(w.Data1, "grupa"), current);
    }

    // Ticked groups move as a block; the group items stay disabled until "Disable
    // multiselect mode".
    void tickedGroupsToTheTop() {
        road::Window window;
        Glavna& w = window.glavna;
        // Only H is ticked. Moving ticked groups to the top gives "H F G" and clears every group
        // tick.
        QVERIFY(store::execute(db(), QStringLiteral("UPDATE Grupa SET izberi=1 WHERE grupa='H'")));
        choose(w, QStringLiteral("mnuMultiselect_move_group_to_top2"));
        QCOMPARE(groupOrder(), QStringLiteral("H F G"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Grupa WHERE izberi<>0")), 0);
        // The single-group move items stay disabled, though the ticks are gone and the tick column
        // is hidden, until "Disable multiselect mode" is chosen.
        QVERIFY(!w.menuItem(QStringLiteral("mnuMoveUpGroup"))->isEnabled());
        QVERIFY(!w.menuItem(QStringLiteral("mnuMove_group_top"))->isEnabled());
        QVERIFY(!w.TDBGrid2->columnVisible(0));
        choose(w, QStringLiteral("mnuDisable_multiselect_mode_group1"));
        QVERIFY(w.menuItem(QStringLiteral("mnuMoveUpGroup"))->isEnabled());
        QVERIFY(w.menuItem(QStringLiteral("mnuMove_group_top"))->isEnabled());
    }

    // A move the store refuses changes nothing and says why.
    void refusedMoveIsReported_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("table");
        QTest::newRow("channel up") << "mnuUp"
                                    << "Playlist";
        QTest::newRow("channel to the bottom") << "mnuMove_Channel_to_bottom"
                                               << "Playlist";
        QTest::newRow("group up") << "cmdGroup_UP"
                                  << "Grupa";
    }
    void refusedMoveIsReported() {
        QFETCH(QString, command);
        QFETCH(QString, table);
        road::Window window;
        Glavna& w = window.glavna;
        QVERIFY(road::selectGroup(w, QStringLiteral("G")));
        // Row 2 of G is R, which has neighbours on both sides, so each channel command has a move
        // to make. G is group 2, so the group move up has somewhere to go too.
        QVERIFY(w.Data1->setAbsolutePosition(2));
        settle();
        // The trigger is created after the window has loaded. It aborts any update of broj in the
        // named table, so the command's write fails with the text "moves refused".
        QVERIFY(store::execute(db(), QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF broj "
                                                    "ON %1 BEGIN SELECT RAISE(ABORT, "
                                                    "'moves refused'); END")
                                         .arg(table)));
        choose(w, command);
        // Exactly one error must reach the prompter, carrying the store's message. Both the
        // channel and the group orders must be as they were.
        QCOMPARE(window.prompter.errors.size(), 1);
        QVERIFY(window.prompter.errors.first().contains(QLatin1String("moves refused")));
        QCOMPARE(order(QStringLiteral("G")), QStringLiteral("P Q R S T"));
        QCOMPARE(groupOrder(), QStringLiteral("F G H"));
    }

private:
    // Created by init() and destroyed by cleanup() around every test function.
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

QTEST_MAIN(TestMoveCommands)
#include "test_move_commands.moc"
