#pragma once

// The narrow sides that windows show each other, so that no window knows another's class.

namespace window_kit {

class PlaylistPane;

// The main window as its tool windows (editors, explorer, search, merge) see it.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // Lays the columns of the channel grid and of the group grid out again.
    virtual void layOutChannelGrid() = 0;
    virtual void layOutGroupGrid() = 0;
    // Builds the group-name menus again after the groups changed.
    virtual void rebuildGroupMenus() = 0;
    // Locks and unlocks every command of the window while a long operation runs.
    virtual void disableAll() = 0;
    virtual void enableAll() = 0;
    // A tool window hides the main window while it is open and shows it when it closes.
    virtual void showMainWindow() = 0;
    virtual void hideMainWindow() = 0;
    // The main window's group and channel grids over the open playlist. A tool window that
    // changed the store re-queries or rebinds them, so the main window is current when it
    // is shown again.
    virtual PlaylistPane& playlist() const = 0;
    // A tool window deleted channels, its current row standing at `position` of its grid:
    // the next row change of the main window's group grid puts its channel grid on the row
    // before that position.
    virtual void channelsDeleted(int /*position*/) {}
};

// The window that opened a dialog or a tool window, as the dialog sees it when it closes.
class DialogCaller {
public:
    virtual ~DialogCaller() = default;

    // The dialog changed the store: the caller runs its lists again.
    virtual void refreshLists() = 0;
    // Group rows were added or renamed: the caller builds its group lists and group menus
    // again (after refreshLists).
    virtual void rebuildGroupLists() {}
    // Makes the given rows current again after refreshLists (-1 leaves that list's row as
    // it is; kLastRow is the channel list's last row). The channel row is taken in the
    // list the group row shows.
    static constexpr int kLastRow = -2;
    virtual void reposition(int channelRow, int groupRow) = 0;
    // A backup slot was copied into the open playlist: the caller reloads what it shows.
    virtual void reloadAfterRestore() = 0;
    // The dialog is gone: the caller is enabled and shown again.
    virtual void dialogClosed() = 0;
};

} // namespace window_kit
