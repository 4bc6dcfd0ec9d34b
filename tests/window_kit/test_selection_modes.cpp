// The selection-mode state of a window: the transitions of the channel side and the group
// side, and what each command leaves behind for the window to show and to do.
#include "window_kit/selection_modes.h"

#include <QtTest>

using window_kit::ChannelSelection;
using window_kit::GroupSelection;
using window_kit::HiddenChannelButtons;
using window_kit::SelectionEffect;
using window_kit::SelectionEffects;
using window_kit::SelectionModes;
using window_kit::TickColumn;

class TestSelectionModes : public QObject {
    Q_OBJECT
private slots:
    // Entering a mode and leaving it by the same item brings back everything as it was;
    // leaving clears the current group's ticks and re-queries the grid.
    void modeRoundTripsRestoreTheStart_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("move to group") << 0;
        QTest::newRow("channel delete") << 1;
        QTest::newRow("group delete") << 2;
    }
    void modeRoundTripsRestoreTheStart() {
        QFETCH(int, mode);
        SelectionModes modes;
        const SelectionModes start = modes;
        auto toggle = [&]() -> SelectionEffects {
            if (mode == 0)
                return modes.toggleMoveToGroup();
            if (mode == 1)
                return modes.toggleChannelDelete();
            return modes.toggleGroupDelete();
        };
        QCOMPARE(toggle(), SelectionEffects(SelectionEffect::None));
        QVERIFY(!(modes.channels() == start.channels() && modes.groups() == start.groups()));
        const SelectionEffects leaving = toggle();
        QCOMPARE(modes.channels(), start.channels());
        QCOMPARE(modes.groups(), start.groups());
        if (mode == 2)
            QCOMPARE(leaving, SelectionEffect::ClearAllGroupTicks | SelectionEffect::RefreshGroups);
        else
            QCOMPARE(leaving,
                     SelectionEffect::ClearAllChannelTicks | SelectionEffect::RefreshChannels);
    }

    void whatEachChannelModeShows() {
        SelectionModes move;
        move.toggleMoveToGroup();
        const ChannelSelection& m = move.channels();
        QVERIFY(m.moveModeOn && m.moveCopySelectAllShown && m.moveCopySelectAllTicks);
        QCOMPARE(m.tickColumn, TickColumn::Shown);
        QCOMPARE(m.hiddenButtons, HiddenChannelButtons::All);
        QVERIFY(!m.singleChannelItemsEnabled && m.deleteModeSetEnabled);
        QVERIFY(move.channelTicksShown());

        SelectionModes copy;
        copy.enterCopyToGroup();
        ChannelSelection expected = m;
        expected.moveModeOn = false; // the copy mode has no caption of its own
        QCOMPARE(copy.channels(), expected);
        // A second click repeats the entry: nothing changes.
        copy.selectAllMoveCopy();
        copy.enterCopyToGroup();
        QCOMPARE(copy.channels(), expected);

        SelectionModes del;
        del.toggleChannelDelete();
        const ChannelSelection& d = del.channels();
        QVERIFY(d.deleteModeOn && d.deleteSelectAllShown && !d.moveCopySelectAllShown);
        QCOMPARE(d.hiddenButtons, HiddenChannelButtons::AllButDelete);
        QVERIFY(d.singleChannelItemsEnabled && !d.deleteModeSetEnabled);
        QVERIFY(d.deleteModeSetSwitchedLast);
    }

    // "Disable multiselect move" unticks every channel and brings the tools back, but a
    // mode's captions stay on, so the next click of the mode's item leaves the mode.
    void disableMultiselectMoveLeavesTheCaptions_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("move to group") << 0;
        QTest::newRow("copy to group") << 1;
        QTest::newRow("channel delete") << 2;
    }
    void disableMultiselectMoveLeavesTheCaptions() {
        QFETCH(int, mode);
        SelectionModes modes;
        if (mode == 0)
            modes.toggleMoveToGroup();
        else if (mode == 1)
            modes.enterCopyToGroup();
        else
            modes.toggleChannelDelete();
        modes.selectAllDelete();

        QCOMPARE(modes.disableMultiselectMove(),
                 SelectionEffect::ClearAllChannelTicks | SelectionEffect::RefreshChannels);
        const ChannelSelection& c = modes.channels();
        QCOMPARE(c.tickColumn, TickColumn::Hidden);
        QCOMPARE(c.hiddenButtons, HiddenChannelButtons::None);
        QVERIFY(c.singleChannelItemsEnabled);
        QVERIFY(c.deleteSelectAllTicks);
        QCOMPARE(c.moveModeOn, mode == 0);
        QCOMPARE(c.moveCopySelectAllShown, mode != 2);
        QCOMPARE(c.deleteModeOn, mode == 2);
        // The delete mode's own set stays off (its move-to-group items stay disabled), but
        // the single-channel items it shares with the other set were switched on last.
        QCOMPARE(c.deleteModeSetEnabled, mode != 2);
        QVERIFY(!c.deleteModeSetSwitchedLast);

        if (mode == 0) {
            modes.toggleMoveToGroup();
            QVERIFY(!modes.channels().moveModeOn);
            QVERIFY(!modes.channels().moveCopySelectAllShown);
        } else if (mode == 2) {
            modes.toggleChannelDelete();
            QCOMPARE(modes.channels(), ChannelSelection());
        }
    }

    // The copy entry on top of the delete mode hides the delete button too and disables the
    // delete mode's items; a group change then ends both.
    void copyOnTopOfTheDeleteModeUntilAGroupChange() {
        SelectionModes modes;
        modes.toggleChannelDelete();
        modes.enterCopyToGroup();
        const ChannelSelection& c = modes.channels();
        QCOMPARE(c.hiddenButtons, HiddenChannelButtons::All);
        QVERIFY(c.deleteSelectAllShown && c.moveCopySelectAllShown);
        QVERIFY(!c.singleChannelItemsEnabled && !c.deleteModeSetEnabled);

        QCOMPARE(modes.groupRowChanged(), SelectionEffects(SelectionEffect::ClearAllChannelTicks));
        QCOMPARE(modes.channels(), ChannelSelection());
    }

    void groupRowChangeEndsTheMoveAndDeleteModesOnly_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ends");
        QTest::newRow("off") << -1 << false;
        QTest::newRow("move to group") << 0 << true;
        QTest::newRow("copy to group") << 1 << false;
        QTest::newRow("channel delete") << 2 << true;
    }
    void groupRowChangeEndsTheMoveAndDeleteModesOnly() {
        QFETCH(int, mode);
        QFETCH(bool, ends);
        SelectionModes modes;
        if (mode == 0)
            modes.toggleMoveToGroup();
        else if (mode == 1)
            modes.enterCopyToGroup();
        else if (mode == 2)
            modes.toggleChannelDelete();
        const ChannelSelection before = modes.channels();
        const SelectionEffects effects = modes.groupRowChanged();
        // A mode that ends takes every tick it set with it, in sight or not.
        QCOMPARE(effects.testFlag(SelectionEffect::ClearAllChannelTicks), ends);
        QCOMPARE(modes.channels().tickColumn, TickColumn::Hidden);
        if (ends) {
            QCOMPARE(modes.channels(), ChannelSelection());
        } else {
            ChannelSelection expected = before;
            expected.tickColumn = TickColumn::Hidden;
            QCOMPARE(modes.channels(), expected);
        }
    }

    // Select all ticks, the next click clears (also what was ticked by hand); the channel
    // pairs narrow the tick column, the group pair keeps it.
    void selectAllAlternates() {
        SelectionModes modes;
        modes.toggleMoveToGroup();
        QCOMPARE(modes.selectAllMoveCopy(),
                 SelectionEffect::TickGroupChannels | SelectionEffect::RefreshChannels);
        QVERIFY(!modes.channels().moveCopySelectAllTicks);
        QCOMPARE(modes.channels().tickColumn, TickColumn::Narrow);
        QCOMPARE(modes.selectAllMoveCopy(),
                 SelectionEffect::ClearGroupChannelTicks | SelectionEffect::RefreshChannels);
        QVERIFY(modes.channels().moveCopySelectAllTicks);

        modes.toggleGroupDelete();
        QCOMPARE(modes.selectAllGroups(),
                 SelectionEffect::TickAllGroups | SelectionEffect::RefreshGroups);
        QCOMPARE(modes.groups().tickColumn, TickColumn::Shown);
        QCOMPARE(modes.selectAllGroups(),
                 SelectionEffect::ClearAllGroupTicks | SelectionEffect::RefreshGroups);
    }

    // The ticked group moves keep the group items and the single delete items off until
    // "Disable multiselect mode"; leaving the group delete mode does not bring the delete
    // items back, entering it does.
    void tickedGroupMovesUntilDisableMultiselectMode() {
        SelectionModes modes;
        modes.enterTickedGroupMove();
        modes.groupGridLaidOut(); // the move re-queries the group grid
        const GroupSelection& g = modes.groups();
        QVERIFY(!g.groupItemsEnabled && !g.deleteItemsEnabled);
        QCOMPARE(g.tickColumn, TickColumn::Hidden);
        QVERIFY(!g.buttonsHidden && !g.deleteModeOn);

        modes.toggleGroupDelete();
        QVERIFY(g.deleteItemsEnabled && !g.groupItemsEnabled && g.buttonsHidden);
        modes.enterTickedGroupMove();
        modes.toggleGroupDelete();
        QVERIFY(g.groupItemsEnabled && !g.deleteItemsEnabled);

        QCOMPARE(modes.disableMultiselectMode(),
                 SelectionEffect::ClearAllGroupTicks | SelectionEffect::RefreshGroups);
        QCOMPARE(modes.groups(), GroupSelection());
    }

    void groupDeleteModeIsIndependentOfTheChannelSide() {
        SelectionModes modes;
        modes.toggleMoveToGroup();
        const ChannelSelection channels = modes.channels();
        modes.toggleGroupDelete();
        modes.selectAllGroups();
        modes.disableMultiselectMode();
        QCOMPARE(modes.channels(), channels);
        modes.disableMultiselectMove();
        QVERIFY(!modes.groups().deleteModeOn);
    }

    // A change of language shows every mode's off text: the next click enters again.
    void translationReadsEveryModeAsOff() {
        SelectionModes modes;
        modes.toggleMoveToGroup();
        modes.selectAllMoveCopy();
        modes.toggleGroupDelete();
        modes.translated();
        QVERIFY(!modes.channels().moveModeOn);
        QVERIFY(modes.channels().moveCopySelectAllTicks);
        QVERIFY(!modes.groups().deleteModeOn);
        QCOMPARE(modes.channels().hiddenButtons, HiddenChannelButtons::All);
        QCOMPARE(modes.toggleMoveToGroup(), SelectionEffects(SelectionEffect::None));
        QVERIFY(modes.channels().moveModeOn);
    }

    void deleteDoneEndsOnlyTheDeleteMode() {
        SelectionModes modes;
        modes.toggleChannelDelete();
        modes.selectAllDelete();
        modes.channelDeleteModeDone();
        QCOMPARE(modes.channels(), ChannelSelection());

        modes.toggleGroupDelete();
        modes.groupDeleteModeDone();
        QCOMPARE(modes.groups(), GroupSelection());
    }
};

QTEST_MAIN(TestSelectionModes)
#include "test_selection_modes.moc"
