#pragma once

#include "controls/data_grid.h"
#include "controls/data_source.h"
#include "controls/proportional_resizer.h"
#include "editing/result.h"
#include "export/commands.h"
#include "main_window/command_button.h"
#include "network/web_address.h"
#include "store/m3u_reader.h"
#include "window_kit/busy_command.h"
#include "window_kit/group_menu.h"
#include "window_kit/loading_panel.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/qt_prompter.h"
#include "window_kit/selection_modes.h"
#include "window_kit/window_hosts.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <memory>

using main_window::ButtonLook;
using main_window::CommandButton;

class QActionGroup;
class QCloseEvent;
class QResizeEvent;
namespace network {
class OpenUrl;
struct OpenUrlResult;
} // namespace network

// The main window: the group grid and the channel grid over the store, the tool frames,
// the menu bar and the two grid popups, the loading panel. It is the start-up window and
// the only one that lives for the whole run. Other windows see it through the host
// interfaces of the window kit: as the main window of their tool windows, as the caller of
// their dialogs, as the host of the loading panel.
class Glavna : public QMainWindow, public window_kit::LoadingHost, public window_kit::DialogCaller {
    Q_OBJECT
public:
    explicit Glavna(QWidget* parent = nullptr);
    ~Glavna() override;

    // Start-up: opens the store (throws store::DatabaseError when it cannot), clears the
    // ticks, reads the language, builds the group menus, translates, binds both grids and
    // shows the stored playlist name.
    void Load();
    // Shut-down: compacts the store, writes the language and the window size, ends.
    // Runs once, from the close box or from Exit. The window stays on screen, disabled,
    // under the progress window until the store is compacted.
    void Unload();
    bool isShutDown() const { return shutDown_; }

    // Grid layouts (channel grid, group grid) and the one-group count.
    void Nastavitve_Grida();
    void Nastavitve_Grida_Grupa();
    void Napuni_Kombo_Group_Channel(const QString& xGrupa);
    void Compact_Database();

    // The four group-name item arrays; element 0 is "...", element k the k-th group.
    enum class GroupArray { mnuxxx, mnuxxx2, mnuxxxCopy, mnuxxxCopy2 };
    void Kreiraj_Meni();
    QList<QAction*> groupMenuItems(GroupArray array);

    // Enabling sets: 1 enables, 2 disables; other values do nothing.
    void Isklopi_Funkcije(int xBroj);
    void Isklopi_Funkcije_Delete(int xBroj);
    void Isklopi_Funkcije_Delete_Grupa(int xBroj);
    void Isklopi_Sve();
    void Uklopi_Sve();

    // The playlist road: open a file, create a new playlist, close it; each first offers
    // to save the playlist that has channels.
    void Open_Playlist();
    void Create_New_Playlist();
    void Close_Playlist();
    // Replaces the open playlist by the playlist file at `path`, read behind the loading
    // panel before anything goes; a file that reads as no channel changes nothing and the
    // message says what it is.
    m3u::ReadResult Prikazi_Kanale(const QString& path);
    using SaveFirst = exports::SaveFirst;
    // Asks [Main] 60 when the playlist has channels and saves on Yes. SaveFailed: the
    // save failed, so the caller must not empty the store.
    SaveFirst Save_First();
    exports::CommandResult Save_Playlist();
    // The load snapshot (take, bring back) and the reload after a backup slot was restored.
    bool Backup();
    void Restore();
    void Restore_Backup();

    void Prevedi();

    // Open URL: replaces the playlist by one downloaded from an address the user pastes.
    network::OpenUrlResult Open_URL();
    void setUrlTransferTimeout(std::chrono::milliseconds timeout) { urlTransferTimeout_ = timeout; }
    // How pages and failed addresses are opened in the browser (tests record them).
    void setUrlOpener(network::UrlOpener opener);
    // Groups menu "Fix group type error".
    void Popravi_Group_Type();
    // The language, column and about windows.
    void mnuSelectLanguage_Click();
    void mnuSelect_rows_Click();
    void mnuAbout_Click();
    // The home and update pages (disabled without a web site in the settings).
    void openHomePage();
    void openUpdatePage();
    // The EPG and logo menus: the EPG archive, the shipped EPG list (import, text export),
    // the guide address, the logo archive (export, import).
    void mnuSave_EPG_settings_to_archive_Click();
    void Import_EPG();
    void Export_EPG();
    void mnuSSEpgUrl_Click();
    void mnuExport_logos_to_archive_Click();
    void mnuImport_Logos_From_Archive_Click();
    // The one-record dialogs: add or edit a channel, add or edit a group. Each opener
    // checks its condition, then shows the dialog modal with this window as its caller.
    // The add-channel opener presets the group field with `group` when it is not null.
    void openAddChannel(const QVariant& group = QVariant());
    void openEditChannel();
    void openAddGroup(bool fromMenu);
    void openEditGroup();

