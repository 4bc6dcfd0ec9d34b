/*
 * Carries out the mode changes of SelectionModes. Each command changes the channel or group state
 * in place and returns only the store work and refreshes the window must still run. On the channel
 * side, the two enabling sets change only through switchSingleChannelItems and
 * switchDeleteModeSet, which also track the set switched last; the group items go through
 * switchGroupItems. Each select-all pair keeps a flag that flips on every click, so clicks
 * alternate between ticking and clearing.
 */
#include "window_kit/selection_modes.h"

namespace window_kit {

// Hidden leaves the switch and gives a zero width.
int tickColumnTwips(TickColumn column) {
    switch (column) {
    case TickColumn::Shown:
        return 400;
    case TickColumn::Narrow:
        return 300;
    case TickColumn::Hidden:
        break;
    }
    return 0;
}

// Which set was switched last matters only while they disagree; kept false otherwise, so
// equal states compare equal.
void SelectionModes::switchSingleChannelItems(bool enabled) {
    channels_.singleChannelItemsEnabled = enabled;
    // Switching the single-channel set makes it the one switched last, which a false flag records.
    channels_.deleteModeSetSwitchedLast = false;
}

void SelectionModes::switchDeleteModeSet(bool enabled) {
    channels_.deleteModeSetEnabled = enabled;
    // Example: toggleMoveToGroup turns the single-channel items off, then this turns the delete
    // set on. The two now disagree, so the flag is true and the shared items follow the delete
    // set.
    channels_.deleteModeSetSwitchedLast = channels_.singleChannelItemsEnabled != enabled;
    // Switching the set back on also puts the delete mode's select-all pair away.
    if (enabled)
        channels_.deleteSelectAllShown = false;
}

SelectionEffects SelectionModes::toggleMoveToGroup() {
    ChannelSelection& c = channels_;
    // Entering shows the ticks and hides every tools button, the next select-all ticks, and the
    // single-channel items go off. There is no store work yet.
    if (!c.moveModeOn) {
        c.tickColumn = TickColumn::Shown;
        c.moveModeOn = true;
        c.moveCopySelectAllShown = true;
        c.hiddenButtons = HiddenChannelButtons::All;
        c.moveCopySelectAllTicks = true;
        switchSingleChannelItems(false);
        return SelectionEffect::None;
    }
    // Leaving clears every channel tick of the playlist, not only the visible group's, then
    // re-queries the grid.
    c.tickColumn = TickColumn::Hidden;
    c.hiddenButtons = HiddenChannelButtons::None;
    c.moveModeOn = false;
    c.moveCopySelectAllShown = false;
    switchSingleChannelItems(true);
    return SelectionEffect::ClearAllChannelTicks | SelectionEffect::RefreshChannels;
}

// The copy mode has no on caption: a second click runs the entry again.
SelectionEffects SelectionModes::enterCopyToGroup(HiddenChannelButtons hidden) {
    // Unlike the move mode, no mode flag is set, so groupRowChanged does not end this selection.
    ChannelSelection& c = channels_;
    c.tickColumn = TickColumn::Shown;
    c.moveCopySelectAllShown = true;
    c.hiddenButtons = hidden;
    c.moveCopySelectAllTicks = true;
    switchSingleChannelItems(false);
    return SelectionEffect::None;
}

SelectionEffects SelectionModes::toggleChannelDelete() {
    ChannelSelection& c = channels_;
    if (!c.deleteModeOn) {
        c.tickColumn = TickColumn::Shown;
        c.deleteModeOn = true;
        c.deleteSelectAllShown = true;
        c.hiddenButtons = HiddenChannelButtons::AllButDelete;
        c.deleteSelectAllTicks = true;
        // Turning the delete set off leaves deleteSelectAllShown as just set; only turning it back
        // on hides the pair.
        switchDeleteModeSet(false);
        return SelectionEffect::None;
    }
    c.tickColumn = TickColumn::Hidden;
    c.hiddenButtons = HiddenChannelButtons::None;
    c.deleteModeOn = false;
    c.deleteSelectAllShown = false;
    switchDeleteModeSet(true);
    return SelectionEffect::ClearAllChannelTicks | SelectionEffect::RefreshChannels;
}

namespace {

// Returns the action for the flag's current value, then flips the flag: a first click ticks the
// group's channels, a second clears them, a third ticks again.
SelectionEffects selectAll(bool& ticksNext) {
    const SelectionEffects effects =
        ticksNext ? SelectionEffect::TickGroupChannels : SelectionEffect::ClearGroupChannelTicks;
    ticksNext = !ticksNext;
    return effects | SelectionEffect::RefreshChannels;
}

} // namespace

SelectionEffects SelectionModes::selectAllMoveCopy() {
    const SelectionEffects effects = selectAll(channels_.moveCopySelectAllTicks);
    // Either way, the channel select-all narrows the tick column to 300 twips.
    channels_.tickColumn = TickColumn::Narrow;
    return effects;
}

SelectionEffects SelectionModes::selectAllDelete() {
    const SelectionEffects effects = selectAll(channels_.deleteSelectAllTicks);
    channels_.tickColumn = TickColumn::Narrow;
    return effects;
}

SelectionEffects SelectionModes::disableMultiselectMove() {
    ChannelSelection& c = channels_;
    c.tickColumn = TickColumn::Hidden;
    c.hiddenButtons = HiddenChannelButtons::None;
    switchSingleChannelItems(true);
    // Only the delete pair's next click is reset to tick. The mode flags and the move/copy pair
    // keep their state, as the class comment describes.
    c.deleteSelectAllTicks = true;
    return SelectionEffect::ClearAllChannelTicks | SelectionEffect::RefreshChannels;
}

SelectionEffects SelectionModes::groupRowChanged() {
    ChannelSelection& c = channels_;
    // The column hides on any group row change; with no mode on, nothing else changes and no
    // effects are needed.
    c.tickColumn = TickColumn::Hidden;
    if (!c.moveModeOn && !c.deleteModeOn)
        return SelectionEffect::None;
    c.moveModeOn = false;
    c.deleteModeOn = false;
    c.moveCopySelectAllShown = false;
    c.hiddenButtons = HiddenChannelButtons::None;
    switchSingleChannelItems(true);
    // The delete set is switched last, but with both sets on the flag ends false, and the delete
    // select-all pair is hidden.
    switchDeleteModeSet(true);
    return SelectionEffect::ClearAllChannelTicks;
}

void SelectionModes::channelDeleteModeDone() {
    ChannelSelection& c = channels_;
    c.tickColumn = TickColumn::Hidden;
    // A copy selection's All or AllButNavigation stays; only the delete mode's own button layout
    // is undone.
    if (c.hiddenButtons == HiddenChannelButtons::AllButDelete)
        c.hiddenButtons = HiddenChannelButtons::None;
    c.deleteModeOn = false;
    c.deleteSelectAllShown = false;
    c.deleteSelectAllTicks = true;
    switchDeleteModeSet(true);
}

void SelectionModes::tickedCopyDone() {
    channels_.tickColumn = TickColumn::Hidden;
    channels_.hiddenButtons = HiddenChannelButtons::None;
    switchSingleChannelItems(true);
}

SelectionEffects SelectionModes::toggleGroupDelete() {
    GroupSelection& g = groups_;
    if (!g.deleteModeOn) {
        // Entering turns the single-group delete items back on, after a ticked group move may have
        // disabled them.
        g.deleteItemsEnabled = true;
        g.tickColumn = TickColumn::Shown;
        g.selectAllShown = true;
        g.selectAllTicks = true;
        g.deleteModeOn = true;
        g.buttonsHidden = true;
        switchGroupItems(false);
        return SelectionEffect::None;
    }
    g.tickColumn = TickColumn::Hidden;
    g.buttonsHidden = false;
    g.selectAllShown = false;
    g.deleteModeOn = false;
    switchGroupItems(true);
    return SelectionEffect::ClearAllGroupTicks | SelectionEffect::RefreshGroups;
}

SelectionEffects SelectionModes::selectAllGroups() {
    GroupSelection& g = groups_;
    const SelectionEffects effects =
        g.selectAllTicks ? SelectionEffect::TickAllGroups : SelectionEffect::ClearAllGroupTicks;
    g.selectAllTicks = !g.selectAllTicks;
    // Unlike the channel select-all, this shows the full 400-twip column.
    g.tickColumn = TickColumn::Shown;
    return effects | SelectionEffect::RefreshGroups;
}

SelectionEffects SelectionModes::disableMultiselectMode() {
    GroupSelection& g = groups_;
    g.tickColumn = TickColumn::Hidden;
    g.buttonsHidden = false;
    g.selectAllShown = false;
    g.deleteModeOn = false;
    switchGroupItems(true);
    g.deleteItemsEnabled = true;
    return SelectionEffect::ClearAllGroupTicks | SelectionEffect::RefreshGroups;
}

void SelectionModes::enterTickedGroupMove() {
    groups_.tickColumn = TickColumn::Shown;
    switchGroupItems(false);
    groups_.deleteItemsEnabled = false;
}

void SelectionModes::groupDeleteModeDone() {
    GroupSelection& g = groups_;
    g.tickColumn = TickColumn::Hidden;
    g.buttonsHidden = false;
    g.selectAllShown = false;
    g.deleteModeOn = false;
    switchGroupItems(true);
}

SelectionEffects SelectionModes::selectGroupsBox(bool ticked) {
    GroupSelection& g = groups_;
    // Tools buttons and group items are untouched either way, and the select-all always ticks on
    // its next click.
    g.tickColumn = ticked ? TickColumn::Shown : TickColumn::Hidden;
    g.selectAllShown = ticked;
    g.selectAllTicks = true;
    g.deleteModeOn = ticked;
    if (ticked)
        return SelectionEffect::None;
    return SelectionEffect::ClearAllGroupTicks | SelectionEffect::RefreshGroups;
}

void SelectionModes::groupRowChangedInDeleteMode() {
    // Outside the delete mode a row change alters nothing.
    if (!groups_.deleteModeOn)
        return;
    groups_.buttonsHidden = false;
    switchGroupItems(true);
}

void SelectionModes::translated() {
    // Only mode flags and select-all directions reset; tick columns, hidden buttons and enabling
    // sets stay as they were.
    channels_.moveModeOn = false;
    channels_.deleteModeOn = false;
    channels_.moveCopySelectAllTicks = true;
    channels_.deleteSelectAllTicks = true;
    groups_.deleteModeOn = false;
}

} // namespace window_kit
