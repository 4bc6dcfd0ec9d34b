// The group editor window as the user meets it: its order and footers, navigation, the
// delete mode and the select-groups boxes, moves, the sort, deletes, the kind list, the
// snapshot, and the way back to a main window that shows what changed.
#include "group_editor_fixture.h"

#include "support/grid_clicks.h"

#include <QAccessible>
#include <QHeaderView>
#include <QScrollBar>

#include "store/ini_handling.h"
#include "store/sql.h"
#include "window_kit/dialogs/group_dialogs.h"

using group_editor_testing::channelsPerGroup;
using group_editor_testing::db;
using group_editor_testing::GroupEditorFixture;
using group_editor_testing::mainText;
using playlist_fixture::groupNumbers;

namespace {

// Four groups whose kind-then-number order (News, Music, Sport, Movies) differs from
// their number order (News, Movies, Music, Sport), and one channel of no group.
void fillPlaylist() {
    // Each entry reads name:number with an optional kind; only Movies is given VOD, and later
    // tests expect the other three to show as Live, which puts Movies last in the kind-ordered
    // grid.
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Movies:2:VOD Music:3 Sport:4"));
    // Each entry reads channel:group:number, giving News 2, Movies 1, Music 3, Sport 1 and Nowhere
    // 1 channels, eight in all; Nowhere has no Grupa row, so it counts towards the channel footer
    // but never shows as a grid row.
    playlist_fixture::addChannels(
        db(), QStringLiteral("N1:News:1 N2:News:2 V1:Movies:3 M1:Music:4 M2:Music:5 M3:Music:6 "
                             "S1:Sport:7 X1:Nowhere:8"));
}

// What the window shows of its delete mode and select-groups boxes.
QString selectionLook(const Editor_Groups& editor) {
    // Six fields joined by bars: the mode menu text, the tick column width in twips or hidden, the
    // move buttons, the move menu items, the select-all item, and the count of ticked groups; for
    // example, the delete mode just switched on reads on|400|buttons hidden|items off|select
    // all|0.
    const QAction* selectAll = editor.mnuSelect_all_delete_group;
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(editor.mnuMultiselect_delete_groups->text() == mainText(76) ? "on" : "off")
        .arg(editor.TDBGrid1->columnVisible(0)
                 ? QString::number(editor.TDBGrid1->columnWidthTwips(0))
                 : QStringLiteral("hidden"))
        .arg(editor.cmdGroup_UP->isHidden() ? "buttons hidden" : "buttons")
        .arg(editor.mnuMove_group_up2->isEnabled() ? "items" : "items off")
        .arg(!selectAll->isVisible()             ? QStringLiteral("no select-all")
             : selectAll->text() == mainText(70) ? QStringLiteral("select all")
                                                 : QStringLiteral("deselect all"))
        .arg(playlist_fixture::tickedGroups(db()));
}

} // namespace

// Each slot builds its own GroupEditorFixture and fills the playlist itself, so no slot depends on
// another; the slots with a _data partner run once for each row that partner adds.
class TestGroupEditorWindow : public QObject {
    Q_OBJECT

private slots:
    void openersAskForTheEditor_data();
    void openersAskForTheEditor();
    void opensInKindOrderWithFooters();
    void navigationStopsAtTheEnds();
    void selectionStates_data();
    void selectionStates();
    void rowChangeInTheDeleteModeClearsThatGroupsChannelTicks();
    void moves_data();
    void moves();
    void twoMovesMoveTheSameGroup();
    void sortByName_data();
    void sortByName();
    void deletes_data();
    void deletes();
    void headingsStayInSightWithTheTicks();
    void tickCellsTellTheirState();
    void deleteKeyKeepsTheMode();
    void tickBoxClickChoosesTheGroupDeleted();
    void refusedDeleteChangesNothing();
    void editDialogCaseOnlyRenameKeepsEveryChannel();
    void addDialogAddsAGroup();
    void kindListFollowsTheChosenGroup();
    void changeTypeOfAVanishedGroupSaysSo();
    void changeTypeRetypesGroupAndChannels();
    void emptySnapshotSaysSo();
    void captionsFollowTheChosenLanguage();
    void designTextsWithoutALanguage();
    void closingGivesTheMainWindowBack();
};

// Two openers crossed with a playlist that has or lacks groups give four rows.
void TestGroupEditorWindow::openersAskForTheEditor_data() {
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<bool>("withGroups");
    QTest::newRow("button") << false << true;
    QTest::newRow("menu item") << true << true;
    QTest::newRow("button, no groups") << false << false;
    QTest::newRow("menu item, no groups") << true << false;
}