    // The group tools' first, previous, next and last buttons.
    void cmdZac_G_Click();
    void cmd_Naz_G_Click();
    void cmdNap_G_Click();
    void cmdKonec_G_Click();

    // Selection modes: the state of the window's modes (main_window/glavna_selection_modes.cpp).
    // Commands that end or change a mode call the state, then applySelectionModes().
    window_kit::SelectionModes& selectionModes() { return selectionModes_; }
    // Draws mode captions, select-all items, tick columns, tools buttons and the enabling
    // sets from the state.
    void applySelectionModes();
    // Runs the tick changes and refreshes a selection command asks for (on the group grid's
    // current group), then draws the state.
    void runSelectionEffects(window_kit::SelectionEffects effects);
    // The group side's commands read the group list again but stay on the group the user is
    // on; the group grid's row change then leaves the channel side alone (true once for the
    // group `rowid` so kept).
    void refreshGroupsKeepingGroup();
    bool takeGroupKeptByRefresh(qint64 rowid);
    void toggleMoveToGroupMode();
    void enterCopyToGroupMode();
    void toggleChannelDeleteMode();
    void toggleGroupDeleteMode();
    void selectAllMoveCopy();
    void selectAllDelete();
    void selectAllGroups();
    void disableMultiselectMove();
    void disableMultiselectMode();

    // Moves of channels and groups: one step, to the top or the bottom, of the current row
    // or of the ticked rows (main_window/glavna_move_commands.cpp).
    enum class Direction { Up, Down };
    enum class MoveFrom { Button, Menu };
    void moveChannel(Direction direction, MoveFrom from);
    void moveTickedChannels(Direction direction, MoveFrom from);
    void moveGroup(Direction direction, MoveFrom from);
    void moveChannelToEnd(Direction direction);
    void moveGroupToEnd(Direction direction);
    void moveTickedChannelsToEnd(Direction direction);
    void moveTickedGroupsToEnd(Direction direction);

    // Deleting channels and groups, moving and copying channels to a group, parental codes
    // (glavna_deletes.cpp, glavna_group_moves.cpp, glavna_parental_codes.cpp). The
    // operations are the editing session's; these take the acting rows from the grids,
    // report failures and put the grids and group menus back.
    // Delete channel; the menu items also remove a group the delete left empty.
    void deleteChannelCommand(bool removeEmptiedGroup);
    void deleteGroupCommand();
    // An element of a group-name array was chosen: element 0 ("...") does nothing.
    void groupArrayCommand(GroupArray array, int element, const QString& group);
    void moveToGroupCommand(bool wholePlaylistTicks, const QString& target);
    void copyToGroupCommand(const QString& target);
    // After a one-channel move or copy that removed no group row: the grids show what
    // reading both again would, reading only the group rows `touched` and the shown
    // group's rows (`changed` the channels that left or entered it). False, with nothing
    // shown yet, when the channel grid does not list the current group in number order.
    bool showOneChannelCommand(const QList<qint64>& changed, const QStringList& touched);
    // Add and remove the current group's parental code; the menu bar's add item has its
    // own message for a code that is not a number.
    void addParentalCodeCommand(bool fromMenuBar);
    void removeParentalCodeCommand();

    // EPG code window: "&EPG" > "Add EPG url" asks for it when the playlist has groups.
    void mnuAdd_epg_url_Click();

    // Merge window: the merge button and "Merge playlist" ask for it when either grid has
    // rows.
    void mnuMerge_playlist_Click();
    // EPG archive editor: the hidden "&EPG" item asks for it when the playlist has groups.
    void mnuEPG_editor_Click();

    // The dialogs every command asks through; tests install a scripted one. The window
    // does not own a prompter set from outside.
    window_kit::WindowPrompter* prompter() const override { return prompter_; }
    void setPrompter(window_kit::WindowPrompter* prompter);

    // The menu items whose command is not built yet (main_window::unbuiltCommands()): a
    // disabled group, so they stay disabled whatever the enabling sets say. Tests of the
    // enabling sets enable it to see what the sets decided.
    QActionGroup* unbuiltCommandGroup() const { return unbuilt_; }

    // Menu items and buttons by their names (tests, and windows that set captions).
    QAction* menuItem(const QString& name) const { return actions_.value(name); }
    CommandButton* button(const QString& name) const { return buttons_.value(name); }
    QStringList menuItemNames() const { return actions_.keys(); }

