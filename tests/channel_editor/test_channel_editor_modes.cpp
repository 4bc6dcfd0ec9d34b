// The channel editor's selection modes as the user meets them: what each mode hides,
// disables and shows, which ticks select-all, leaving a mode and "Disable multiselect
// mode" touch, the tick cell, and the ticked moves of the popup menu.
#include "editor_commands.h"

using namespace channel_editor_testing;

namespace {

// Every button that some mode may hide. Its order is the order visibleButtons reports, so the
// "all" expectation is simply this list joined by blanks.
const QStringList kButtons{QStringLiteral("cmdChannel_up"),     QStringLiteral("cmdChannel_down"),
                           QStringLiteral("cmdChannel_delete"), QStringLiteral("cmdChannel_new"),
                           QStringLiteral("cmdChannel_edit"),   QStringLiteral("cmdZac_P"),
                           QStringLiteral("cmdNaz_P"),          QStringLiteral("cmdNap_P"),
                           QStringLiteral("cmdKonec_P"),        QStringLiteral("cmdPlay")};

// Empty gets no channels, so modeItemsDoNothingOnAnEmptyGrid has a group whose grid holds no rows.
// Music's four channels are the rows the other tests tick and move.
void fillPlaylist() {
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Music:2 Empty:3"));
    playlist_fixture::addChannels(
        db(), QStringLiteral("N1:News:1 N2:News:2 M1:Music:3 M2:Music:4 M3:Music:5 M4:Music:6"));
}

// The names of the kButtons that are not hidden, blank-separated and in kButtons order. Each name
// must exist as a Gumb child, because the lookup is not checked for null.
QString visibleButtons(Editor_Channels& e) {
    QStringList shown;
    for (const QString& name : kButtons) {
        if (!e.findChild<controls::Gumb*>(name)->isHidden())
            shown << name;
    }
    return shown.join(QLatin1Char(' '));
}

// "item:1" enabled, "item:0" disabled, for each item named in `wanted`.
QString enabledItems(Editor_Channels& e, const QString& wanted) {
    // Only the part before ':' is read. The answer is rebuilt in the same "name:flag" form, so a
    // modes_data row passes its expected string both as the query and as the value to compare.
    QStringList out;
    for (const QString& entry : wanted.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0);
        const QAction* item = e.findChild<QAction*>(name);
        // Names that are not QActions are taken as submenus, and the enabled state of the
        // submenu's menuAction is read.
        if (!item)
            item = e.findChild<QMenu*>(name)->menuAction();
        out << name + (item->isEnabled() ? QStringLiteral(":1") : QStringLiteral(":0"));
    }
    return out.join(QLatin1Char(' '));
}

