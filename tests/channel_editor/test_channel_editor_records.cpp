// The channel editor's hand-offs: the group's parental code, the edit and add dialogs
// with this window as their caller, the player and the backup slots asked for by signal,
// and the restore of the load snapshot.
#include "editor_commands.h"

#include "playback/player_window.h"
#include "playback/recording_player.h"
#include "window_kit/dialogs/channel_dialogs.h"
#include "window_kit/dialogs/group_dialogs.h"

#include <QSignalSpy>

using namespace channel_editor_testing;

namespace {

void fillPlaylist() {
    // Two group rows share the name Music, and the one with VOD is the kind V1 is given below. V1
    // starts with code 7777, so a test can see whether a command reached it.
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Music:2 Music:3:VOD"));
    playlist_fixture::addChannels(db(), QStringLiteral("N1:News:1 N2:News:2 M1:Music:3 M2:Music:4 "
                                                       "V1:Music:5"));
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("UPDATE Playlist SET type='VOD', "
                                                       "parent_code='7777' WHERE name='V1'")));
}

// "name:code" of every channel, in number order.
QString codes() {
    QStringList out;
    // rowid breaks ties between equal numbers, which keeps the output order fixed.
    QSqlQuery q = store::select(db(), QStringLiteral("SELECT name, parent_code FROM Playlist "
                                                     "ORDER BY broj, rowid"));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    return out.join(QLatin1Char(' '));
}

template <typename Dialog> Dialog* openDialog(Editor_Channels& e) {
    // Pending events are processed first, so a dialog the command opens later is already in place.
    // The search only looks among the editor's children, and a null result means no dialog opened.
    QCoreApplication::processEvents();
    return e.findChild<Dialog*>();
}

} // namespace

class TestChannelEditorRecords : public QObject {
    Q_OBJECT

private slots:
    void parentalCode_data();
    void parentalCode();
    void parentalCodeFailureChangesNothing();
    void editDialogEditsTheCurrentRow_data();
    void editDialogEditsTheCurrentRow();
    void addChannelProposesAGroup_data();
    void addChannelProposesAGroup();
    void addGroupRebuildsTheLists();
    void playAsksForThePlayer();
    void playerChangesReachTheEditor_data();
    void playerChangesReachTheEditor();
    void backupSlots();
    void restoreLoadSnapshot();
    void mainWindowOpenersAskForTheEditor();
};

void TestChannelEditorRecords::parentalCode_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("typed");
    // message is passed to mainText; 0 stands for no message at all.
    QTest::addColumn<int>("message"); // 0: none
    QTest::addColumn<QString>("codes");

    const QString unchanged = QStringLiteral("N1:0 N2:0 M1:0 M2:0 V1:7777");
    // An empty answer to the prompt changes no code and shows no message.
    QTest::newRow("cancelled") << "mnuAdd_Parents_Code"
                               << "" << 0 << unchanged;
    QTest::newRow("too short") << "mnuAdd_Parents_Code"
                               << "123" << 90 << unchanged;
    QTest::newRow("too long") << "mnuAdd_Parents_Code"
                              << "12345" << 89 << unchanged;
    QTest::newRow("not digits") << "mnuAdd_Parents_Code"
                                << "12a4" << 93 << unchanged;
    // Every channel of the group's name, of either kind.
    QTest::newRow("four digits") << "mnuAdd_Parents_Code"
                                 << "4321" << 20 << "N1:0 N2:0 M1:4321 M2:4321 V1:4321";
    // The remove item writes 0 to every channel of Music, V1 included.
    QTest::newRow("cleared") << "mnuRemove_parents_code"
                             << "" << 20 << "N1:0 N2:0 M1:0 M2:0 V1:0";
}