// Checks that the main window sends groupEditorRequested and hides itself only when there are
// groups, whichever opener is used.
void TestGroupEditorWindow::openersAskForTheEditor() {
    QFETCH(bool, fromMenu);
    QFETCH(bool, withGroups);
    GroupEditorFixture f;
    if (withGroups)
        fillPlaylist();
    Glavna main;
    main.Load();
    main.setPrompter(&f.prompter);
    main.show();
    // The spy is made after show(), so it counts only the request raised by the click or menu item
    // below.
    QSignalSpy asked(&main, &Glavna::groupEditorRequested);
    if (fromMenu)
        main.menuItem(QStringLiteral("mnuEdit_all_groups"))->trigger();
    else
        emit main.cmdEdit_Groups->Click();
    // Without groups there is nothing to edit: the main window stays.
    QCOMPARE(asked.size(), withGroups ? 1 : 0);
    // The main window is hidden only in the rows with groups, where the editor was asked for.
    QCOMPARE(main.isHidden(), withGroups);
}

// Checks the grid at load: rows in kind order, News current, the count footers, the hidden columns
// and the group list.
void TestGroupEditorWindow::opensInKindOrderWithFooters() {
    GroupEditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open();
    QVERIFY(f.main->isHidden());
    // The three groups read as Live come first in number order (1, 3, 4), then Movies, the VOD
    // group numbered 2.
    QCOMPARE(f.gridGroups(), QStringLiteral("News Music Sport Movies"));
    QCOMPARE(f.currentGroup(), QStringLiteral("News"));
    // The group column footer is the row count in brackets followed by the caption from
    // mainText(116).
    QCOMPARE(f.editor->TDBGrid1->columnFooter(1), QStringLiteral("( 4 ) ") + mainText(116));
    // Every channel of the playlist, also the one whose group has no row.
    QCOMPARE(f.editor->TDBGrid1->columnFooter(3), QStringLiteral("8"));
    // Column 0 is the tick column that the delete mode and the select-groups boxes show, and
    // column 4 stays hidden as well.
    QVERIFY(!f.editor->TDBGrid1->columnVisible(0));
    QVERIFY(!f.editor->TDBGrid1->columnVisible(4));
    // Five entries: a blank entry at index 0 and then the four group names.
    QCOMPARE(f.editor->Combo_Grupa->count(), 5);
    QCOMPARE(f.editor->Combo_Grupa->itemText(0), QString());
}

// Position 0 is the first of the four rows and 3 is the last; this test checks that no button
// steps past either end.
void TestGroupEditorWindow::navigationStopsAtTheEnds() {
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    Editor_Groups& e = *f.editor;
    // At the first row, cmd_Naz_G_Click leaves the position at 0.
    e.cmd_Naz_G_Click();
    QCOMPARE(e.Data1->AbsolutePosition(), 0);
    e.cmdNap_G_Click();
    QCOMPARE(e.Data1->AbsolutePosition(), 1);
    e.cmdKonec_G_Click();
    QCOMPARE(e.Data1->AbsolutePosition(), 3);
    // cmdNap_G_Click on the last row and cmdKonec_G_Click from there both keep the position at 3.
    e.cmdNap_G_Click();
    e.cmdKonec_G_Click();
    QCOMPARE(e.Data1->AbsolutePosition(), 3);
    e.cmdZac_G_Click();
    QCOMPARE(e.Data1->AbsolutePosition(), 0);
}

// Each row lists space-separated steps that selectionStates turns into clicks, and the look that
// selectionLook must return afterwards.
void TestGroupEditorWindow::selectionStates_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("look");
    // The look at load: mode text off, tick column hidden, move buttons and items usable, no
    // select-all item, nothing ticked.
    const QString off = QStringLiteral("off|hidden|buttons|items|no select-all|0");
    QTest::newRow("at load") << "" << off;
    QTest::newRow("mode on") << "mode"
                             << "on|400|buttons hidden|items off|select all|0";
    QTest::newRow("mode off again") << "mode mode" << off;
    // Select-all ticks all four groups, and the same item then offers to deselect all.
    QTest::newRow("tick all") << "mode all"
                              << "on|400|buttons hidden|items off|deselect all|4";
    QTest::newRow("untick all") << "mode all all"
                                << "on|400|buttons hidden|items off|select all|0";
    QTest::newRow("leaving clears ticks") << "mode all mode" << off;
    // One tick followed by a row change keeps the mode on and the tick, yet the move buttons and
    // items come back.
    QTest::newRow("row change keeps the mode") << "mode tick row"
                                               << "on|400|buttons|items|select all|1";
    // A delete in the mode turns the mode off and returns every field to the load look.
    QTest::newRow("delete ends the mode") << "mode tick delete" << off;
    // Ticking Check1 shows the tick column and the mode text, but keeps the move buttons and items
    // usable.
    QTest::newRow("box ticked") << "box1"
                                << "on|400|buttons|items|select all|0";
    QTest::newRow("box unticked") << "box1 tick box1" << off;
    // After a tick, ticking Check2 while Check1 is on gives the off look with no ticks; the test
    // also checks that Check2 ends up ticked and Check1 not.
    QTest::newRow("switched over") << "box1 tick box2" << off;
    QTest::newRow("box then tick all") << "box2 all"
                                       << "on|400|buttons|items|deselect all|4";
    // Check1 followed by the mode menu item turns everything off rather than on.
    QTest::newRow("box then mode item") << "box1 mode" << off;
}