// This is empty when neither select-all item is visible, which is what the rows outside a
// selection expect.
QString shownSelectAll(Editor_Channels& e) {
    QStringList out;
    if (e.mnuSelect_all->isVisible())
        out << QStringLiteral("mnuSelect_all");
    if (e.mnuSelect_all_delete->isVisible())
        out << QStringLiteral("mnuSelect_all_delete");
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestChannelEditorModes : public QObject {
    Q_OBJECT

private slots:
    void modes_data();
    void modes();
    void selectAllTicksAndClearsTheGroup();
    void leavingClearsEveryTickTheModeSet();
    void disableClearsEveryTickAndTheNextDeleteEndsTheSelection();
    void tickCellTogglesOnlyInItsColumn();
    void modeItemsDoNothingOnAnEmptyGrid();
    void tickedMoves_data();
    void tickedMoves();
};

void TestChannelEditorModes::modes_data() {
    QTest::addColumn<QString>("commands");
    QTest::addColumn<bool>("ticksShown");
    QTest::addColumn<int>("moveCaption");
    QTest::addColumn<int>("deleteCaption");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("selectAll");

    // The normal row expects every button, each listed item enabled and no select-all item.
    const QString all = kButtons.join(QLatin1Char(' '));
    const QString navigation = QStringLiteral("cmdZac_P cmdNaz_P cmdNap_P cmdKonec_P");
    const QString normalItems =
        QStringLiteral("mnuAddChannelClick:1 mnuMultiselect_delete_channels:1 "
                       "mnuMulitiselect_move_to_group:1 mnuxxx:1 mnuDelete_channel:1 mnuCopy:1");
    // This row presses nothing and gives the baseline: the move caption is mainText(68) and the
    // delete caption is mainText(74).
    QTest::newRow("normal") << "" << false << 68 << 74 << all << normalItems << "";
    // The move selection hides every button, disables adding and single deleting, and changes the
    // move item's caption to mainText(69).
    QTest::newRow("move selection")
        << "mnuMulitiselect_move_to_group" << true << 69 << 74 << ""
        << "mnuAddChannelClick:0 mnuMultiselect_delete_channels:0 "
           "mnuMulitiselect_move_to_group:1 mnuxxx:1 mnuDelete_channel:0 mnuCopy:1"
        << "mnuSelect_all";
    // A second press of the same item leaves the mode, and every check matches the normal row
    // again.
    QTest::newRow("move selection left")
        << "mnuMulitiselect_move_to_group mnuMulitiselect_move_to_group" << false << 68 << 74 << all
        << normalItems << "";
    // The copy selection shows the ticks but leaves the move caption at mainText(68), and only the
    // four navigation buttons stay visible.
    QTest::newRow("copy selection")
        << "mnuMultiselect_copy_to_group" << true << 68 << 74 << navigation
        << "mnuAddChannelClick:0 mnuMultiselect_delete_channels:0 "
           "mnuMulitiselect_move_to_group:1 mnuxxx:1 mnuDelete_channel:0 mnuCopy:1"
        << "mnuSelect_all";
    // The delete selection keeps only the delete button, disables both group menus and shows
    // mnuSelect_all_delete in place of mnuSelect_all.
    QTest::newRow("delete selection")
        << "mnuMultiselect_delete_channels" << true << 68 << 76 << "cmdChannel_delete"
        << "mnuAddChannelClick:0 mnuMultiselect_delete_channels:1 "
           "mnuMulitiselect_move_to_group:0 mnuxxx:0 mnuDelete_channel:1 mnuCopy:1"
        << "mnuSelect_all_delete";
    QTest::newRow("delete selection left")
        << "mnuMultiselect_delete_channels mnuMultiselect_delete_channels" << false << 68 << 74
        << all << normalItems << "";
    // The disabled items cannot start the other mode.
    QTest::newRow("no delete selection from the move selection")
        << "mnuMulitiselect_move_to_group mnuMultiselect_delete_channels" << true << 69 << 74 << ""
        << "mnuAddChannelClick:0 mnuMultiselect_delete_channels:0 "
           "mnuMulitiselect_move_to_group:1 mnuxxx:1 mnuDelete_channel:0 mnuCopy:1"
        << "mnuSelect_all";
    QTest::newRow("no move selection from the delete selection")
        << "mnuMultiselect_delete_channels mnuMulitiselect_move_to_group" << true << 68 << 76
        << "cmdChannel_delete"
        << "mnuAddChannelClick:0 mnuMultiselect_delete_channels:1 "
           "mnuMulitiselect_move_to_group:0 mnuxxx:0 mnuDelete_channel:1 mnuCopy:1"
        << "mnuSelect_all_delete";
    // "Disable multiselect mode" hides the ticks and brings the items back, but the mode
    // item keeps its on caption: its next click leaves the mode.
    QTest::newRow("disable in the move selection")
        << "mnuMulitiselect_move_to_group mnuDisable_multiselect_mode" << false << 69 << 74 << all
        << normalItems << "mnuSelect_all";
    // Starting the copy selection from the move selection keeps the move caption at mainText(69),
    // but the buttons shrink to navigation only.
    QTest::newRow("copy selection from the move selection")
        << "mnuMulitiselect_move_to_group mnuMultiselect_copy_to_group" << true << 69 << 74
        << navigation
        << "mnuAddChannelClick:0 mnuMultiselect_delete_channels:0 "
           "mnuMulitiselect_move_to_group:1 mnuxxx:1 mnuDelete_channel:0 mnuCopy:1"
        << "mnuSelect_all";
}

void TestChannelEditorModes::modes() {
    QFETCH(QString, commands);
    QFETCH(bool, ticksShown);
    QFETCH(int, moveCaption);
    QFETCH(int, deleteCaption);
    QFETCH(QString, buttons);
    QFETCH(QString, items);
    QFETCH(QString, selectAll);
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    // SkipEmptyParts makes the empty command string of the "normal" row press nothing.
    for (const QString& command : commands.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        press(e, command);

    QCOMPARE(e.TDBGrid1->columnVisible(0), ticksShown);
    // The width is only checked while the column is shown. In a mode it is 400 twips, whereas
    // select-all in selectAllTicksAndClearsTheGroup leaves it at 300.
    if (ticksShown)
        QCOMPARE(e.TDBGrid1->columnWidthTwips(0), 400);
    QCOMPARE(e.mnuMulitiselect_move_to_group->text(), mainText(moveCaption));
    QCOMPARE(e.mnuMultiselect_delete_channels->text(), mainText(deleteCaption));
    QCOMPARE(visibleButtons(e), buttons);
    QCOMPARE(enabledItems(e, items), items);
    QCOMPARE(shownSelectAll(e), selectAll);
    // No row of this table makes mnuPlayChannel visible.
    QVERIFY(!e.mnuPlayChannel->isVisible());
    QVERIFY(f.prompter.errors.isEmpty());
}

void TestChannelEditorModes::selectAllTicksAndClearsTheGroup() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    // N1 is in News, so this tick lies outside the Music grid the select-all works on.
    QVERIFY(tick(QStringLiteral("N1")));
    press(e, QStringLiteral("mnuMulitiselect_move_to_group"));
    QCOMPARE(e.mnuSelect_all->text(), mainText(70));

    press(e, QStringLiteral("mnuSelect_all"));
    // The first press ticks every Music row, and N1 stays ticked. The caption turns from
    // mainText(70) to mainText(71), and the first grid row's izberi field reads true.
    QCOMPARE(tickedNames(), QStringLiteral("N1 M1 M2 M3 M4"));
    QCOMPARE(e.mnuSelect_all->text(), mainText(71));
    QVERIFY(e.TDBGrid1->columnVisible(0));
    QCOMPARE(e.TDBGrid1->columnWidthTwips(0), 300);
    QVERIFY(e.Data1->value(0, QStringLiteral("izberi")).toBool());

    press(e, QStringLiteral("mnuSelect_all"));
    // The second press clears only Music's ticks, leaving N1 from the other group.
    QCOMPARE(tickedNames(), QStringLiteral("N1"));
    QCOMPARE(e.mnuSelect_all->text(), mainText(70));
}

void TestChannelEditorModes::leavingClearsEveryTickTheModeSet() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("News"));
    Editor_Channels& e = *f.editor;
    press(e, QStringLiteral("mnuMulitiselect_move_to_group"));
    QVERIFY(standOn(e, QStringLiteral("N2")));
    // This ticks the current row, N2, through the tick column.
    e.TDBGrid1_Column_Toggle(0);

    // Another group: the layout hides the ticks, the mode stays on.
    EditorFixture::userChooses(e.ComboGroup, e.ComboGroup->findText(QStringLiteral("Music")));
    QVERIFY(!e.TDBGrid1->columnVisible(0));
    QCOMPARE(e.mnuMulitiselect_move_to_group->text(), mainText(69));
    QCOMPARE(visibleButtons(e), QString());
    // Select-all brings the tick column back in the new group and adds Music's rows to N2.
    press(e, QStringLiteral("mnuSelect_all"));
    QVERIFY(e.TDBGrid1->columnVisible(0));
    QCOMPARE(tickedNames(), QStringLiteral("N2 M1 M2 M3 M4"));

    // The mode ends with every tick it set, the one out of sight in News too: no later
    // command may take a tick the user no longer sees.
    press(e, QStringLiteral("mnuMulitiselect_move_to_group"));
    QCOMPARE(tickedNames(), QString());
    QCOMPARE(e.mnuMulitiselect_move_to_group->text(), mainText(68));
}