    controls::AutoResize* Resize = nullptr;

    // Frames and labels.
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QGroupBox* Frame7 = nullptr; // element 2 of the frame array
    QGroupBox* Frame8 = nullptr;
    QFrame* Line1[3] = {};
    QLabel* lblPlaylist = nullptr;

    // The open playlist's two grids over the live tables.
    window_kit::PlaylistPane& playlist() const override { return *playlist_; }
    // The loading panel every load of the window shares, made on first use.
    window_kit::LoadingPanel& loadingPanel();

    // The kit's host interfaces.
    QWidget* hostWindow() override { return this; }
    PanelWidgets loadingWidgets() const override;
    void layOutChannelGrid() override { Nastavitve_Grida(); }
    void layOutGroupGrid() override { Nastavitve_Grida_Grupa(); }
    void channelsDeleted(int position) override;
    void rebuildGroupMenus() override { Kreiraj_Meni(); }
    void disableAll() override { Isklopi_Sve(); }
    void enableAll() override { Uklopi_Sve(); }
    void showMainWindow() override;
    void hideMainWindow() override;
    void refreshLists() override;
    void rebuildGroupLists() override { Kreiraj_Meni(); }
    void reposition(int channelRow, int groupRow) override;
    void reloadAfterRestore() override { Restore_Backup(); }
    void dialogClosed() override;

    // Grids and their data sources (the pane's).
    controls::DataGrid* TDBGrid1 = nullptr; // channels
    controls::DataGrid* TDBGrid2 = nullptr; // groups
    controls::DataSource* Data1 = nullptr;
    controls::DataSource* Data2 = nullptr;

    // The loading panel.
    QFrame* Picture1 = nullptr;
    QLineEdit* txtIme_Grupe = nullptr;
    QLineEdit* txtIme_Kanala = nullptr;
    QFrame* Shape2[2] = {};
    QLabel* Label1 = nullptr;
    QLabel* LabelStevec = nullptr;

    // Buttons.
    CommandButton *cmdNew, *cmdOpen, *cmdOpenURL, *cmdSave, *cmdCheck_Updates, *cmdHome_Page;
    CommandButton *cmdGroup_UP, *cmdGroup_down, *cmdDelete_group, *cmdNew_group, *cmdEdit_group,
        *cmdZac_G, *cmd_Naz_G, *cmdNap_G, *cmdKonec_G, *cmdEdit_Groups;
    CommandButton *cmdChannel_up, *cmdChannel_down, *cmdChannel_delete, *cmdChannel_new,
        *cmdChannel_edit, *cmdChannel_find, *cmdPlay, *cmdEdit_Channels, *cmdChannel_Explorer,
        *cmdMerge;
    CommandButton *cmdChannel_undo2, *cmdSave2, *cmdLast_undo, *cmdStop_Find;

    // The eight menus of the bar and the two grid popups.
    QMenu *mnuFile, *mnuGroups, *mnuChannels, *mnuExtra, *mnuLogo, *mnuTools, *mnuLanguage,
        *mnuHelp;
    QMenu* mnuGroups_hide; // group grid popup
    QMenu* mChannel;       // channel grid popup
    // Submenus.
    QMenu *mnuConvertMenu, *mnuSearch_channelMenu;
    QMenu *mnuMoveToGroupMenu, *mnumove_to_group2Menu, *mnuCopy_to_groupMenu,
        *mnuCopy_to_group2Menu;

signals:
    // An element (1..n: a group; 0: "...") of a group-name array was chosen.
    void groupItemClicked(Glavna::GroupArray array, int element, const QString& group);
    // The loading panel's Cancel.
    void stopLoadingRequested();
    // The backup-slot buttons passed their checks: show the slot dialogs.
    void slotRestoreRequested();
    void slotSaveRequested();
    // A double click asks for the channel or group edit dialog (globals already set).
    void editChannelRequested();
    void editGroupRequested(const QString& group);
    // Playback: the play button and its menu twins ask for the player on the current
    // channel (its row id); the hidden link-check item asks for the link-check window.
    void playChannelRequested(qint64 channelRowid);
    void linkCheckRequested();

    // EPG code window: show it (the main window hides itself first).
    void epgCodeRequested();
    // EPG archive editor: show it (the main window hides itself afterwards).
    void epgEditorRequested();

