// Move and copy to another group through the channel editor's submenus: the current
// channel or, while the tick column shows, the ticked ones; where they land, the counts of
// both groups, an emptied group, the rebuilt lists, and the failures (an item naming a
// group that is gone, a store refusal) that change nothing.
#include "editor_commands.h"

using namespace channel_editor_testing;

namespace {

// Four groups numbered 1 to 4 and eight channels numbered 1 to 8 straight through the playlist, so
// each group's numbers follow on from the group before; Solo has a single channel for the cases
// that empty a group.
void fillPlaylist() {
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Music:2 Sport:3 Solo:4"));
    playlist_fixture::addChannels(db(),
                                  QStringLiteral("N1:News:1 N2:News:2 M1:Music:3 M2:Music:4 "
                                                 "M3:Music:5 S1:Sport:6 S2:Sport:7 L1:Solo:8"));
    QVERIFY(countGroups());
}

// "group=names;group=names" for the groups named in `wanted`.
QString orders(const QString& wanted) {
    QStringList out;
    for (const QString& entry : wanted.split(QLatin1Char(';'))) {
        const QString group = entry.section(QLatin1Char('='), 0, 0);
        out << group + QLatin1Char('=') + playlist_fixture::channelOrder(db(), group);
    }
    return out.join(QLatin1Char(';'));
}

// Lists a combo box's entries in order, so the group lists can be compared whole after a group is
// removed.
QStringList itemTexts(const QComboBox* box) {
    QStringList texts;
    for (int entry = 0; entry < box->count(); ++entry)
        texts << box->itemText(entry);
    return texts;
}

} // namespace

class TestChannelEditorGroupMoves : public QObject {
    Q_OBJECT

private slots:
    void moveAndCopy_data();
    void moveAndCopy();
    void movingTheOnlyChannelRemovesItsGroup();
    void theTargetMustStillExist();
    void failureIsReportedAndChangesNothing_data();
    void failureIsReportedAndChangesNothing();
};

// Each row stands on a channel, may enter a selection mode and tick channels, then triggers the
// target group's item in a submenu; orders names only the groups whose order is checked, while
// counts covers every remaining group.
void TestChannelEditorGroupMoves::moveAndCopy_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("row");  // the current channel
    QTest::addColumn<QString>("mode"); // the selection entered first, or ""
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QString>("submenu");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("orders");
    QTest::addColumn<QString>("counts");

    // M2 leaves Music (number 4) and is placed after N2 in News, so News goes from 2 to 3 channels
    // and Music drops from 3 to 2.
    QTest::newRow("move from a later group lands at the bottom") << "Music"
                                                                 << "M2"
                                                                 << ""
                                                                 << ""
                                                                 << "mnuxxx"
                                                                 << "News"
                                                                 << "News=N1 N2 M2;Music=M1 M3"
                                                                 << "News:3 Music:2 Sport:2 Solo:1";
    QTest::newRow("move from an earlier group lands at the top") << "News"
                                                                 << "N2"
                                                                 << ""
                                                                 << ""
                                                                 << "mnuxxx"
                                                                 << "Sport"
                                                                 << "News=N1;Sport=N2 S1 S2"
                                                                 << "News:1 Music:3 Sport:3 Solo:1";
    // A move into the channel's own group keeps the order and all four counts as they were.
    QTest::newRow("move into its own group") << "Music"
                                             << "M2"
                                             << ""
                                             << ""
                                             << "mnuxxx"
                                             << "Music"
                                             << "Music=M1 M2 M3"
                                             << "News:2 Music:3 Sport:2 Solo:1";
    // Every ticked channel of the playlist goes, also one ticked in another group.
    QTest::newRow("ticked move") << "Music"
                                 << "M2"
                                 << "mnuMulitiselect_move_to_group"
                                 << "M1 M3 S1"
                                 << "mnuxxx"
                                 << "News"
                                 << "News=N1 N2 M1 M3 S1;Music=M2;Sport=S2"
                                 << "News:5 Music:1 Sport:1 Solo:1";
    // Not from the first row: the emptied group stays, counted 0.
    QTest::newRow("ticked move empties a group") << "Sport"
                                                 << "S2"
                                                 << "mnuMulitiselect_move_to_group"
                                                 << "S1 S2"
                                                 << "mnuxxx"
                                                 << "Music"
                                                 << "Music=M1 M2 M3 S1 S2;Sport="
                                                 << "News:2 Music:5 Sport:0 Solo:1";
    // The copy adds a second M1 at the end of News, and Music keeps all three of its channels.
    QTest::newRow("copy lands at the end") << "Music"
                                           << "M1"
                                           << ""
                                           << ""
                                           << "mnuCopy"
                                           << "News"
                                           << "News=N1 N2 M1;Music=M1 M2 M3"
                                           << "News:3 Music:3 Sport:2 Solo:1";
    QTest::newRow("copy into its own group") << "Music"
                                             << "M2"
                                             << ""
                                             << ""
                                             << "mnuCopy"
                                             << "Music"
                                             << "Music=M1 M2 M3 M2"
                                             << "News:2 Music:4 Sport:2 Solo:1";
    // The ticked channels of the current channel's group, by their numbers: from a group
    // before the target they come first.
    QTest::newRow("ticked copy") << "Music"
                                 << "M2"
                                 << "mnuMultiselect_copy_to_group"
                                 << "M1 M3"
                                 << "mnuCopy"
                                 << "Sport"
                                 << "Sport=M1 M3 S1 S2;Music=M1 M2 M3"
                                 << "News:2 Music:3 Sport:4 Solo:1";
}