void TestChannelEditorModes::disableClearsEveryTickAndTheNextDeleteEndsTheSelection() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    press(e, QStringLiteral("mnuMultiselect_delete_channels"));
    QVERIFY(tick(QStringLiteral("N1 M2")));

    press(e, QStringLiteral("mnuDisable_multiselect_mode"));
    QCOMPARE(tickedNames(), QString());
    // The disable clears N1 in News as well as M2, yet the delete item keeps its in-mode caption
    // mainText(76).
    QVERIFY(!e.TDBGrid1->columnVisible(0));
    QCOMPARE(e.mnuMultiselect_delete_channels->text(), mainText(76));

    // Still the delete selection, with nothing ticked: nothing goes, and the selection ends.
    press(e, QStringLiteral("cmdChannel_delete"));
    QCOMPARE(playlist_fixture::channelOrder(db(), QStringLiteral("Music")),
             QStringLiteral("M1 M2 M3 M4"));
    QCOMPARE(e.mnuMultiselect_delete_channels->text(), mainText(74));
    // Ending the delete selection restores every button and the off caption mainText(74).
    QCOMPARE(visibleButtons(e), kButtons.join(QLatin1Char(' ')));
}

void TestChannelEditorModes::tickCellTogglesOnlyInItsColumn() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    // No mode is entered here, so toggling works outside a selection too.
    QVERIFY(standOn(e, QStringLiteral("M3")));
    // A toggle from any column but 0 is ignored. Two toggles in column 0 tick M3 and then untick
    // it.
    emit e.TDBGrid1->Column_Toggle(2);
    QCOMPARE(tickedNames(), QString());
    emit e.TDBGrid1->Column_Toggle(0);
    QCOMPARE(tickedNames(), QStringLiteral("M3"));
    emit e.TDBGrid1->Column_Toggle(0);
    QCOMPARE(tickedNames(), QString());
}