void TestChannelEditorRecords::parentalCode() {
    QFETCH(QString, command);
    QFETCH(QString, typed);
    QFETCH(int, message);
    QFETCH(QString, codes);
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    // Every channel but V1 starts at code 0, so the unchanged string is known and V1's 7777 marks
    // the rows left alone.
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("UPDATE Playlist SET parent_code='0' "
                                                       "WHERE name<>'V1'")));
    // This is the answer the prompter gives when the command asks for a code.
    f.prompter.texts << typed;
    press(e, command);
    QCOMPARE(::codes(), codes);
    QCOMPARE(f.prompter.messages, message ? QStringList{mainText(message)} : QStringList{});
    QVERIFY(f.prompter.errors.isEmpty());
}

void TestChannelEditorRecords::parentalCodeFailureChangesNothing() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    const QString before = playlist_fixture::dump(db());
    // Updates of parent_code are made to fail. Each command must then report one error, show no
    // message and leave the dump unchanged; the remove item needs no typed code.
    QVERIFY(failWrites(QStringLiteral("BEFORE UPDATE OF parent_code ON Playlist")));
    f.prompter.texts << QStringLiteral("4321");
    press(e, QStringLiteral("mnuAdd_Parents_Code"));
    press(e, QStringLiteral("mnuRemove_parents_code"));
    QCOMPARE(playlist_fixture::dump(db()), before);
    QCOMPARE(f.prompter.errors.size(), 2);
    QVERIFY(f.prompter.messages.isEmpty());
}

void TestChannelEditorRecords::editDialogEditsTheCurrentRow_data() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<bool>("disables");
    QTest::newRow("button") << "cmdChannel_edit" << false;
    QTest::newRow("menu item") << "mnuEditChannelClick" << false;
    // Only the double-click disables the editor while the dialog is open.
    QTest::newRow("double-click") << "double" << true;
}

void TestChannelEditorRecords::editDialogEditsTheCurrentRow() {
    QFETCH(QString, opener);
    QFETCH(bool, disables);
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    QVERIFY(standOn(e, QStringLiteral("M2")));
    if (opener == QLatin1String("double"))
        emit e.TDBGrid1->Double_Click();
    else
        press(e, opener);
    auto* dialog = openDialog<window_kit::Edit_Channel>(e);
    QVERIFY(dialog);
    // The dialog must hold the row of M2, which is the current row.
    QVERIFY(dialog->loadedRow());
    QCOMPARE(e.isEnabled(), !disables);
    // Closed any way, the window is usable again and back on the edited row.
    dialog->close();
    QCoreApplication::processEvents();
    QVERIFY(e.isEnabled());
    QCOMPARE(currentName(e), QStringLiteral("M2"));
}

void TestChannelEditorRecords::addChannelProposesAGroup_data() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("proposed");
    // The button the current row's group, the menu item the main window's group.
    QTest::newRow("button") << "cmdChannel_new"
                            << "Music";
    QTest::newRow("menu item") << "mnuAddChannelClick"
                               << "News";
}

void TestChannelEditorRecords::addChannelProposesAGroup() {
    QFETCH(QString, opener);
    QFETCH(QString, proposed);
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    // The main window opens on News and the user then switches the editor to Music. The two
    // openers therefore see different groups.
    f.open(QStringLiteral("News"));
    Editor_Channels& e = *f.editor;
    EditorFixture::userChooses(e.ComboGroup, e.ComboGroup->findText(QStringLiteral("Music")));
    QVERIFY(standOn(e, QStringLiteral("M1")));
    press(e, opener);
    auto* dialog = openDialog<window_kit::Add_channel>(e);
    QVERIFY(dialog);
    QCOMPARE(dialog->Frame1->txtGroup->text(), proposed);
    dialog->close();
}

void TestChannelEditorRecords::addGroupRebuildsTheLists() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    press(e, QStringLiteral("cmdNew_group"));
    auto* dialog = openDialog<window_kit::Add_Group>(e);
    QVERIFY(dialog);
    dialog->txtIme->setText(QStringLiteral("Kids"));
    // Saving a new group must add it to the combo, the move menu and the copy menu, without moving
    // the editor off Music or leaving it disabled.
    dialog->cmdSave->press();
    QCoreApplication::processEvents();
    QVERIFY(e.ComboGroup->findText(QStringLiteral("Kids")) >= 0);
    QVERIFY(groupItem(e.mnuxxx, QStringLiteral("Kids")));
    QVERIFY(groupItem(e.mnuCopy, QStringLiteral("Kids")));
    // The window stays on its group.
    QCOMPARE(e.ComboGroup->currentText(), QStringLiteral("Music"));
    QVERIFY(e.isEnabled());
}

