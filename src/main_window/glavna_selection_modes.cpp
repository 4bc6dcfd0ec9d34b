// The main window's selection modes: the commands that enter and leave them, the
// select-all and disable commands, and how the window shows the state.
#include "main_window/glavna.h"

#include "window_kit/group_grid_layout.h"
#include "window_kit/texts.h"

#include "editing/session.h"
#include "store/database.h"

using window_kit::HiddenChannelButtons;
using window_kit::SelectionEffect;
using window_kit::SelectionEffects;

namespace {

// Looks up a [Main] text by its key in the language in use; every caption below is chosen by such
// a key.
QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

} // namespace

// Each command is reached from two menu items, one per menu, and both are wired to it.
void Glavna::wireSelectionModes() {
    // Connects every named item that menuItem finds to the same command; a name it does not find
    // is skipped, so that item simply does nothing.
    auto onItems = [this](std::initializer_list<const char*> names, void (Glavna::*command)()) {
        for (const char* name : names)
            if (QAction* action = menuItem(QString::fromLatin1(name)))
                connect(action, &QAction::triggered, this, command);
    };
    onItems({"mnuMulitiselect_move_to_group", "mnuMultiselect_move_to_group2"},
            &Glavna::toggleMoveToGroupMode);
    onItems({"mnuMultiselect_copy_to_group", "mnuMultiselect_copy_to_group2"},
            &Glavna::enterCopyToGroupMode);
    onItems({"mnuMultiselect_delete_channels", "mnuMultiselect_delete_channels2"},
            &Glavna::toggleChannelDeleteMode);
    onItems({"mnuMultiselect_delete_groups", "mnuMultiselect_delete_groups2"},
            &Glavna::toggleGroupDeleteMode);
    onItems({"mnuSelect_all", "mnuSelect_all2"}, &Glavna::selectAllMoveCopy);
    onItems({"mnuSelect_all_delete", "mnuSelect_all_delete2"}, &Glavna::selectAllDelete);
    onItems({"mnuSelect_all_delete_group", "mnuSelect_all_delete_group2"},
            &Glavna::selectAllGroups);
    onItems({"mnuDisable_multiselect_move", "mnuDisable_multiselect_move2"},
            &Glavna::disableMultiselectMove);
    onItems({"mnuDisable_multiselect_mode_group1", "mnuDisable_multiselect_mode_group2"},
            &Glavna::disableMultiselectMode);
}