void TestGroupEditorWindow::selectionStates() {
    QFETCH(QString, steps);
    QFETCH(QString, look);
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    Editor_Groups& e = *f.editor;
    // SkipEmptyParts turns the empty steps of the at-load row into no steps at all, so that row
    // checks the load look.
    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("mode"))
            e.mnuMultiselect_delete_groups->trigger();
        else if (step == QLatin1String("all"))
            e.mnuSelect_all_delete_group->trigger();
        else if (step == QLatin1String("tick"))
            e.TDBGrid1_Column_Toggle(0);
        else if (step == QLatin1String("row"))
            e.cmdNap_G_Click();
        else if (step == QLatin1String("delete"))
            emit e.cmdDelete_group->Click();
        else if (step == QLatin1String("box1"))
            e.Check1->click();
        else if (step == QLatin1String("box2"))
            e.Check2->click();
        // Each step is settled before the next one runs, the same act-then-settle order the other
        // tests follow.
        f.settle();
    }
    QCOMPARE(selectionLook(e), look);
    // The look string cannot tell which box is ticked, so the row ending in box2 checks both boxes
    // directly.
    if (steps.endsWith(QLatin1String("box2"))) {
        QVERIFY(e.Check2->isChecked());
        QVERIFY(!e.Check1->isChecked());
    }
}

// Checks that entering a group's row in the delete mode clears only that group's channel ticks.
void TestGroupEditorWindow::rowChangeInTheDeleteModeClearsThatGroupsChannelTicks() {
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    // Ticks all eight channels in the table, the ungrouped one included, before the mode is
    // switched on.
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("UPDATE Playlist SET izberi=1")));
    f.editor->mnuMultiselect_delete_groups->trigger();
    // The move to Music is the row change that clears the ticks of its channels.
    f.goTo(QStringLiteral("Music"));
    // Music's three channels lost their ticks; the five others keep theirs.
    QCOMPARE(playlist_fixture::tickedChannels(db()), 5);
}

// Each row moves one group by one command and gives the group numbers, the grid order and the
// current group expected afterwards.
void TestGroupEditorWindow::moves_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("current");
    // Sport (4) stands below Music (3): one step up swaps their numbers.
    QTest::newRow("up") << "Sport"
                        << "up"
                        << "News:1 Movies:2 Sport:3 Music:4"
                        << "News Movies Sport Music"
                        << "Sport";
    // Down on Music (3) swaps it with Sport (4), the same result as Sport up; after a move the
    // grid lists rows by number.
    QTest::newRow("down") << "Music"
                          << "down"
                          << "News:1 Movies:2 Sport:3 Music:4"
                          << "News Movies Sport Music"
                          << "Music";
    // News is the first row of the grid and holds number 1, so up changes nothing and the grid
    // keeps kind order.
    QTest::newRow("up on the first row") << "News"
                                         << "up"
                                         << "News:1 Movies:2 Music:3 Sport:4"
                                         << "News Music Sport Movies"
                                         << "News";
    // Movies is the last grid row in kind order although it is numbered 2, so down does nothing:
    // the move goes by grid row, not by number.
    QTest::newRow("down on the last row") << "Movies"
                                          << "down"
                                          << "News:1 Movies:2 Music:3 Sport:4"
                                          << "News Music Sport Movies"
                                          << "Movies";
    // Top gives Sport 1 and pushes each group above it down one place: News 2, Movies 3, Music 4.
    QTest::newRow("top") << "Sport"
                         << "top"
                         << "Sport:1 News:2 Movies:3 Music:4"
                         << "Sport News Movies Music"
                         << "Sport";
    // Bottom gives Music 4 and moves Sport up from 4 to 3 to close the gap.
    QTest::newRow("bottom") << "Music"
                            << "bottom"
                            << "News:1 Movies:2 Sport:3 Music:4"
                            << "News Movies Sport Music"
                            << "Music";
    QTest::newRow("top on the first row") << "News"
                                          << "top"
                                          << "News:1 Movies:2 Music:3 Sport:4"
                                          << "News Music Sport Movies"
                                          << "News";
}