void TestChannelEditorRecords::playAsksForThePlayer() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    QSignalSpy play(&e, &Editor_Channels::playRequested);
    QVERIFY(standOn(e, QStringLiteral("M2")));
    press(e, QStringLiteral("cmdPlay"));
    QCOMPARE(play.size(), 1);
    // The request carries M2's rowid and the group name. No player opens here, because nothing is
    // connected to the signal.
    QCOMPARE(play.first().at(0).toLongLong(), playlist_fixture::channelRowid(db(), "M2"));
    QCOMPARE(play.first().at(1).toString(), QStringLiteral("Music"));
}

// The player opened from the editor deletes or renames a channel: when it closes, the
// editor comes back listing what the store holds, and every group count is right (the
// group's numbers close the gap the delete left).
void TestChannelEditorRecords::playerChangesReachTheEditor_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("counts");
    QTest::newRow("delete") << "delete"
                            << "M1 V1"
                            << "N1:1 N2:2 M1:3 V1:4"
                            << "News:2 Music:2";
    QTest::newRow("rename") << "rename"
                            << "M1 Müzik İ V1"
                            << "N1:1 N2:2 M1:3 Müzik İ:4 V1:5"
                            << "News:2 Music:3";
}

void TestChannelEditorRecords::playerChangesReachTheEditor() {
    QFETCH(QString, change);
    QFETCH(QString, names);
    QFETCH(QString, numbers);
    QFETCH(QString, counts);
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    // The counts are made to match the store before the player changes anything.
    playlist_fixture::recountGroups(db());
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    // The player as the program opens it on the editor's play request.
    auto* media = new playback::RecordingPlayer;
    playback::Player player{std::unique_ptr<playback::MediaPlayer>(media)};
    QObject::connect(
        &e, &Editor_Channels::playRequested, &player,
        [&](qint64 rowid, const QString& group) { player.openChannel(rowid, group, &e); });
    QVERIFY(standOn(e, QStringLiteral("M2")));
    press(e, QStringLiteral("cmdPlay"));
    QVERIFY(player.isVisible());
    QVERIFY(!e.isVisible());
    QCOMPARE(player.Data1->field(QStringLiteral("name")).toString(), QStringLiteral("M2"));

    if (change == QLatin1String("delete")) {
        player.cmdChannel_delete_Click();
    } else {
        auto* model = player.Data1->model();
        QVERIFY(model->setData(model->index(player.Data1->AbsolutePosition(), 2),
                               QStringLiteral("Müzik İ"), Qt::EditRole));
    }
    player.close();
    // The player's close is handled before the editor is checked.
    QCoreApplication::processEvents();

    QVERIFY(e.isVisible());
    QCOMPARE(gridNames(e), names);
    QCOMPARE(playlist_fixture::channelNumbers(db()), numbers);
    // The count goes to the first row of the name (the VOD row of "Music" keeps its own).
    QCOMPARE(groupCounts().section(QLatin1Char(' '), 0, 1), counts);
    // The main window's group grid shows the new count as well.
    QCOMPARE(f.main->Data2->value(1, QStringLiteral("count")).toString(),
             counts.section(QLatin1Char(' '), 1, 1).section(QLatin1Char(':'), 1));
}