// M1 gets a type and a country before the window opens, so the check after the command can tell
// whether those columns go along with a copied or moved row.
void TestChannelEditorGroupMoves::moveAndCopy() {
    QFETCH(QString, group);
    QFETCH(QString, row);
    QFETCH(QString, mode);
    QFETCH(QString, ticks);
    QFETCH(QString, submenu);
    QFETCH(QString, target);
    QFETCH(QString, orders);
    QFETCH(QString, counts);
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    QVERIFY(playlist_fixture::run(
        db(), QStringLiteral("UPDATE Playlist SET type='VOD', tvg_country='RS' WHERE name='M1'")));
    f.open(group);
    Editor_Channels& e = *f.editor;
    if (!mode.isEmpty())
        press(e, mode);
    QVERIFY(tick(ticks));
    QVERIFY(standOn(e, row));

    // The submenu is found by the object name taken from the data row, and its item by the target
    // group's name; a null item stops the case at the QVERIFY before the trigger.
    QAction* item = groupItem(e.findChild<QMenu*>(submenu), target);
    QVERIFY(item);
    item->trigger();
    QCoreApplication::processEvents();

    // The qualified ::orders calls the helper rather than the fetched string of the same name; the
    // helper rebuilds the string from the store for the groups that the expected string names.
    QCOMPARE(::orders(orders), orders);
    QCOMPARE(groupCounts(), counts);
    // Every case ends with no tick left in the playlist, the ticked modes included.
    QCOMPARE(tickedNames(), QString());
    QCOMPARE(playlist_fixture::invariantFault(db()), QString());
    QVERIFY(f.prompter.errors.isEmpty());
    const bool copy = submenu == QLatin1String("mnuCopy");
    // Only a copy reports a message, Main text 105; a move reports nothing.
    QCOMPARE(f.prompter.messages, copy ? QStringList{mainText(105)} : QStringList{});
    // A copy keeps every column but the tick.
    QSqlQuery kinds = store::select(
        db(), QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE name='M1' AND (type<>'VOD' OR "
                             "tvg_country<>'RS')"));
    // Each row named M1, any copy included, must still have type VOD and country RS, so a count of
    // zero means no row lost them.
    QVERIFY(kinds.next());
    QCOMPARE(kinds.value(0).toInt(), 0);
    // The grid shows the window's group again, the tick column hidden; the main window
    // sees the change.
    QCOMPARE(gridNames(e), playlist_fixture::channelOrder(db(), e.ComboGroup->currentText()));
    QVERIFY(!e.TDBGrid1->columnVisible(0));
    if (mode == QLatin1String("mnuMultiselect_copy_to_group")) {
        // The ticked copy ends the copy selection.
        QVERIFY(!e.cmdChannel_edit->isHidden());
        QVERIFY(e.mnuAddChannelClick->isEnabled());
    }
    // Counts the rows the store holds for the group the main window stands on, and checks that the
    // main window lists that many, so it has reloaded after the change.
    int mainRows = 0;
    QSqlQuery shown = store::select(db(),
                                    QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE "
                                                   "grupa=?"),
                                    {f.main->Data2->field(QStringLiteral("grupa"))});
    QVERIFY(shown.next());
    mainRows = shown.value(0).toInt();
    QCOMPARE(f.main->Data1->RecordCount(), mainRows);
}