    // Merge window: show it (the main window hides itself first).
    void mergeRequested();
    // Logo archive editor: show it (the main window hides itself first).
    void logoEditorRequested();
    // Channel explorer: show it (the main window hides itself first).
    void channelExplorerRequested();
    // Channel editor: show it (the main window hides itself first).
    void channelEditorRequested();
    // Group editor: show it (the main window hides itself first).
    void groupEditorRequested();
    // Channel search window: show it (the main window hides itself first).
    void channelSearchRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qint64 groupKeptByRefresh_ = -1;
    void buildLayout();
    void buildLoadingPanel(QWidget* form);
    void buildMenus();
    void buildPopups();
    QAction* item(QMenu* menu, const char* name, const QString& caption, bool hidden = false);
    QAction* separator(QMenu* menu, bool hidden = false, const char* name = nullptr);
    CommandButton* placeButton(QWidget* parent, const char* name, const QRect& twips,
                               const ButtonLook& look);
    void setupGrids();
    void showPlaylistName();
    QMenu* groupArrayMenu(GroupArray array) const;
    void setEnabledItems(const QStringList& names, bool enabled);
    void disableUnbuiltCommands();
    void updateWebPageCommands();
    void exitCommand();
    void wireRemainingCommands();
    void wireToolsCommands();
    void wireEpgLogoCommands();
    void beginArchiveWork(const QString& text);
    void endArchiveWork();
    void wireNavigation();
    void wireOpenUrl();
    void wireEpgCodeOpener();
    void wireMergeOpener();
    // Logo archive editor opener (glavna_logo_editor_opener.cpp).
    void wireLogoEditorOpener();
    void mnuLogo_editor_Click();
    // Channel explorer opener.
    void wireChannelExplorerOpener();
    void cmdChannel_Explorer_Click();
    // Channel editor openers (glavna_channel_editor_opener.cpp).
    void wireChannelEditorOpener();
    void cmdEdit_Channels_Click();
    void mnuEdit_all_channels_Click();
    void wireEpgEditorOpener();
    // Group editor opener (glavna_group_editor_opener.cpp).
    void wireGroupEditorOpener();
    void cmdEdit_Groups_Click();
    // Channel search opener (glavna_search_opener.cpp).
    void wireSearchOpener();
    void cmdChannel_find_Click();
    void applyUrlOpener();
    void closeOtherWindows();
    void wirePlaylistRoad();
    void wireSaveAndExport();
    void wireGridEvents();
    // Playback: the play button, its menu twins and the link check (glavna_playback.cpp).
    void wirePlayback();
    void playCurrentChannel(bool fromMenu);

    void wireRecordDialogs();
    // Deletes, moves and copies to a group, parental codes.
    void wireDeletesAndGroupMoves();
    void writeParentalCodeFooters(const QString& group);
    void restoreCommand(bool fromMenu);
    void slotRestoreCommand();
    void slotSaveCommand();
    void cmdSave_Click();
    void convertCommand(exports::Format format);

    // Moves.
    void wireMoveCommands();
    bool reportFailure(const editing::Result& result);
    void reselectChannel(qint64 rowid, int hint, const QList<qint64>& renumbered = {});
    void showGroupsAfterMove(qint64 rowid, int hint);

    // Selection modes.
    void wireSelectionModes();
    window_kit::SelectionModes selectionModes_;

    QActionGroup* unbuilt_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, CommandButton*> buttons_;
    window_kit::GroupMenu* groupMenus_[4] = {}; // children of the four submenus
    bool shutDown_ = false;
    bool unloading_ = false; // Unload is running (the store is being compacted)
    QWidget* form_ = nullptr;
    std::unique_ptr<window_kit::PlaylistPane> playlist_;
    // The EPG and logo archive command running, between its begin and end.
    std::unique_ptr<window_kit::BusyCommand> archiveWork_;
    window_kit::LoadingPanel* loadingPanel_ = nullptr; // child object

    // Real dialogs; a long write shows the loading panel with its text and no counter,
    // with the tool frames and the menus locked meanwhile.
    class Prompter : public window_kit::QtPrompter {
    public:
        explicit Prompter(Glavna* window) : QtPrompter(window), window_(window) {}
        void beginBusy(const QString& text) override;
        void keepResponsive() override;
        void endBusy() override;

    private:
        Glavna* window_;
        // The save running, between beginBusy() and endBusy(): it cannot be cancelled, so
        // no input reaches the window meanwhile.
        std::unique_ptr<window_kit::BusyCommand> busy_;
    };
    Prompter ownPrompter_{this};
    window_kit::WindowPrompter* prompter_ = &ownPrompter_;

    class UrlHost;
    UrlHost* urlHost_ = nullptr;          // child object
    network::OpenUrl* openUrl_ = nullptr; // the Open URL command while it runs
    network::UrlOpener urlOpener_ = network::systemBrowser();
    std::chrono::milliseconds urlTransferTimeout_{0}; // 0: the downloader's own
    QPointer<QWidget> languageWindow_;
};