void TestChannelEditorRecords::backupSlots() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    QSignalSpy save(&e, &Editor_Channels::slotSaveRequested);
    QSignalSpy restore(&e, &Editor_Channels::slotRestoreRequested);
    press(e, QStringLiteral("cmdSave"));
    // The save button only emits the request once and does nothing else the test sees.
    QCOMPARE(save.size(), 1);

    // No slot holds a playlist: the restore dialog is not asked for.
    press(e, QStringLiteral("cmdLast_undo"));
    QCOMPARE(restore.size(), 0);
    // The message is the same mainText(21) the snapshot restore shows when it has nothing.
    QCOMPARE(f.prompter.messages, QStringList{mainText(21)});

    // Any filled slot will do, not only the first.
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("INSERT INTO Grupa_backup3(grupa, broj) "
                                                       "VALUES('Old', 1)")));
    press(e, QStringLiteral("cmdLast_undo"));
    QCOMPARE(restore.size(), 1);

    // After a slot came back the lists show its groups.
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("DELETE FROM Playlist")));
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("DELETE FROM Grupa")));
    playlist_fixture::addGroups(db(), QStringLiteral("Old:1"));
    playlist_fixture::addChannels(db(), QStringLiteral("O1:Old:1"));
    e.reloadAfterRestore();
    QCOMPARE(e.ComboGroup->count(), 1);
    QCOMPARE(gridNames(e), QStringLiteral("O1"));
    QVERIFY(groupItem(e.mnuxxx, QStringLiteral("Old")));
    QVERIFY(!groupItem(e.mnuxxx, QStringLiteral("Music")));
    QCOMPARE(f.main->Data2->RecordCount(), 1);
}

void TestChannelEditorRecords::restoreLoadSnapshot() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    // Without a snapshot nothing changes.
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("DELETE FROM Playlist_backup")));
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("DELETE FROM Grupa_backup")));
    const QString before = playlist_fixture::dump(db());
    press(e, QStringLiteral("cmdChannel_undo2"));
    QCOMPARE(f.prompter.messages, QStringList{mainText(21)});
    QCOMPARE(playlist_fixture::dump(db()), before);

    QVERIFY(playlist_fixture::run(db(), QStringLiteral("INSERT INTO Grupa_backup(grupa, broj) "
                                                       "VALUES('Old', 1)")));
    // This snapshot holds one group, Old, and one channel, O1.
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("INSERT INTO Playlist_backup(grupa, name, "
                                                       "broj) VALUES('Old', 'O1', 1)")));
    press(e, QStringLiteral("cmdChannel_undo2"));
    QCOMPARE(f.prompter.messages.last(), mainText(64));
    QCOMPARE(playlist_fixture::channelNumbers(db()), QStringLiteral("O1:1"));
    QCOMPARE(e.ComboGroup->count(), 1);
    QCOMPARE(gridNames(e), QStringLiteral("O1"));
    QVERIFY(groupItem(e.mnuCopy, QStringLiteral("Old")));
    // After the restore the main window holds one channel row and one group row.
    QCOMPARE(f.main->Data1->RecordCount() + f.main->Data2->RecordCount(), 2);
}

void TestChannelEditorRecords::mainWindowOpenersAskForTheEditor() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    // The editor is closed so that only the main window's openers are exercised.
    f.editor->close();
    Glavna& w = *f.main;
    QSignalSpy asked(&w, &Glavna::channelEditorRequested);
    for (const QString& name :
         {QStringLiteral("cmdEdit_Channels"), QStringLiteral("mnuEdit_all_channels")}) {
        // The window is shown before each opener, so isHidden proves that this opener hid it.
        w.show();
        // cmdEdit_Channels is not a menu item, so it is reached through its button.
        if (QAction* item = w.menuItem(name))
            emit item->triggered();
        else
            emit w.button(name)->Click();
        QVERIFY(w.isHidden());
    }
    QCOMPARE(asked.size(), 2);

    // Nothing to edit: the main window stays.
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("DELETE FROM Playlist")));
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("DELETE FROM Grupa")));
    // The main window reloads its emptied lists. With no groups or channels, both openers must
    // neither emit nor hide the window.
    w.playlist().refreshGroups();
    w.playlist().refreshChannels();
    w.show();
    emit w.button(QStringLiteral("cmdEdit_Channels"))->Click();
    emit w.menuItem(QStringLiteral("mnuEdit_all_channels"))->triggered();
    QCOMPARE(asked.size(), 2);
    QVERIFY(!w.isHidden());
}

QTEST_MAIN(TestChannelEditorRecords)
#include "test_channel_editor_records.moc"