void TestGroupEditorWindow::moves() {
    QFETCH(QString, group);
    QFETCH(QString, command);
    QFETCH(QString, numbers);
    QFETCH(QString, grid);
    QFETCH(QString, current);
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    f.goTo(group);
    Editor_Groups& e = *f.editor;
    // Up goes through the tool button and the other commands through menu items, so both kinds of
    // control are exercised.
    if (command == QLatin1String("up"))
        emit e.cmdGroup_UP->Click();
    else if (command == QLatin1String("down"))
        e.mnuMove_group_down2->trigger();
    else if (command == QLatin1String("top"))
        e.mnuMove_group_top->trigger();
    else
        e.mnuMove_group_bottom->trigger();
    f.settle();
    QCOMPARE(groupNumbers(db()), numbers);
    QCOMPARE(f.gridGroups(), grid);
    QCOMPARE(f.currentGroup(), current);
    // An empty string from invariantFault means the fixture found no broken rule in the tables
    // after the move.
    QCOMPARE(playlist_fixture::invariantFault(db()), QString());
    // The hidden main window's group menus follow the new order.
    QCOMPARE(f.main->Data2->RecordCount(), 4);
}

// Checks that a second up acts on the group moved by the first, now that the grid lists rows by
// number.
void TestGroupEditorWindow::twoMovesMoveTheSameGroup() {
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    f.goTo(QStringLiteral("Sport"));
    emit f.editor->cmdGroup_UP->Click();
    f.settle();
    emit f.editor->cmdGroup_UP->Click();
    f.settle();
    // Sport goes from 4 to 3 and then to 2; Music goes from 3 to 4 and Movies from 2 to 3.
    QCOMPARE(groupNumbers(db()), QStringLiteral("News:1 Sport:2 Movies:3 Music:4"));
    QCOMPARE(f.currentGroup(), QStringLiteral("Sport"));
    // After a move the editor lists rows by number, so the current row still holds Sport for the
    // second click.
    QVERIFY(f.editor->listsByNumber());
}

void TestGroupEditorWindow::sortByName_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("numbers");
    QTest::newRow("yes") << true << "Movies:1 Music:2 News:3 Sport:4";
    QTest::newRow("no") << false << "News:1 Movies:2 Music:3 Sport:4";
}

void TestGroupEditorWindow::sortByName() {
    QFETCH(bool, yes);
    QFETCH(QString, numbers);
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    // The answer is queued before the click, because ticking Check3 asks the question at once.
    f.prompter.answers << yes;
    f.editor->Check3->click();
    // Exactly one question is asked, with this exact text including the leading blank.
    QCOMPARE(f.prompter.questions, QStringList{QStringLiteral(" Sorting Groups by Name ?")});
    // Yes numbers the groups alphabetically (Movies 1, Music 2, News 3, Sport 4); no leaves the
    // numbers as they were.
    QCOMPARE(groupNumbers(db()), numbers);
    // The box unticks itself after either answer.
    QVERIFY(!f.editor->Check3->isChecked());
    if (yes) // the main window lists the new order too
        QCOMPARE(f.mainGroups(), QStringLiteral("Music News Sport Movies"));
}

// Each row gives steps, then the group numbers, the channels per group and the current group
// expected after the delete.
void TestGroupEditorWindow::deletes_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("current");
    // Deleting Music closes the gap (Sport goes from 4 to 3), takes Music's three channels with it
    // and makes Sport, the next row, current.
    QTest::newRow("current group") << "Music delete"
                                   << "News:1 Movies:2 Sport:3"
                                   << "Movies:1 News:2 Nowhere:1 Sport:1"
                                   << "Sport";
    // Deleting Movies, the last row, makes News, the first row, current.
    QTest::newRow("last row") << "Movies delete"
                              << "News:1 Music:2 Sport:3"
                              << "Music:3 News:2 Nowhere:1 Sport:1"
                              << "News";
    // With News and Sport ticked, the delete removes both groups and their channels, and the two
    // groups left are numbered 1 and 2.
    QTest::newRow("ticked groups") << "mode News tick Sport tick delete"
                                   << "Movies:1 Music:2"
                                   << "Movies:1 Music:3 Nowhere:1"
                                   << "Music";
    // In the mode with nothing ticked, delete removes nothing, not even the current group.
    QTest::newRow("mode with none ticked") << "mode delete"
                                           << "News:1 Movies:2 Music:3 Sport:4"
                                           << "Movies:1 Music:3 News:2 Nowhere:1 Sport:1"
                                           << "News";
}

