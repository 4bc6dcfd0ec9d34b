// Deleting channels in the channel editor: the button, the popup item and the Delete key,
// for the current channel and, in the delete selection, for the ticked ones. The group is
// numbered again from its first number, counted, and the grid lands on the row the
// command promises; a store refusal is reported and changes nothing.
#include "editor_commands.h"

#include "support/grid_clicks.h"

using namespace channel_editor_testing;

namespace {

void fillPlaylist() {
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Music:2 Solo:3"));
    playlist_fixture::addChannels(db(), QStringLiteral("N1:News:1 N2:News:2 M1:Music:3 M2:Music:4 "
                                                       "M3:Music:5 M4:Music:6 L1:Solo:7"));
    QVERIFY(countGroups());
}

// Runs a delete command: a control's name, or "key" / "shift+key" for the Delete key.
void runDelete(Editor_Channels& e, const QString& command) {
    if (command == QLatin1String("key"))
        emit e.TDBGrid1->Key_Down(Qt::Key_Delete, Qt::NoModifier);
    else if (command == QLatin1String("shift+key"))
        emit e.TDBGrid1->Key_Down(Qt::Key_Delete, Qt::ShiftModifier);
    else
        press(e, command);
    QCoreApplication::processEvents();
}

} // namespace

class TestChannelEditorDeletes : public QObject {
    Q_OBJECT

private slots:
    void deletes_data();
    void deletes();
    void otherKeysDoNothing();
    void tickBoxClicksChooseWhatIsDeleted();
    void mainWindowStandsBeforeTheDeletedRow_data();
    void mainWindowStandsBeforeTheDeletedRow();
    void failureIsReportedAndChangesNothing_data();
    void failureIsReportedAndChangesNothing();
};

void TestChannelEditorDeletes::deletes_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("deleteSelection");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("numbers"); // name:broj of every channel afterwards
    QTest::addColumn<QString>("counts");
    QTest::addColumn<QString>("current"); // the grid's current channel afterwards

    QTest::newRow("button, third row: the next row follows") << "Music" << false << ""
                                                             << "M3"
                                                             << "cmdChannel_delete"
                                                             << "N1:1 N2:2 M1:3 M2:4 M4:5 L1:7"
                                                             << "News:2 Music:3 Solo:1"
                                                             << "M4";
    QTest::newRow("key on the last row: the first row") << "Music" << false << ""
                                                        << "M4"
                                                        << "key"
                                                        << "N1:1 N2:2 M1:3 M2:4 M3:5 L1:7"
                                                        << "News:2 Music:3 Solo:1"
                                                        << "M1";
    QTest::newRow("shift and Delete delete alike") << "Music" << false << ""
                                                   << "M2"
                                                   << "shift+key"
                                                   << "N1:1 N2:2 M1:3 M3:4 M4:5 L1:7"
                                                   << "News:2 Music:3 Solo:1"
                                                   << "M3";
    QTest::newRow("popup item: the first row") << "Music" << false << ""
                                               << "M3"
                                               << "mnuDelete_channel"
                                               << "N1:1 N2:2 M1:3 M2:4 M4:5 L1:7"
                                               << "News:2 Music:3 Solo:1"
                                               << "M1";
    QTest::newRow("first channel numbered 1") << "News" << false << ""
                                              << "N1"
                                              << "cmdChannel_delete"
                                              << "N2:1 M1:3 M2:4 M3:5 M4:6 L1:7"
                                              << "News:1 Music:4 Solo:1"
                                              << "N2";
    QTest::newRow("the only channel: the group stays, counted 0") << "Solo" << false << ""
                                                                  << "L1"
                                                                  << "cmdChannel_delete"
                                                                  << "N1:1 N2:2 M1:3 M2:4 M3:5 M4:6"
                                                                  << "News:2 Music:4 Solo:0"
                                                                  << "";
    // The delete selection deletes the ticked channels of the group, not the current one
    // and not ticks left in another group.
    QTest::newRow("ticked, button") << "Music" << true << "M2 M4 N1"
                                    << "M1"
                                    << "cmdChannel_delete"
                                    << "N1:1 N2:2 M1:3 M3:4 L1:7"
                                    << "News:2 Music:2 Solo:1"
                                    << "M1";
    QTest::newRow("ticked, key") << "Music" << true << "M1 M2"
                                 << "M4"
                                 << "key"
                                 << "N1:1 N2:2 M3:3 M4:4 L1:7"
                                 << "News:2 Music:2 Solo:1"
                                 << "M3";
    QTest::newRow("ticked, popup item") << "Music" << true << "M3"
                                        << "M1"
                                        << "mnuDelete_channel"
                                        << "N1:1 N2:2 M1:3 M2:4 M4:5 L1:7"
                                        << "News:2 Music:3 Solo:1"
                                        << "M1";
}