// Makes the menus, buttons and both grids' tick columns match the channel and group selection
// state held by selectionModes_. It sets nothing itself, so it can be rerun at any time.
void Glavna::applySelectionModes() {
    const window_kit::ChannelSelection& c = selectionModes_.channels();
    const window_kit::GroupSelection& g = selectionModes_.groups();

    auto caption = [this](std::initializer_list<const char*> names, int key) {
        const QString text = mainText(key);
        for (const char* name : names)
            if (QAction* action = menuItem(QString::fromLatin1(name)))
                action->setText(text);
    };
    auto show = [this](std::initializer_list<const char*> names, bool visible) {
        for (const char* name : names)
            if (QAction* action = menuItem(QString::fromLatin1(name)))
                action->setVisible(visible);
    };
    // The caption depends on the mode: with move mode on the items read [Main] 69, otherwise 68.
    // Key 76 is what both delete items show while their mode is on, and channelDeleteModeOn and
    // groupDeleteModeOn read the mode back by comparing against that text.
    caption({"mnuMulitiselect_move_to_group", "mnuMultiselect_move_to_group2"},
            c.moveModeOn ? 69 : 68);
    caption({"mnuMultiselect_delete_channels", "mnuMultiselect_delete_channels2"},
            c.deleteModeOn ? 76 : 74);
    caption({"mnuMultiselect_delete_groups", "mnuMultiselect_delete_groups2"},
            g.deleteModeOn ? 76 : 77);
    // The Channels menu's twin of the move and copy select-all keeps "Select all".
    caption({"mnuSelect_all"}, c.moveCopySelectAllTicks ? 70 : 71);
    caption({"mnuSelect_all_delete", "mnuSelect_all_delete2"}, c.deleteSelectAllTicks ? 70 : 71);
    caption({"mnuSelect_all_delete_group", "mnuSelect_all_delete_group2"},
            g.selectAllTicks ? 70 : 71);

    // The two channel sets share items, which follow the set switched last.
    if (c.deleteModeSetSwitchedLast) {
        // Whichever set is applied second decides the shared items, so the set switched last goes
        // second. The argument is 1 when the set is enabled and 2 when not.
        Isklopi_Funkcije(c.singleChannelItemsEnabled ? 1 : 2);
        Isklopi_Funkcije_Delete(c.deleteModeSetEnabled ? 1 : 2);
    } else {
        Isklopi_Funkcije_Delete(c.deleteModeSetEnabled ? 1 : 2);
        Isklopi_Funkcije(c.singleChannelItemsEnabled ? 1 : 2);
    }
    Isklopi_Funkcije_Delete_Grupa(g.groupItemsEnabled ? 1 : 2);
    // Both delete-group items follow one flag of the group state.
    setEnabledItems({QStringLiteral("mnuDeletegroup"), QStringLiteral("mnuDelete_group2")},
                    g.deleteItemsEnabled);

    show({"mnuSelect_all", "mnuSelect_all2"}, c.moveCopySelectAllShown);
    show({"mnuSelect_all_delete", "mnuSelect_all_delete2"}, c.deleteSelectAllShown);
    show({"mnuSelect_all_delete_group", "mnuSelect_all_delete_group2"}, g.selectAllShown);

    // The six channel tools show only when no channel button is hidden. The delete button stays
    // visible in a partial hiding and goes only when all buttons are hidden.
    const bool channelToolsShown = c.hiddenButtons == HiddenChannelButtons::None;
    for (CommandButton* button : {cmdChannel_up, cmdChannel_down, cmdChannel_new, cmdChannel_edit,
                                  cmdChannel_find, cmdPlay})
        button->setVisible(channelToolsShown);
    cmdChannel_delete->setVisible(c.hiddenButtons != HiddenChannelButtons::All);
    for (CommandButton* button : {cmdGroup_UP, cmdGroup_down, cmdNew_group, cmdEdit_group})
        button->setVisible(!g.buttonsHidden);

    // A hidden tick column gets both no visibility and zero width, because channelTickColumnShown
    // counts it as shown when either is still set. A shown column gets its width before it is made
    // visible.
    if (c.tickColumn == window_kit::TickColumn::Hidden) {
        TDBGrid1->setColumnVisible(0, false);
        TDBGrid1->setColumnWidthTwips(0, 0);
    } else {
        TDBGrid1->setColumnWidthTwips(0, window_kit::tickColumnTwips(c.tickColumn));
        TDBGrid1->setColumnVisible(0, true);
    }
    // The group grid's tick column is set by the shared helper, measured against the main window's
    // group name width.
    window_kit::showGroupGridTicks(TDBGrid2, window_kit::kMainGroupNameTwips, g.tickColumn);
}

// Runs a command's effects in a fixed order: the database tick changes first, then the grid
// refreshes, so the refreshed grids already show the new ticks. With both ClearGroupChannelTicks
// and TickGroupChannels set, the group's channels end up ticked.
void Glavna::runSelectionEffects(SelectionEffects effects) {
    // The refreshes lay the grids out, which hides their tick columns; the command decided
    // before how its tick columns end up.
    const window_kit::TickColumn channelTicks = selectionModes_.channels().tickColumn;
    const window_kit::TickColumn groupTicks = selectionModes_.groups().tickColumn;
    const editing::Session session(Funkcije::Main_Database());
    // A negative position means no current group; the two group-scoped tick effects are then
    // skipped.
    const bool hasGroup = Data2->AbsolutePosition() >= 0;
    const QString group = hasGroup ? Data2->field(QStringLiteral("grupa")).toString() : QString();
    QString error;
    // Only the first failure is kept, and the later steps still run.
    auto note = [&error](const editing::Result& result) {
        if (!result.ok && error.isEmpty())
            error = result.error;
    };
    if (hasGroup && effects.testFlag(SelectionEffect::ClearGroupChannelTicks))
        note(session.setChannelTicks(group, false));
    if (hasGroup && effects.testFlag(SelectionEffect::TickGroupChannels))
        note(session.setChannelTicks(group, true));
    if (effects.testFlag(SelectionEffect::ClearAllChannelTicks))
        note(session.clearAllChannelTicks());
    if (effects.testFlag(SelectionEffect::ClearAllGroupTicks))
        note(session.setAllGroupTicks(false));
    if (effects.testFlag(SelectionEffect::TickAllGroups))
        note(session.setAllGroupTicks(true));
    if (effects.testFlag(SelectionEffect::RefreshChannels)) {
        playlist_->refreshChannels();
        // Puts back the tick column that the state held before the effects, which the refresh's
        // layout had just hidden.
        selectionModes_.showChannelTicks(channelTicks);
    }
    if (effects.testFlag(SelectionEffect::RefreshGroups)) {
        refreshGroupsKeepingGroup();
        selectionModes_.showGroupTicks(groupTicks);
    }
    // The window is brought in line with the state even when a step failed, and only then is the
    // error shown.
    applySelectionModes();
    if (!error.isEmpty())
        prompter()->showError(error);
}

