// The selection modes on the real window: what each mode shows, the select-all commands,
// the disable commands, a round trip back to the window as it was, and the modes a change
// of group ends.
#include "road_support.h"
#include "support/playlist_fixture.h"

#include "window_kit/texts.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

using road::count;
using road::settle;

namespace {

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

// Everything a mode may change: every menu item's caption, visibility and enabling, the
// tools buttons shown and both tick columns.
QString windowLook(Glavna& w) {
    QString look;
    for (const QString& name : w.menuItemNames()) {
        const QAction* action = w.menuItem(name);
        look += name + QLatin1Char('|') + action->text() + QString::number(action->isVisible()) +
                QString::number(action->isEnabled()) + QLatin1Char('\n');
    }
    for (CommandButton* button : w.findChildren<CommandButton*>())
        look += button->objectName() + QString::number(button->isVisibleTo(&w)) + QLatin1Char('\n');
    look += QString::number(w.TDBGrid1->columnVisible(0)) +
            QString::number(w.TDBGrid2->columnVisible(0));
    return look;
}

void choose(Glavna& w, const char* item) {
    w.menuItem(QString::fromLatin1(item))->trigger();
    settle();
}

bool enabled(Glavna& w, const char* item) {
    return w.menuItem(QString::fromLatin1(item))->isEnabled();
}

bool shown(Glavna& w, const char* item) {
    return w.menuItem(QString::fromLatin1(item))->isVisible();
}

QString caption(Glavna& w, const char* item) {
    return w.menuItem(QString::fromLatin1(item))->text();
}

int ticked(const char* where) {
    return count(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(where));
}

} // namespace