void TestGroupEditorWindow::deletes() {
    QFETCH(QString, steps);
    QFETCH(QString, numbers);
    QFETCH(QString, channels);
    QFETCH(QString, current);
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    Editor_Groups& e = *f.editor;
    // Words other than the three keywords are group names to go to, so steps can mix navigation
    // with commands.
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("mode"))
            e.mnuMultiselect_delete_groups->trigger();
        else if (step == QLatin1String("tick"))
            e.TDBGrid1_Column_Toggle(0);
        else if (step == QLatin1String("delete"))
            e.mnuDelete_group2->trigger();
        else
            f.goTo(step);
        f.settle();
    }
    QCOMPARE(groupNumbers(db()), numbers);
    QCOMPARE(channelsPerGroup(), channels);
    QCOMPARE(f.currentGroup(), current);
    // Whatever the row did, the mode menu ends with the off text, mainText(77).
    QCOMPARE(e.mnuMultiselect_delete_groups->text(), mainText(77));
    // The count is the number of colons in the expected numbers; for example, News:1 Movies:2
    // Sport:3 gives ( 3 ).
    QCOMPARE(e.TDBGrid1->columnFooter(1),
             QStringLiteral("( %1 ) ").arg(numbers.count(QLatin1Char(':'))) + mainText(116));
    // The hidden main window lists what is left.
    QCOMPARE(f.main->Data2->RecordCount(), e.Data1->RecordCount());
}

// A click on the box of a group that is not current ticks that group and makes it
// current; the ticked delete removes it and only it.
void TestGroupEditorWindow::tickBoxClickChoosesTheGroupDeleted() {
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    Editor_Groups& e = *f.editor;
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    e.mnuMultiselect_delete_groups->trigger();
    f.goTo(QStringLiteral("News"));

    // Row 2 in kind order (News, Music, Sport, Movies) is Sport.
    QVERIFY(grid_clicks::clickTickBox(e.TDBGrid1, 2));
    QCOMPARE(f.currentGroup(), QStringLiteral("Sport"));
    // Only Sport has a nonzero izberi, so the click ticked only the group it landed on.
    QCOMPARE(store::scalar(db(), QStringLiteral("SELECT group_concat(grupa, ',') FROM Grupa "
                                                "WHERE izberi<>0"))
                 .toString(),
             QStringLiteral("Sport"));

    e.mnuDelete_group2->trigger();
    f.settle();
    // Listed by number, the groups left keep their order with Sport gone.
    QCOMPARE(store::scalar(db(), QStringLiteral("SELECT group_concat(grupa, ',') FROM (SELECT "
                                                "grupa FROM Grupa ORDER BY broj)"))
                 .toString(),
             QStringLiteral("News,Movies,Music"));
}

// Ticking groups shows the tick column; every heading stays in sight beside it, with no
// scroll bar across the grid.
void TestGroupEditorWindow::headingsStayInSightWithTheTicks() {
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    Editor_Groups& e = *f.editor;
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    // The tick column is shown once through the delete mode and once through Check1; each pass
    // switches it off again so the next pass starts from the load state.
    for (const bool deleteMode : {true, false}) {
        if (deleteMode)
            e.mnuMultiselect_delete_groups->trigger();
        else
            e.Check1->click();
        f.settle();
        QTableView* view = e.TDBGrid1->view();
        QVERIFY(e.TDBGrid1->columnVisible(0));
        QHeaderView* headings = view->horizontalHeader();
        // Columns 0 to 3 are checked; column 4 stays hidden.
        for (int column = 0; column < 4; ++column) {
            // A column's right edge is its start within the viewport plus its width, and it must
            // fit in the viewport width.
            const int right =
                headings->sectionViewportPosition(column) + headings->sectionSize(column);
            QVERIFY2(right <= view->viewport()->width(),
                     qPrintable(QStringLiteral("column %1 ends at %2 of %3")
                                    .arg(column)
                                    .arg(right)
                                    .arg(view->viewport()->width())));
        }
        // A maximum of 0 means the horizontal scroll bar has no range to scroll.
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        if (deleteMode)
            e.mnuMultiselect_delete_groups->trigger();
        else
            e.Check1->click();
        f.settle();
    }
}