void TestChannelEditorModes::modeItemsDoNothingOnAnEmptyGrid() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Empty"));
    Editor_Channels& e = *f.editor;
    // The grid is empty. Each of the five mode and move items below must then leave the captions,
    // the hidden tick column and the full button row unchanged.
    QCOMPARE(e.Data1->RecordCount(), 0);
    for (const char* name : {"mnuMulitiselect_move_to_group", "mnuMultiselect_copy_to_group",
                             "mnuMultiselect_delete_channels", "mnuMultiselect_move_to_top",
                             "mnuMultiselect_move_to_bottom"})
        press(e, QString::fromLatin1(name));
    QVERIFY(!e.TDBGrid1->columnVisible(0));
    QCOMPARE(e.mnuMulitiselect_move_to_group->text(), mainText(68));
    QCOMPARE(e.mnuMultiselect_delete_channels->text(), mainText(74));
    QCOMPARE(visibleButtons(e), kButtons.join(QLatin1Char(' ')));
}

// ticks are the Main channels ticked besides P1 (the test adds P1). order is Main's channel order
// afterwards, and ticksAfter lists every ticked name afterwards.
void TestChannelEditorModes::tickedMoves_data() {
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("ticksAfter");
    QTest::addColumn<bool>("ticksShown");

    // With C and D ticked, the block moves above B: A B C D E becomes A C D B E, and the ticks
    // stay in place.
    QTest::newRow("up") << "C D"
                        << "mnuMultiselect_move_up"
                        << "A C D B E"
                        << "P1 C D" << true;
    QTest::newRow("down") << "B C"
                          << "mnuMultiselect_move_down"
                          << "A D B C E"
                          << "P1 B C" << true;
    // E is already last here, and the result puts E before D: A B C E D.
    QTest::newRow("down at the bottom") << "D E"
                                        << "mnuMultiselect_move_down"
                                        << "A B C E D"
                                        << "P1 E D" << true;
    // The moves to an end clear every tick of the playlist, also the other group's.
    QTest::newRow("to top") << "B D"
                            << "mnuMultiselect_move_to_top"
                            << "B D A C E"
                            << "" << false;
    QTest::newRow("to bottom") << "A C"
                               << "mnuMultiselect_move_to_bottom"
                               << "B D E A C"
                               << "" << false;
    // With nothing ticked in Main, a move changes nothing and P1 keeps its tick.
    QTest::newRow("up, nothing ticked") << ""
                                        << "mnuMultiselect_move_up"
                                        << "A B C D E"
                                        << "P1" << true;
    QTest::newRow("to top, nothing ticked") << ""
                                            << "mnuMultiselect_move_to_top"
                                            << "A B C D E"
                                            << "P1" << true;
}