void TestChannelEditorDeletes::deletes() {
    QFETCH(QString, group);
    QFETCH(bool, deleteSelection);
    QFETCH(QString, ticks);
    QFETCH(QString, row);
    QFETCH(QString, command);
    QFETCH(QString, numbers);
    QFETCH(QString, counts);
    QFETCH(QString, current);
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(group);
    Editor_Channels& e = *f.editor;
    if (deleteSelection)
        press(e, QStringLiteral("mnuMultiselect_delete_channels"));
    QVERIFY(tick(ticks));
    QVERIFY(standOn(e, row));

    runDelete(e, command);

    QCOMPARE(playlist_fixture::channelNumbers(db()), numbers);
    QCOMPARE(groupCounts(), counts);
    QCOMPARE(gridNames(e), playlist_fixture::channelOrder(db(), group));
    QCOMPARE(currentName(e), current);
    QVERIFY(f.prompter.errors.isEmpty());
    QVERIFY(f.prompter.messages.isEmpty());
    // The group stays listed; a ticked delete ends the delete selection.
    QVERIFY(e.ComboGroup->findText(group) >= 0);
    QVERIFY(groupItem(e.mnuxxx, group));
    QCOMPARE(e.mnuMultiselect_delete_channels->text(), mainText(74));
    QVERIFY(!e.TDBGrid1->columnVisible(0));
    QVERIFY(!e.cmdChannel_up->isHidden());
    // The selection ends with every tick it set, another group's out of sight too.
    if (deleteSelection)
        QCOMPARE(tickedNames(), QString());
    // The hidden main window keeps its group and lists its channels as they now are.
    QCoreApplication::processEvents();
    QCOMPARE(f.main->Data2->field(QStringLiteral("grupa")).toString(), group);
    QStringList mainRows;
    for (int r = 0; r < f.main->Data1->RecordCount(); ++r)
        mainRows << f.main->Data1->value(r, QStringLiteral("name")).toString();
    QCOMPARE(mainRows.join(QLatin1Char(' ')), playlist_fixture::channelOrder(db(), group));
}

// The delete hands its row to the main window: on the group it stood on, it stands on the
// row before the deleted one (the first row when the first was deleted).
void TestChannelEditorDeletes::mainWindowStandsBeforeTheDeletedRow_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("mainCurrent");
    QTest::newRow("third row") << "M3"
                               << "M2";
    QTest::newRow("last row") << "M4"
                              << "M3";
    QTest::newRow("first row") << "M1"
                               << "M2";
}

void TestChannelEditorDeletes::mainWindowStandsBeforeTheDeletedRow() {
    QFETCH(QString, row);
    QFETCH(QString, mainCurrent);
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    QVERIFY(standOn(e, row));
    runDelete(e, QStringLiteral("cmdChannel_delete"));
    QCoreApplication::processEvents();
    QCOMPARE(f.main->Data2->field(QStringLiteral("grupa")).toString(), QStringLiteral("Music"));
    QCOMPARE(f.main->Data1->field(QStringLiteral("name")).toString(), mainCurrent);
}

// The user ticks by clicking the boxes of rows that are not current: each click ticks and
// makes current the row clicked, and the ticked delete removes exactly those rows.
void TestChannelEditorDeletes::tickBoxClicksChooseWhatIsDeleted() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    press(e, QStringLiteral("mnuMultiselect_delete_channels"));
    QVERIFY(e.TDBGrid1->columnVisible(0));
    QVERIFY(standOn(e, QStringLiteral("M1")));
    QCoreApplication::processEvents();

    for (int row : {1, 3}) {
        QVERIFY(grid_clicks::clickTickBox(e.TDBGrid1, row));
        QCOMPARE(e.Data1->AbsolutePosition(), row);
    }
    QCOMPARE(tickedNames(), QStringLiteral("M2 M4"));

    runDelete(e, QStringLiteral("cmdChannel_delete"));
    QCOMPARE(playlist_fixture::channelNumbers(db()), QStringLiteral("N1:1 N2:2 M1:3 M3:4 L1:7"));
}

void TestChannelEditorDeletes::otherKeysDoNothing() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    const QString before = playlist_fixture::dump(db());
    emit e.TDBGrid1->Key_Down(Qt::Key_Backspace, Qt::NoModifier);
    emit e.TDBGrid1->Key_Down(Qt::Key_Insert, Qt::NoModifier);
    QCOMPARE(playlist_fixture::dump(db()), before);
}

void TestChannelEditorDeletes::failureIsReportedAndChangesNothing_data() {
    QTest::addColumn<bool>("deleteSelection");
    QTest::addColumn<QString>("when");
    QTest::newRow("single delete") << false << "BEFORE DELETE ON Playlist";
    QTest::newRow("single delete, the renumbering") << false << "BEFORE UPDATE OF broj ON Playlist";
    QTest::newRow("ticked delete") << true << "BEFORE DELETE ON Playlist";
}

void TestChannelEditorDeletes::failureIsReportedAndChangesNothing() {
    QFETCH(bool, deleteSelection);
    QFETCH(QString, when);
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    if (deleteSelection)
        press(e, QStringLiteral("mnuMultiselect_delete_channels"));
    QVERIFY(tick(QStringLiteral("M1 M2")));
    QVERIFY(standOn(e, QStringLiteral("M2")));
    const QString before = playlist_fixture::dump(db());
    QVERIFY(failWrites(when));

    runDelete(e, QStringLiteral("cmdChannel_delete"));

    QCOMPARE(f.prompter.errors.size(), 1);
    QVERIFY(f.prompter.errors.first().contains(QStringLiteral("injected failure")));
    QCOMPARE(playlist_fixture::dump(db()), before);
    QCOMPARE(gridNames(e), QStringLiteral("M1 M2 M3 M4"));
    // A failed ticked delete leaves the selection on, to try again.
    QCOMPARE(e.mnuMultiselect_delete_channels->text(), mainText(deleteSelection ? 76 : 74));
}

QTEST_MAIN(TestChannelEditorDeletes)
#include "test_channel_editor_deletes.moc"