// A screen reader hears each tick box of the delete mode as a check box, ticked or not,
// also after a click on the box of a row that was not current.
void TestGroupEditorWindow::tickCellsTellTheirState() {
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    Editor_Groups& e = *f.editor;
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    e.mnuMultiselect_delete_groups->trigger();
    f.goTo(QStringLiteral("News"));
    // The click lands on row 2, which is Sport, while News is current.
    QVERIFY(grid_clicks::clickTickBox(e.TDBGrid1, 2));

    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(e.TDBGrid1->view());
    QVERIFY(grid && grid->tableInterface());
    QStringList heard;
    // Every row's column-0 cell must be checkable and carry a name, and its checked state is
    // recorded beside the group name.
    for (int row = 0; row < e.Data1->RecordCount(); ++row) {
        QAccessibleInterface* cell = grid->tableInterface()->cellAt(row, 0);
        QVERIFY(cell);
        QVERIFY(cell->state().checkable);
        QVERIFY(!cell->text(QAccessible::Name).isEmpty());
        heard << e.Data1->value(row, QStringLiteral("grupa")).toString() +
                     (cell->state().checked ? QStringLiteral(":ticked")
                                            : QStringLiteral(":not ticked"));
    }
    QCOMPARE(heard.join(QLatin1Char(' ')),
             QStringLiteral("News:not ticked Music:not ticked Sport:ticked Movies:not ticked"));
}

void TestGroupEditorWindow::deleteKeyKeepsTheMode() {
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    Editor_Groups& e = *f.editor;
    e.mnuMultiselect_delete_groups->trigger();
    f.goTo(QStringLiteral("Sport"));
    e.TDBGrid1_Column_Toggle(0);
    f.goTo(QStringLiteral("Music"));
    // The Delete key goes to the grid's view, not through the delete button or menu item.
    QTest::keyClick(e.TDBGrid1->view(), Qt::Key_Delete);
    f.settle();
    // Only the current group went; the mode and the other tick stay.
    QCOMPARE(groupNumbers(db()), QStringLiteral("News:1 Movies:2 Sport:3"));
    QCOMPARE(e.mnuMultiselect_delete_groups->text(), mainText(76));
    QCOMPARE(playlist_fixture::tickedGroups(db()), 1);
    QVERIFY(e.TDBGrid1->columnVisible(0));
}

void TestGroupEditorWindow::refusedDeleteChangesNothing() {
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    f.goTo(QStringLiteral("Music"));
    // The trigger aborts any delete from Playlist, so removing Music's channels fails partway.
    QVERIFY(playlist_fixture::run(
        db(), QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Playlist "
                             "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")));
    // The whole database dump is taken after the trigger exists, so the check below covers every
    // table.
    const QString before = playlist_fixture::dump(db());
    emit f.editor->cmdDelete_group->Click();
    f.settle();
    QCOMPARE(playlist_fixture::dump(db()), before);
    // Exactly one error is reported, and its text begins with mainText(351).
    QCOMPARE(f.prompter.errors.size(), 1);
    QVERIFY(f.prompter.errors.first().startsWith(mainText(351)));
    // The grid still shows all four groups.
    QCOMPARE(f.editor->Data1->RecordCount(), 4);
}

void TestGroupEditorWindow::editDialogCaseOnlyRenameKeepsEveryChannel() {
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    f.goTo(QStringLiteral("Music"));
    // The row is noted so the check below can show the renamed group keeps its place.
    const int row = f.editor->Data1->AbsolutePosition();
    emit f.editor->cmdEdit_group->Click();
    // The edit dialog is found as a child of the editor; the checks that follow require it to be
    // modal and enabled.
    auto* dialog = f.editor->findChild<window_kit::Edit_Group*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isEnabled());
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->txtGroup->text(), QStringLiteral("Music"));
    dialog->txtGroup->setText(QStringLiteral("MUSIC"));
    emit dialog->cmdSave->Click();
    // Deferred deletes are delivered so anything the save scheduled for deletion is gone before
    // the editor is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.settle();
    QVERIFY(f.prompter.errors.isEmpty());
    QVERIFY(f.editor->isEnabled());
    // A rename that only changes case keeps all three of Music's channels under the new name
    // MUSIC.
    QCOMPARE(channelsPerGroup(), QStringLiteral("MUSIC:3 Movies:1 News:2 Nowhere:1 Sport:1"));
    QCOMPARE(f.editor->Data1->AbsolutePosition(), row);
    QCOMPARE(f.currentGroup(), QStringLiteral("MUSIC"));
    QVERIFY(f.mainGroups().contains(QStringLiteral("MUSIC")));
    // The index must be above 0, because index 0 is the blank entry.
    QVERIFY(f.editor->Combo_Grupa->findText(QStringLiteral("MUSIC"),
                                            Qt::MatchExactly | Qt::MatchCaseSensitive) > 0);
}

void TestGroupEditorWindow::addDialogAddsAGroup() {
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    emit f.editor->cmdNew_group->Click();
    auto* dialog = f.editor->findChild<window_kit::Add_Group*>();
    QVERIFY(dialog);
    dialog->txtIme->setText(QStringLiteral("Kids"));
    emit dialog->cmdSave->Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.settle();
    // The new group takes number 5, one past the highest number so far.
    QCOMPARE(groupNumbers(db()), QStringLiteral("News:1 Movies:2 Music:3 Sport:4 Kids:5"));
    QCOMPARE(f.editor->TDBGrid1->columnFooter(1), QStringLiteral("( 5 ) ") + mainText(116));
    // The hidden main window's list grows to five as well.
    QCOMPARE(f.main->Data2->RecordCount(), 5);
}