void TestChannelEditorModes::tickedMoves() {
    QFETCH(QString, ticks);
    QFETCH(QString, command);
    QFETCH(QString, order);
    QFETCH(QString, ticksAfter);
    QFETCH(bool, ticksShown);
    EditorFixture f;
    QVERIFY(f.isValid());
    // Pre holds numbers 1 and 2, Main 11 to 15 and Post 16. The gap between 2 and 11 shows whether
    // Main keeps its own numbers.
    playlist_fixture::addGroups(db(), QStringLiteral("Pre:1 Main:2 Post:3"));
    playlist_fixture::addChannels(
        db(), QStringLiteral("P1:Pre:1 P2:Pre:2 A:Main:11 B:Main:12 C:Main:13 D:Main:14 "
                             "E:Main:15 X:Post:16"));
    f.open(QStringLiteral("Main"));
    Editor_Channels& e = *f.editor;
    // The ticks are set after opening, and refreshChannelGrid makes the grid show them. P1 lies
    // outside the shown group.
    QVERIFY(tick(QStringLiteral("P1 ") + ticks));
    e.refreshChannelGrid();
    // C is row 2 of Main, which is the position the nothing-ticked rows expect to keep.
    QVERIFY(standOn(e, QStringLiteral("C")));

    press(e, command);
    QCOMPARE(playlist_fixture::channelOrder(db(), QStringLiteral("Main")), order);
    QCOMPARE(tickedNames(), ticksAfter);
    QCOMPARE(e.TDBGrid1->columnVisible(0), ticksShown);
    // The grid must list the same order as the store.
    QCOMPARE(gridNames(e), order);
    // A move reloads the grid onto its first row; with nothing ticked the grid stays.
    QCOMPARE(e.Data1->AbsolutePosition(), ticks.isEmpty() ? 2 : 0);
    // The group keeps its own numbers; the other groups are untouched.
    QCOMPARE(playlist_fixture::channelNumbers(db()).section(QLatin1Char(' '), 0, 1),
             QStringLiteral("P1:1 P2:2"));
    // Main still ends at 15 and X keeps 16, so Main's numbers stay within 11 to 15.
    QVERIFY(playlist_fixture::channelNumbers(db()).endsWith(QStringLiteral(":15 X:16")));
    QCOMPARE(playlist_fixture::invariantFault(db()), QString());
}

QTEST_MAIN(TestChannelEditorModes)
#include "test_channel_editor_modes.moc"
