// Moves inside the shown group through the channel editor: one step by the menu items and
// the buttons (the ticked channels as a block), and to the top or the bottom. The grid
// follows the moved channel and the numbers stay those the group had.
#include "editor_fixture.h"

using channel_editor_testing::db;
using channel_editor_testing::EditorFixture;

namespace {

void fillPlaylist() {
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Music:2"));
    playlist_fixture::addChannels(
        db(), QStringLiteral("N1:News:1 N2:News:2 M1:Music:3 M2:Music:4 M3:Music:5 M4:Music:6"));
}

} // namespace

class TestChannelEditorMoves : public QObject {
    Q_OBJECT

private slots:
    void moves_data();
    void moves();
};

void TestChannelEditorMoves::moves_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("ticks"); // names to tick first, blank-separated
    QTest::addColumn<int>("row");       // the current row when the command runs
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("numbers"); // name:number of every channel afterwards
    QTest::addColumn<QString>("current");

    QTest::newRow("up") << "Music"
                        << "" << 1 << "mnuMoveChannelUp"
                        << "N1:1 N2:2 M2:3 M1:4 M3:5 M4:6"
                        << "M2";
    QTest::newRow("up on first row") << "Music"
                                     << "" << 0 << "mnuMoveChannelUp"
                                     << "N1:1 N2:2 M1:3 M2:4 M3:5 M4:6"
                                     << "M1";
    QTest::newRow("down") << "Music"
                          << "" << 2 << "mnuMoveChannelDown"
                          << "N1:1 N2:2 M1:3 M2:4 M4:5 M3:6"
                          << "M3";
    QTest::newRow("down on last row") << "Music"
                                      << "" << 3 << "mnuMoveChannelDown"
                                      << "N1:1 N2:2 M1:3 M2:4 M3:5 M4:6"
                                      << "M4";
    QTest::newRow("button without ticks") << "Music"
                                          << "" << 1 << "cmdChannel_up"
                                          << "N1:1 N2:2 M2:3 M1:4 M3:5 M4:6"
                                          << "M2";
    // Ticked channels move as a block and keep their order; the current one need not be
    // ticked.
    QTest::newRow("ticked block up") << "Music"
                                     << "M2 M3" << 3 << "cmdChannel_up"
                                     << "N1:1 N2:2 M2:3 M3:4 M1:5 M4:6"
                                     << "M2";
    QTest::newRow("ticked block down") << "Music"
                                       << "M2 M3" << 0 << "cmdChannel_down"
                                       << "N1:1 N2:2 M1:3 M4:4 M2:5 M3:6"
                                       << "M3";
    QTest::newRow("to top") << "Music"
                            << "" << 2 << "mnuMove_Channel_to_top"
                            << "N1:1 N2:2 M3:3 M1:4 M2:5 M4:6"
                            << "M3";
    QTest::newRow("to bottom") << "Music"
                               << "" << 1 << "mnuMove_Channel_to_bottom"
                               << "N1:1 N2:2 M1:3 M3:4 M4:5 M2:6"
                               << "M2";
    // A group numbered from 1 stays 1..n.
    QTest::newRow("to bottom from 1") << "News"
                                      << "" << 0 << "mnuMove_Channel_to_bottom"
                                      << "N2:1 N1:2 M1:3 M2:4 M3:5 M4:6"
                                      << "N1";
}

void TestChannelEditorMoves::moves() {
    QFETCH(QString, group);
    QFETCH(QString, ticks);
    QFETCH(int, row);
    QFETCH(QString, command);
    QFETCH(QString, numbers);
    QFETCH(QString, current);
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(group);
    Editor_Channels& e = *f.editor;
    // Ticked after opening: the main window's load clears every tick.
    for (const QString& name : ticks.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        QVERIFY(playlist_fixture::run(
            db(), QStringLiteral("UPDATE Playlist SET izberi=1 WHERE name='%1'").arg(name)));
    e.refreshChannelGrid();
    QVERIFY(e.Data1->setAbsolutePosition(row));

    if (auto* button = e.findChild<controls::Gumb*>(command))
        button->press();
    else
        e.findChild<QAction*>(command)->trigger();

    QCOMPARE(playlist_fixture::channelNumbers(db()), numbers);
    QCOMPARE(e.Data1->field(QStringLiteral("name")).toString(), current);
    QCOMPARE(e.TDBGrid1->columnVisible(0), !ticks.isEmpty());
    QCOMPARE(playlist_fixture::invariantFault(db()), QString());
}

QTEST_MAIN(TestChannelEditorMoves)
#include "test_channel_editor_moves.moc"