void TestGroupEditorWindow::kindListFollowsTheChosenGroup() {
    GroupEditorFixture f;
    // Film appears twice with two kinds, and Mixed has a kind written as Live/VOD; no channels are
    // added.
    playlist_fixture::addGroups(db(), QStringLiteral("Film:1:VOD Mixed:2:Live/VOD Film:3:Radio"));
    f.open();
    Editor_Groups& e = *f.editor;
    // The kind of the first row of that name.
    GroupEditorFixture::userChooses(e.Combo_Grupa, e.Combo_Grupa->findText(QStringLiteral("Film")));
    QCOMPARE(e.Combo_type->currentText(), QStringLiteral("VOD"));
    // A kind the list does not offer leaves the choice as it was.
    GroupEditorFixture::userChooses(e.Combo_Grupa,
                                    e.Combo_Grupa->findText(QStringLiteral("Mixed")));
    QCOMPARE(e.Combo_type->currentText(), QStringLiteral("VOD"));
}

void TestGroupEditorWindow::changeTypeOfAVanishedGroupSaysSo() {
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    Editor_Groups& e = *f.editor;
    // The list was filled before the group got another name.
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("UPDATE Grupa SET grupa='Kids' "
                                                       "WHERE grupa='Music'")));
    // The dump is taken after the rename, so it holds the state the failed change must leave
    // alone.
    const QString before = playlist_fixture::dump(db());
    // The list still offers Music because it was filled when the editor opened.
    GroupEditorFixture::userChooses(e.Combo_Grupa,
                                    e.Combo_Grupa->findText(QStringLiteral("Music")));
    GroupEditorFixture::userChooses(e.Combo_type, 3);
    emit e.cmdChange_type->Click();
    QCOMPARE(playlist_fixture::dump(db()), before);
    // One message, mainText(350), and the dump matches, so nothing was retyped.
    QCOMPARE(f.prompter.messages, QStringList{mainText(350)});
}

void TestGroupEditorWindow::changeTypeRetypesGroupAndChannels() {
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    Editor_Groups& e = *f.editor;
    // Clicked before any group is chosen, the button only reports mainText(140).
    emit e.cmdChange_type->Click();
    GroupEditorFixture::userChooses(e.Combo_Grupa,
                                    e.Combo_Grupa->findText(QStringLiteral("Music")));
    // Choosing a group sets the kind list to that group's kind, Live for Music.
    QCOMPARE(e.Combo_type->currentText(), QStringLiteral("Live"));
    // A click with index 0 reports mainText(141); the query below shows that Music is not left
    // with that kind.
    GroupEditorFixture::userChooses(e.Combo_type, 0);
    emit e.cmdChange_type->Click();
    // Index 3 is the kind the query below finds on Music, Radio, and this click reports
    // mainText(142).
    GroupEditorFixture::userChooses(e.Combo_type, 3);
    emit e.cmdChange_type->Click();
    QCOMPARE(f.prompter.messages, (QStringList{mainText(140), mainText(141), mainText(142)}));
    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("SELECT (SELECT type FROM Grupa WHERE grupa='Music'), "
                                      "(SELECT COUNT(*) FROM Playlist WHERE grupa='Music' AND "
                                      "type='Radio')")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("Radio"));
    // All three of Music's channels carry the new kind as well as the group row.
    QCOMPARE(query.value(1).toInt(), 3);
    // Kind order: Music is now listed after the Live and VOD groups.
    QCOMPARE(f.gridGroups(), QStringLiteral("News Sport Music Movies"));
}

void TestGroupEditorWindow::emptySnapshotSaysSo() {
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    const QString before = playlist_fixture::dump(db());
    // With an empty snapshot the restore leaves the dump unchanged and reports mainText(21).
    emit f.editor->cmdChannel_undo2->Click();
    QCOMPARE(playlist_fixture::dump(db()), before);
    QCOMPARE(f.prompter.messages, QStringList{mainText(21)});
    // The second restore button gives the same message, so two are recorded.
    emit f.editor->cmdLast_undo->Click();
    QCOMPARE(f.prompter.messages, (QStringList{mainText(21), mainText(21)}));
}