// Unlike the ticked move that empties Sport in the data rows, this move starts from the first row
// of a one-channel group, and the group itself goes; the groups left keep their numbers 1 to 3.
void TestChannelEditorGroupMoves::movingTheOnlyChannelRemovesItsGroup() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Solo"));
    Editor_Channels& e = *f.editor;
    // The move starts from row 0, the case the data rows' comment sets apart from a group that is
    // left empty and counted 0.
    QCOMPARE(e.Data1->AbsolutePosition(), 0);
    groupItem(e.mnuxxx, QStringLiteral("Music"))->trigger();
    QCoreApplication::processEvents();

    QCOMPARE(orders(QStringLiteral("Music")), QStringLiteral("Music=M1 M2 M3 L1"));
    QCOMPARE(playlist_fixture::groupNumbers(db()), QStringLiteral("News:1 Music:2 Sport:3"));
    QCOMPARE(groupCounts(), QStringLiteral("News:2 Music:4 Sport:2"));
    // Lists and submenus of both windows know the group no more; the grid shows the first.
    QCOMPARE(itemTexts(e.ComboGroup), (QStringList{QStringLiteral("News"), QStringLiteral("Music"),
                                                   QStringLiteral("Sport")}));
    // The search list still holds four entries after the removal, where ComboGroup holds three.
    QCOMPARE(itemTexts(e.Combo_Group_Find).size(), 4);
    QVERIFY(!groupItem(e.mnuxxx, QStringLiteral("Solo")));
    QVERIFY(!groupItem(e.mnuCopy, QStringLiteral("Solo")));
    // Four actions are left in the move submenu, and none of them is Solo.
    QCOMPARE(e.mnuxxx->actions().size(), 4);
    QCOMPARE(e.ComboGroup->currentText(), QStringLiteral("News"));
    QCOMPARE(gridNames(e), QStringLiteral("N1 N2"));
    // The main window's group table holds three rows, one for each group that is left.
    QCOMPARE(f.main->Data2->RecordCount(), 3);
    QCOMPARE(playlist_fixture::invariantFault(db()), QString());
}

// Sport is deleted straight from Grupa, so the submenu items built before still name it; the four
// triggers below must change nothing, leave two errors and report no copy message.
void TestChannelEditorGroupMoves::theTargetMustStillExist() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    QVERIFY(standOn(e, QStringLiteral("M2")));
    // The user has opened both submenus; the group then goes behind the window's back and
    // its items are still there.
    QVERIFY(groupItem(e.mnuxxx, QStringLiteral("Sport")));
    QVERIFY(groupItem(e.mnuCopy, QStringLiteral("Sport")));
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("DELETE FROM Grupa WHERE grupa='Sport'")));
    // The snapshot is taken after the direct delete, so only a write made by the editor would show
    // up as a difference.
    const QString before = playlist_fixture::dump(db());

    groupItem(e.mnuxxx, QStringLiteral("Sport"))->trigger();
    groupItem(e.mnuCopy, QStringLiteral("Sport"))->trigger();
    // "..." names no group.
    e.mnuxxx->actions().first()->trigger();
    e.mnuCopy->actions().first()->trigger();
    QCoreApplication::processEvents();

    QCOMPARE(playlist_fixture::dump(db()), before);
    QCOMPARE(f.prompter.errors.size(), 2);
    QVERIFY(!f.prompter.messages.contains(mainText(105)));
}

// Each row names the point at which the store refuses a write, covering a first write and later
// ones such as the recount and the renumbering.
void TestChannelEditorGroupMoves::failureIsReportedAndChangesNothing_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("submenu");
    QTest::addColumn<QString>("when");
    QTest::newRow("move") << ""
                          << "mnuxxx"
                          << "BEFORE UPDATE OF grupa ON Playlist";
    QTest::newRow("move, the recount") << ""
                                       << "mnuxxx"
                                       << "BEFORE UPDATE OF count ON Grupa";
    QTest::newRow("ticked move") << "mnuMulitiselect_move_to_group"
                                 << "mnuxxx"
                                 << "BEFORE UPDATE OF broj ON Playlist";
    QTest::newRow("copy") << ""
                          << "mnuCopy"
                          << "BEFORE INSERT ON Playlist";
    QTest::newRow("ticked copy") << "mnuMultiselect_copy_to_group"
                                 << "mnuCopy"
                                 << "BEFORE UPDATE OF broj ON Playlist";
}

void TestChannelEditorGroupMoves::failureIsReportedAndChangesNothing() {
    QFETCH(QString, mode);
    QFETCH(QString, submenu);
    QFETCH(QString, when);
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    if (!mode.isEmpty())
        press(e, mode);
    // The same ticks and current row are used in every case, so only the mode, the submenu and the
    // point of failure differ.
    QVERIFY(tick(QStringLiteral("M1 M3")));
    QVERIFY(standOn(e, QStringLiteral("M2")));
    const QString before = playlist_fixture::dump(db());
    QVERIFY(failWrites(when));

    // News is the target in each case.
    groupItem(e.findChild<QMenu*>(submenu), QStringLiteral("News"))->trigger();
    QCoreApplication::processEvents();

    QCOMPARE(f.prompter.errors.size(), 1);
    QVERIFY(f.prompter.errors.first().contains(QStringLiteral("injected failure")));
    QVERIFY(f.prompter.messages.isEmpty());
    // After the single reported error the store matches the snapshot, even where the refusal came
    // after an earlier write, and the grid still lists Music's three channels.
    QCOMPARE(playlist_fixture::dump(db()), before);
    QCOMPARE(gridNames(e), QStringLiteral("M1 M2 M3"));
}

QTEST_MAIN(TestChannelEditorGroupMoves)
#include "test_channel_editor_group_moves.moc"