class TestSelectionModeCommands : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        playlist_fixture::fillRegular(Funkcije::Main_Database(), 3, 4);
        window_ = std::make_unique<road::Window>();
        QVERIFY(road::selectGroup(window_->glavna, QStringLiteral("Group 2")));
        // Commands not built yet keep their items disabled; what the modes decide
        // shows on them too.
        window_->glavna.unbuiltCommandGroup()->setEnabled(true);
    }
    void cleanup() {
        window_.reset();
        folder_.reset();
    }

    // Entering a mode and leaving it by its other item brings back every caption, item,
    // button and column; leaving a channel mode clears every channel tick (those out of
    // sight in other groups too), leaving the group mode every group's.
    void modeRoundTripRestoresTheWindow_data() {
        QTest::addColumn<QString>("enter");
        QTest::addColumn<QString>("leave");
        QTest::addColumn<int>("onKey");
        QTest::newRow("move to group") << "mnuMulitiselect_move_to_group"
                                       << "mnuMultiselect_move_to_group2" << 69;
        QTest::newRow("channel delete") << "mnuMultiselect_delete_channels2"
                                        << "mnuMultiselect_delete_channels" << 76;
        QTest::newRow("group delete") << "mnuMultiselect_delete_groups"
                                      << "mnuMultiselect_delete_groups2" << 76;
    }
    void modeRoundTripRestoresTheWindow() {
        QFETCH(QString, enter);
        QFETCH(QString, leave);
        QFETCH(int, onKey);
        Glavna& w = window_->glavna;
        const QString before = windowLook(w);

        choose(w, qPrintable(enter));
        QCOMPARE(caption(w, qPrintable(enter)), mainText(onKey));
        QCOMPARE(caption(w, qPrintable(leave)), mainText(onKey));
        QVERIFY(windowLook(w) != before);
        QVERIFY(store::execute(Funkcije::Main_Database(),
                               QStringLiteral("UPDATE Playlist SET izberi=1 WHERE name IN "
                                              "('Group 2 ch 1', 'Group 3 ch 1')")));
        QVERIFY(store::execute(Funkcije::Main_Database(),
                               QStringLiteral("UPDATE Grupa SET izberi=1 WHERE grupa='Group 1'")));

        choose(w, qPrintable(leave));
        QCOMPARE(windowLook(w), before);
        const bool groupMode = enter.contains(QLatin1String("groups"));
        QCOMPARE(ticked("Playlist WHERE izberi<>0 AND grupa='Group 2'"), groupMode ? 1 : 0);
        QCOMPARE(ticked("Playlist WHERE izberi<>0 AND grupa='Group 3'"), groupMode ? 1 : 0);
        QCOMPARE(ticked("Grupa WHERE izberi<>0"), groupMode ? 0 : 1);
    }

    // The group delete mode's tick column takes its room from the name column: the kind
    // and "Streams" headings stay in sight, with no scroll bar across the narrow grid.
    void groupTicksKeepEveryHeadingInSight() {
        Glavna& w = window_->glavna;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        choose(w, "mnuMultiselect_delete_groups");
        QVERIFY(w.TDBGrid2->columnVisible(0));
        QTableView* view = w.TDBGrid2->view();
        QHeaderView* headings = view->horizontalHeader();
        for (int column = 0; column < 4; ++column) {
            const int right =
                headings->sectionViewportPosition(column) + headings->sectionSize(column);
            QVERIFY2(right <= view->viewport()->width(),
                     qPrintable(QStringLiteral("column %1 ends at %2 of %3")
                                    .arg(column)
                                    .arg(right)
                                    .arg(view->viewport()->width())));
        }
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        // Leaving the mode gives the name column its room back.
        choose(w, "mnuMultiselect_delete_groups2");
        QVERIFY(!w.TDBGrid2->columnVisible(0));
        QCOMPARE(w.TDBGrid2->columnWidthTwips(1), 2900);
    }

    void moveToGroupModeAndItsSelectAll() {
        Glavna& w = window_->glavna;
        choose(w, "mnuMultiselect_move_to_group2");
        QVERIFY(shown(w, "mnuSelect_all") && shown(w, "mnuSelect_all2"));
        QCOMPARE(caption(w, "mnuSelect_all"), mainText(70));
        for (CommandButton* button : {w.cmdChannel_up, w.cmdChannel_delete, w.cmdPlay})
            QVERIFY(button->isHidden());
        QVERIFY(!enabled(w, "mnuUp") && !enabled(w, "mnuMultiselect_delete_channels2"));
        QVERIFY(enabled(w, "mnuMultiselect_copy_to_group") &&
                enabled(w, "mnuMultiselect_move_to_top"));
        QVERIFY(w.TDBGrid1->columnVisible(0));
        QCOMPARE(w.TDBGrid1->columnWidthTwips(0), 400);

        // The Channels menu's twin toggles the same state; its own caption stays.
        choose(w, "mnuSelect_all2");
        QCOMPARE(ticked("Playlist WHERE izberi<>0"), 4);
        QCOMPARE(ticked("Playlist WHERE izberi<>0 AND grupa='Group 2'"), 4);
        QCOMPARE(caption(w, "mnuSelect_all"), mainText(71));
        QCOMPARE(caption(w, "mnuSelect_all2"), QStringLiteral("Select all"));
        QCOMPARE(w.TDBGrid1->columnWidthTwips(0), 300);
        QVERIFY(w.TDBGrid1->columnVisible(0));
        choose(w, "mnuSelect_all");
        QCOMPARE(ticked("Playlist WHERE izberi<>0"), 0);
        QCOMPARE(caption(w, "mnuSelect_all"), mainText(70));

        // Another group ends the mode.
        QVERIFY(road::selectGroup(w, QStringLiteral("Group 3")));
        QCOMPARE(caption(w, "mnuMulitiselect_move_to_group"), mainText(68));
        QVERIFY(!shown(w, "mnuSelect_all"));
        QVERIFY(!w.cmdChannel_up->isHidden());
        QVERIFY(enabled(w, "mnuUp"));
        QVERIFY(!w.TDBGrid1->columnVisible(0));
    }

    // The copy mode has no on caption: a second click changes nothing, and a change of
    // group only hides the tick column.
    void copyModeOutlivesAGroupChange() {
        Glavna& w = window_->glavna;
        choose(w, "mnuMultiselect_copy_to_group");
        const QString once = windowLook(w);
        choose(w, "mnuMultiselect_copy_to_group2");
        QCOMPARE(windowLook(w), once);
        QVERIFY(road::selectGroup(w, QStringLiteral("Group 1")));
        QVERIFY(!w.TDBGrid1->columnVisible(0));
        QVERIFY(w.cmdChannel_up->isHidden());
        QVERIFY(!enabled(w, "mnuUp"));
        QVERIFY(shown(w, "mnuSelect_all"));
        // "Disable multiselect move" brings the tools back; the select-all pair stays.
        choose(w, "mnuDisable_multiselect_move");
        QVERIFY(!w.cmdChannel_up->isHidden());
        QVERIFY(enabled(w, "mnuUp"));
        QVERIFY(shown(w, "mnuSelect_all"));
    }

    // "Disable multiselect move" in the delete mode: the single-channel items come back,
    // the mode's own items stay as the mode left them, so its next click leaves it.
    void disableMultiselectMoveInTheDeleteMode() {
        Glavna& w = window_->glavna;
        choose(w, "mnuMultiselect_delete_channels");
        QVERIFY(!w.cmdChannel_delete->isHidden());
        QVERIFY(w.cmdChannel_up->isHidden());
        QVERIFY(!enabled(w, "mnuMulitiselect_move_to_group") && !enabled(w, "mnuUp"));
        QVERIFY(
            store::execute(Funkcije::Main_Database(),
                           QStringLiteral("UPDATE Playlist SET izberi=1 WHERE grupa<>'Group 2'")));

        choose(w, "mnuDisable_multiselect_move2");
        QCOMPARE(ticked("Playlist WHERE izberi<>0"), 0);
        QVERIFY(!w.cmdChannel_up->isHidden());
        QVERIFY(!w.TDBGrid1->columnVisible(0));
        QVERIFY(enabled(w, "mnuUp") && enabled(w, "mnuMove_Channel_to_top2"));
        QVERIFY(!enabled(w, "mnuMulitiselect_move_to_group"));
        QCOMPARE(caption(w, "mnuMultiselect_delete_channels2"), mainText(76));
        QVERIFY(shown(w, "mnuSelect_all_delete"));

        choose(w, "mnuMultiselect_delete_channels2");
        QCOMPARE(caption(w, "mnuMultiselect_delete_channels"), mainText(74));
        QVERIFY(!shown(w, "mnuSelect_all_delete"));
        QVERIFY(enabled(w, "mnuMulitiselect_move_to_group"));
    }

    void groupDeleteModeAndItsSelectAll() {
        Glavna& w = window_->glavna;
        choose(w, "mnuMultiselect_delete_groups2");
        for (CommandButton* button : {w.cmdGroup_UP, w.cmdGroup_down, w.cmdNew_group})
            QVERIFY(button->isHidden());
        QVERIFY(!w.cmdDelete_group->isHidden());
        QVERIFY(!enabled(w, "mnuMoveUpGroup") && enabled(w, "mnuDeletegroup"));
        QVERIFY(w.TDBGrid2->columnVisible(0));
        // The channel side is independent.
        QVERIFY(enabled(w, "mnuUp"));

        choose(w, "mnuSelect_all_delete_group");
        QCOMPARE(ticked("Grupa WHERE izberi<>0"), 3);
        QCOMPARE(caption(w, "mnuSelect_all_delete_group2"), mainText(71));
        QCOMPARE(w.TDBGrid2->columnWidthTwips(0), 400);
        QVERIFY(w.TDBGrid2->columnVisible(0));

        choose(w, "mnuDisable_multiselect_mode_group2");
        QCOMPARE(ticked("Grupa WHERE izberi<>0"), 0);
        QCOMPARE(caption(w, "mnuMultiselect_delete_groups"), mainText(77));
        QVERIFY(!shown(w, "mnuSelect_all_delete_group"));
        QVERIFY(!w.cmdGroup_UP->isHidden());
        QVERIFY(enabled(w, "mnuMoveUpGroup"));
        QVERIFY(!w.TDBGrid2->columnVisible(0));
    }

    // The two sides are independent: entering or leaving the group delete mode, ticking
    // every group or "Disable multiselect mode" re-read the group list on the same group,
    // and a channel move or delete mode stays on with its ticks and tick column.
    void groupSideCommandsLeaveTheChannelModeOn_data() {
        QTest::addColumn<QString>("channelMode");
        QTest::addColumn<int>("onKey");
        QTest::addColumn<QStringList>("groupCommands");
        const QStringList commands[] = {
            {"mnuMultiselect_delete_groups"},
            {"mnuMultiselect_delete_groups2", "mnuSelect_all_delete_group"},
            {"mnuMultiselect_delete_groups", "mnuMultiselect_delete_groups2"},
            {"mnuDisable_multiselect_mode_group1"},
        };
        const char* names[] = {"enter group delete", "group select all", "leave group delete",
                               "disable multiselect mode"};
        for (int i = 0; i < 4; ++i) {
            QTest::addRow("move to group, %s", names[i])
                << "mnuMulitiselect_move_to_group" << 69 << commands[i];
            QTest::addRow("channel delete, %s", names[i])
                << "mnuMultiselect_delete_channels" << 76 << commands[i];
        }
    }
    void groupSideCommandsLeaveTheChannelModeOn() {
        QFETCH(QString, channelMode);
        QFETCH(int, onKey);
        QFETCH(QStringList, groupCommands);
        Glavna& w = window_->glavna;
        QVERIFY(road::selectGroup(w, QStringLiteral("Group 3")));
        choose(w, qPrintable(channelMode));
        QVERIFY(store::execute(Funkcije::Main_Database(),
                               QStringLiteral("UPDATE Playlist SET izberi=1 WHERE name IN "
                                              "('Group 3 ch 2', 'Group 3 ch 4')")));

        for (const QString& command : groupCommands)
            choose(w, qPrintable(command));

        QCOMPARE(w.Data2->field(QStringLiteral("grupa")).toString(), QStringLiteral("Group 3"));
        QCOMPARE(w.Data1->field(QStringLiteral("grupa")).toString(), QStringLiteral("Group 3"));
        QCOMPARE(caption(w, qPrintable(channelMode)), mainText(onKey));
        QCOMPARE(ticked("Playlist WHERE izberi<>0 AND grupa='Group 3'"), 2);
        QVERIFY(w.TDBGrid1->columnVisible(0));
        QVERIFY(w.cmdChannel_up->isHidden());
    }

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    std::unique_ptr<road::Window> window_;
};

QTEST_MAIN(TestSelectionModeCommands)
#include "test_selection_mode_commands.moc"