// The leave steps and the select-all commands act on the group grid's current group.
void Glavna::toggleMoveToGroupMode() {
    // Without channels in the channel grid the command does nothing.
    if (Data1->RecordCount() == 0)
        return;
    // Leaving move mode needs a current group.
    if (selectionModes_.channels().moveModeOn && Data2->AbsolutePosition() < 0)
        return;
    // The state change returns the effects the command needs, and those effects are run together.
    runSelectionEffects(selectionModes_.toggleMoveToGroup());
}

void Glavna::enterCopyToGroupMode() {
    if (Data1->RecordCount() == 0)
        return;
    runSelectionEffects(selectionModes_.enterCopyToGroup());
}

void Glavna::toggleChannelDeleteMode() {
    if (Data1->RecordCount() == 0)
        return;
    // As with move mode, leaving channel delete mode needs a current group.
    if (selectionModes_.channels().deleteModeOn && Data2->AbsolutePosition() < 0)
        return;
    runSelectionEffects(selectionModes_.toggleChannelDelete());
}

// The two sides are independent: a tick state of the group list must not end a channel
// mode or drop its ticks, which a change of the current group would.
void Glavna::refreshGroupsKeepingGroup() {
    // Remembers the rowid that the refresh reports it kept as current, for one later
    // takeGroupKeptByRefresh.
    groupKeptByRefresh_ = playlist_->refreshGroupsKeepingCurrent();
}

// True only when rowid is non-negative and equals the rowid kept by the last refresh. The kept
// value is reset to -1 either way: if 42 was kept, take(42) is true and a second take(42) is
// false.
bool Glavna::takeGroupKeptByRefresh(qint64 rowid) {
    const bool kept = rowid >= 0 && rowid == groupKeptByRefresh_;
    groupKeptByRefresh_ = -1;
    return kept;
}

// The group list is refreshed before its count is read. With no groups the mode is not toggled,
// and the window is only brought back in line with the state.
void Glavna::toggleGroupDeleteMode() {
    refreshGroupsKeepingGroup();
    if (Data2->RecordCount() == 0) {
        applySelectionModes();
        return;
    }
    runSelectionEffects(selectionModes_.toggleGroupDelete());
}

void Glavna::selectAllMoveCopy() {
    // Selecting all acts on the current group's channels, so without one the command does nothing.
    if (Data2->AbsolutePosition() < 0)
        return;
    runSelectionEffects(selectionModes_.selectAllMoveCopy());
}

void Glavna::selectAllDelete() {
    if (Data2->AbsolutePosition() < 0)
        return;
    runSelectionEffects(selectionModes_.selectAllDelete());
}

// The group select-all needs no current group and always runs.
void Glavna::selectAllGroups() {
    runSelectionEffects(selectionModes_.selectAllGroups());
}

void Glavna::disableMultiselectMove() {
    runSelectionEffects(selectionModes_.disableMultiselectMove());
}

void Glavna::disableMultiselectMode() {
    runSelectionEffects(selectionModes_.disableMultiselectMode());
}