void TestGroupEditorWindow::captionsFollowTheChosenLanguage() {
    GroupEditorFixture f;
    fillPlaylist();
    // Keys are written as section/number; the percent-encoded Main/123 text is expected to show as
    // Gruppen wählen.
    playlist_fixture::writeLanguage(f.file(QStringLiteral("Test.lng")),
                                    {{"Main/116", "Gruppen"},
                                     {"Main/77", "Mehrere löschen"},
                                     {"Main/76", "Mehrfachauswahl aus"},
                                     {"Main/13", "Gruppe hoch"},
                                     {"Main/29", "Ende"},
                                     {"Main/123", "Gruppen w%C3%A4hlen"},
                                     {"Main/151", "Erste Gruppe"},
                                     {"Main/10", "Gruppe"},
                                     {"Channel/6", "Wiederherstellen"},
                                     {"Add_group/3", "Suchen und ersetzen"}});
    // The settings point to Test.lng before open(), so the editor reads that file when it is
    // built.
    INIhandling::Write_Ini(QStringLiteral("Jezik"), QStringLiteral("1"), QStringLiteral("Test.lng"),
                           f.file(QStringLiteral("Settings.ini")));
    f.open();
    Editor_Groups& e = *f.editor;
    QCOMPARE(e.mnuGroups_hide->title(), QStringLiteral("Gruppen"));
    QCOMPARE(e.mnuMultiselect_delete_groups->text(), QStringLiteral("Mehrere löschen"));
    QCOMPARE(e.mnuExit->text(), QStringLiteral("Ende"));
    // The Exit menu item and the cmdIzlaz button both take Main/29.
    QCOMPARE(e.cmdIzlaz->Caption(), QStringLiteral("Ende"));
    // Both select-groups boxes take the same key, Main/123.
    QCOMPARE(e.Check1->text(), QStringLiteral("Gruppen wählen"));
    QCOMPARE(e.Check2->text(), QStringLiteral("Gruppen wählen"));
    QCOMPARE(e.Frame8->title(), QStringLiteral("Wiederherstellen"));
    QCOMPARE(e.Frame1_3->title(), QStringLiteral("Suchen und ersetzen"));
    // Five tool buttons are padded with two blanks, the others are not.
    QCOMPARE(e.cmdGroup_UP->toolTip(), QStringLiteral("  Gruppe hoch  "));
    QCOMPARE(e.cmdZac_G->toolTip(), QStringLiteral("Erste Gruppe"));
    // Keys the file lacks leave empty texts.
    QCOMPARE(e.cmdNew_group->toolTip(), QStringLiteral("    "));
    QCOMPARE(e.Frame6->title(), QString());
    QCOMPARE(e.TDBGrid1->columnCaption(1), QStringLiteral("Gruppe"));
    // The footer is built from the translated Main/116 with the row count of four.
    QCOMPARE(e.TDBGrid1->columnFooter(1), QStringLiteral("( 4 ) Gruppen"));
    // The delete mode works in any language.
    e.mnuMultiselect_delete_groups->trigger();
    // With the mode on, the menu shows the translated Main/76 text.
    QCOMPARE(e.mnuMultiselect_delete_groups->text(), QStringLiteral("Mehrfachauswahl aus"));
    QVERIFY(e.TDBGrid1->columnVisible(0));
}

void TestGroupEditorWindow::designTextsWithoutALanguage() {
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    Editor_Groups& e = *f.editor;
    QCOMPARE(e.mnuGroups_hide->title(), QStringLiteral("Groups"));
    QCOMPARE(e.mnuMultiselect_delete_groups->text(), QStringLiteral("Multiselect delete groups"));
    QCOMPARE(e.Frame6->title(), QStringLiteral("Sort groups"));
    QCOMPARE(e.cmdIzlaz->Caption(), QStringLiteral("Exit"));
    QCOMPARE(e.cmdChannel_undo2->toolTip(), QStringLiteral(" Restore original playlist "));
    // The window title is the design text after 57 blanks.
    QCOMPARE(e.windowTitle(), QString(57, QLatin1Char(' ')) + QStringLiteral("Groups editor"));
}

void TestGroupEditorWindow::closingGivesTheMainWindowBack() {
    GroupEditorFixture f;
    fillPlaylist();
    f.open();
    // The spy is made before Exit, so it catches the single closed signal.
    QSignalSpy closed(f.editor.data(), &Editor_Groups::closed);
    f.editor->mnuExit->trigger();
    // Deferred deletes are delivered so that f.editor reads null, showing the window was deleted
    // and not only hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(closed.size(), 1);
    QVERIFY(f.editor.isNull());
    // The main window that open() hid is visible again.
    QVERIFY(f.main->isVisible());
}

// QTEST_MAIN builds the application object and runs every private slot of this class in order.
QTEST_MAIN(TestGroupEditorWindow)
#include "test_group_editor_window.moc"
