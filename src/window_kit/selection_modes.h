#pragma once

#include <QFlags>

// The selection modes of a window with a channel grid and a group grid: which modes are on
// and everything the window shows of them (mode item captions, select-all items, tick
// columns, hidden tools buttons, the enabling sets). Pure state with no widgets: a window
// keeps one per pair of grids, feeds it the user's commands and its own grid events, and
// draws itself from it; the store work a command needs comes back as effects.
//
// The channel side and the group side are independent. What a mode leaves behind when it
// is ended by another command is kept as it was observable before: "Disable multiselect
// move" clears the ticks and shows the buttons but leaves a move-to-group or delete mode's
// captions on, so the next click of that mode's item leaves it.
namespace window_kit {

// Column 0 of a grid, bound to the tick field.
enum class TickColumn {
    Hidden,
    Shown,  // 400 twips: entering a mode, a ticked move, the group select-all
    Narrow, // 300 twips: the channel select-all commands
};
int tickColumnTwips(TickColumn column);

// Store work and refreshes that a command needs besides the new state. The window runs
// them in this order: tick changes first, then refreshes. A channel mode that ends clears
// every channel tick of the playlist, not only those of the group in sight: a tick the
// user no longer sees must never take part in a later command (the whole-playlist move
// takes every ticked channel).
enum class SelectionEffect {
    None = 0,
    ClearGroupChannelTicks = 1 << 0, // the group grid's current group's channels
    TickGroupChannels = 1 << 1,      // the same channels, ticked
    ClearAllChannelTicks = 1 << 2,   // every channel of the playlist
    ClearAllGroupTicks = 1 << 3,
    TickAllGroups = 1 << 4,
    RefreshChannels = 1 << 5, // re-query the channel grid and lay it out
    RefreshGroups = 1 << 6,   // re-query the group grid and lay it out
};
Q_DECLARE_FLAGS(SelectionEffects, SelectionEffect)
Q_DECLARE_OPERATORS_FOR_FLAGS(SelectionEffects)

// Which channel tools buttons are hidden.
enum class HiddenChannelButtons {
    None,
    AllButDelete, // the channel delete mode: the delete button deletes the ticked ones
    All,          // up, down, delete, new, edit, find, play
    // The channel editor's copy selection: the tools buttons go, its channel navigation
    // buttons stay.
    AllButNavigation,
};

struct ChannelSelection {
    bool moveModeOn = false;   // the move-to-group items show their on text
    bool deleteModeOn = false; // the channel delete items show their on text
    // The select-all pair of the move-to-group and copy-to-group modes, and whether its
    // next click ticks (else it clears).
    bool moveCopySelectAllShown = false;
    bool moveCopySelectAllTicks = true;
    bool deleteSelectAllShown = false;
    bool deleteSelectAllTicks = true;
    TickColumn tickColumn = TickColumn::Hidden;
    HiddenChannelButtons hiddenButtons = HiddenChannelButtons::None;
    // The two channel enabling sets: the single-channel items, and the items the channel
    // delete mode disables. They share the single-channel move, add, edit, play and search
    // items, which follow the set switched last.
    bool singleChannelItemsEnabled = true;
    bool deleteModeSetEnabled = true;
    bool deleteModeSetSwitchedLast = false;

    bool operator==(const ChannelSelection&) const = default;
};

struct GroupSelection {
    bool deleteModeOn = false; // the group delete items show their on text
    bool selectAllShown = false;
    bool selectAllTicks = true;
    TickColumn tickColumn = TickColumn::Hidden;
    bool buttonsHidden = false; // up, down, new, edit; delete stays
    // The group add, edit and order items; and the two single-group delete items, which
    // the ticked group moves disable and only the group delete mode and "Disable
    // multiselect mode" enable again.
    bool groupItemsEnabled = true;
    bool deleteItemsEnabled = true;

    bool operator==(const GroupSelection&) const = default;
};

class SelectionModes {
public:
    const ChannelSelection& channels() const { return channels_; }
    const GroupSelection& groups() const { return groups_; }

    // The tick column of the channel grid is shown: the move and copy commands then take
    // the ticked channels rather than the current one.
    bool channelTicksShown() const { return channels_.tickColumn != TickColumn::Hidden; }

    // --- Channel side. The window checks first that the channel grid has rows (and, to
    // leave a mode, that the group grid has a current row).
    SelectionEffects toggleMoveToGroup();
    SelectionEffects enterCopyToGroup(HiddenChannelButtons hidden = HiddenChannelButtons::All);
    SelectionEffects toggleChannelDelete();
    // The select-all item of the move and copy pair, or of the channel delete pair.
    SelectionEffects selectAllMoveCopy();
    SelectionEffects selectAllDelete();
    // "Disable multiselect move": every channel unticked, the tools back; see the class
    // comment for what stays.
    SelectionEffects disableMultiselectMove();
    // The ticked channel moves show the tick column without entering a mode.
    void showChannelTicks(TickColumn column = TickColumn::Shown) { channels_.tickColumn = column; }
    void showGroupTicks(TickColumn column) { groups_.tickColumn = column; }
    // The channel grid was laid out again, which hides its tick column.
    void channelGridLaidOut() { channels_.tickColumn = TickColumn::Hidden; }
    // The group grid's current row changed: ends the move-to-group and channel delete
    // modes (not the copy-to-group mode).
    SelectionEffects groupRowChanged();
    // The ticked channels were deleted: the channel delete mode ends, and the window clears
    // every channel tick left (those of channels the delete did not take).
    void channelDeleteModeDone();
    // A move or copy to a group re-enables the single-channel items; a ticked copy also
    // shows the tools buttons again.
    void singleChannelItemsBack() { switchSingleChannelItems(true); }
    void tickedCopyDone();

    // --- Group side.
    SelectionEffects toggleGroupDelete();
    SelectionEffects selectAllGroups();
    // "Disable multiselect mode".
    SelectionEffects disableMultiselectMode();
    // The ticked group moves: tick column shown, group items disabled until "Disable
    // multiselect mode".
    void enterTickedGroupMove();
    void groupGridLaidOut() { groups_.tickColumn = TickColumn::Hidden; }
    // The ticked groups were deleted (or a group delete ran): the group delete mode ends.
    void groupDeleteModeDone();
    // The group editor's "select groups" boxes. Ticked: the tick column and the
    // select-all item show and the delete commands take the ticked groups, while the tools
    // buttons and group items stay as they are. Unticked: all of that ends, and every
    // group tick is cleared.
    SelectionEffects selectGroupsBox(bool ticked);
    // The group editor's select-all also puts its delete commands on the ticked groups.
    void groupTicksChosen() { groups_.deleteModeOn = true; }
    // The group editor's row change in the delete mode: the tools come back and the group
    // items are enabled, while the mode and its ticks stay.
    void groupRowChangedInDeleteMode();

    // The language changed: every mode item shows its off text and every select-all item
    // ticks on its next click, so a mode that was on reads as off.
    void translated();

private:
    void switchSingleChannelItems(bool enabled);
    void switchDeleteModeSet(bool enabled);
    void switchGroupItems(bool enabled) { groups_.groupItemsEnabled = enabled; }

    ChannelSelection channels_;
    GroupSelection groups_;
};

} // namespace window_kit
