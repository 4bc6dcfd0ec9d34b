/*
 * Builds every window of the editor around the one main window and joins them by signals. start()
 * connects each main-window request to an open method here, then hands over to
 * main_window::startEditor. Each tool window is held through a QPointer, so a second request
 * raises and activates the open window instead of making another; the pointer reads null again
 * once that window is deleted. Most tool windows set the shared Caller_Form global to their own
 * name just before a slot dialog or the player opens, and closing them sets it back to Glavna.
 * Channel grids write their current row into the shared channel globals through noteChannelRow,
 * and playChannel(rowid, opener) and the EPG editor read the group from there.
 */
#include "app/windows.h"

#include "backups/slot_dialogs.h"
#include "epg_code_window/epg_code.h"
#include "logo_editor/logo_editor.h"
#include "main_window/shared_state.h"
#include "main_window/startup.h"
#include "merge/merge_playlist.h"
#include "playback/link_check_window.h"
#include "playback/player_window.h"
#include "playback/process_player.h"
#include "playback/single_player_window.h"
#include "store/database.h"

namespace app {

namespace {

// The row a tool window's channel grid made current last: the channel globals every
// channel grid of the program shares.
void noteChannelRow(int broj, int position, const QString& group) {
    Selected_Channel_Broj = broj;
    Selected_Channel_Position = position;
    Selected_Group = group;
}

} // namespace

// Delegates, so the two constructors differ only in the factory makePlayer_ holds.
Windows::Windows() : Windows(&playback::makeMediaPlayer) {}

Windows::Windows(MediaPlayerFactory makePlayer) : makePlayer_(std::move(makePlayer)) {}

Windows::~Windows() = default;

// The connections are made before startEditor runs, so a request the main window raises while
// starting already reaches its open method. Every lambda captures this and uses &main_ as its
// context, so the connections end with the main window.
bool Windows::start(store::ProgramFolderLock& lock) {
    wirePlayback();
    wireBackupSlots();
    QObject::connect(&main_, &Glavna::epgCodeRequested, &main_, [this] { openEpgCode(); });
    QObject::connect(&main_, &Glavna::mergeRequested, &main_, [this] { openMerge(); });
    QObject::connect(&main_, &Glavna::logoEditorRequested, &main_, [this] { openLogoEditor(); });
    QObject::connect(&main_, &Glavna::channelExplorerRequested, &main_,
                     [this] { openChannelExplorer(); });
    QObject::connect(&main_, &Glavna::channelEditorRequested, &main_,
                     [this] { openChannelEditor(); });
    QObject::connect(&main_, &Glavna::epgEditorRequested, &main_, [this] { openEpgEditor(); });
    QObject::connect(&main_, &Glavna::groupEditorRequested, &main_, [this] { openGroupEditor(); });
    QObject::connect(&main_, &Glavna::channelSearchRequested, &main_,
                     [this] { openChannelSearch(); });
    // Its result is start's result; main() ends with 1 when it is false.
    return main_window::startEditor(main_, lock);
}

void Windows::wirePlayback() {
    QObject::connect(&main_, &Glavna::playChannelRequested, &main_,
                     [this](qint64 rowid) { playChannel(rowid, &main_); });
    QObject::connect(&main_, &Glavna::linkCheckRequested, &main_, [this] { checkLinks(); });
}

// The group is Selected_Group as it stands at the call, which is the last row a channel grid
// reported through noteChannelRow, or whatever else wrote that global.
void Windows::playChannel(qint64 channelRowid, QWidget* opener) {
    playChannel(channelRowid, Selected_Group, opener);
}

void Windows::playChannel(qint64 channelRowid, const QString& group, QWidget* opener) {
    // One player at a time; each opening starts afresh, as a closed player is gone.
    if (player_)
        player_->close();
    // makePlayer_ is called afresh for every player, and the new Player is given what it returns.
    player_ = new playback::Player(makePlayer_());
    // Deleting on close is what clears player_ through the QPointer, so the check above treats a
    // closed player as gone.
    player_->setAttribute(Qt::WA_DeleteOnClose);
    // A channel deleted or renamed in the player is seen in the main window's lists (its
    // group counts too); the opener reads its own lists when the player gives it back.
    QObject::connect(player_, &playback::Player::channelsChanged, &main_,
                     [this] { main_.refreshLists(); });
    player_->openChannel(channelRowid, group, opener);
}

void Windows::checkLinks() {
    // Unlike the tool windows, no pointer is kept: each call makes a new window, parented to the
    // main window and deleted when it closes.
    auto* window = new playback::Check_Validate(*main_.prompter(), &main_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &playback::Check_Validate::channelsChanged, &main_,
                     [this] { main_.refreshLists(); });
    // Set before show, so from its first paint the other windows take no input while it is open.
    window->setWindowModality(Qt::ApplicationModal);
    // Filled before it is shown, so it never appears empty.
    window->Form_Load();
    window->show();
}

void Windows::wireBackupSlots() {
    QObject::connect(&main_, &Glavna::slotSaveRequested, &main_, [this] {
        // The save dialog is given no caller: a save changes only the slots, so the main window
        // has nothing to reload.
        backups::showSaveDialog(&main_, *main_.prompter(), Funkcije::Main_Database());
    });
    QObject::connect(&main_, &Glavna::slotRestoreRequested, &main_, [this] {
        // The last argument makes the main window the caller whose reload runs after a restore.
        backups::showRestoreDialog(&main_, *main_.prompter(), Funkcije::Main_Database(), &main_);
    });
}

void Windows::openLogoEditor() {
    if (logoEditor_) {
        logoEditor_->raise();
        logoEditor_->activateWindow();
        return;
    }
    // Nothing of the logo editor is wired here and Caller_Form is left as it is; its only tie to
    // the rest is the main window it is given.
    logoEditor_ = new Logo_Editor(main_);
    logoEditor_->show();
    // Without its archive the editor has nothing to show: the main window comes back.
    if (!logoEditor_->Load())
        logoEditor_->close();
}

void Windows::openEpgCode() {
    if (epgCode_) {
        epgCode_->raise();
        epgCode_->activateWindow();
        return;
    }
    epgCode_ = new EPG_Code(main_);
    EPG_Code* window = epgCode_;
    // Closing sets Caller_Form back to Glavna; each slot request below sets it to EPG_Code just
    // before its dialog opens.
    QObject::connect(window, &EPG_Code::closed, &main_, [] { Caller_Form = CallerForm::Glavna; });
    // The slot dialogs open over the EPG window; a restore reloads it (and, through it,
    // the main window's grids and menus).
    QObject::connect(window, &EPG_Code::slotSaveRequested, window, [window] {
        Caller_Form = CallerForm::EPG_Code;
        // The window parents the dialog and lends its prompter; for a restore it is the caller
        // too.
        backups::showSaveDialog(window, *window->prompter(), Funkcije::Main_Database());
    });
    QObject::connect(window, &EPG_Code::slotRestoreRequested, window, [window] {
        Caller_Form = CallerForm::EPG_Code;
        backups::showRestoreDialog(window, *window->prompter(), Funkcije::Main_Database(), window);
    });
    // Loaded before it is shown, as every tool window here is.
    window->Load();
    window->show();
}

void Windows::openMerge() {
    if (merge_) {
        merge_->raise();
        merge_->activateWindow();
        return;
    }
    merge_ = new Merge_Playlist(main_);
    Merge_Playlist* window = merge_;
    // Choosing the second playlist clears the shared New_Playlist flag; the connection lasts while
    // both the window and the main window exist.
    QObject::connect(window, &Merge_Playlist::secondPlaylistChosen, &main_,
                     [] { New_Playlist = false; });
    // Caller_Form stays Glavna while the merge window is open: a slot restored from it
    // reloads the main window, and the merge window refreshes its own grid afterwards.
    QObject::connect(window, &Merge_Playlist::slotSaveRequested, window, [window] {
        backups::showSaveDialog(window, *window->prompter(), Funkcije::Main_Database());
    });
    QObject::connect(window, &Merge_Playlist::slotRestoreRequested, window, [this, window] {
        // The merge window parents the dialog, but the main window is the caller whose reload runs
        // after a restore.
        backups::showRestoreDialog(window, *window->prompter(), Funkcije::Main_Database(), &main_);
    });
    window->Form_Load();
    window->show();
}

void Windows::openChannelExplorer() {
    if (explorer_) {
        explorer_->raise();
        explorer_->activateWindow();
        return;
    }
    explorer_ = new Channel_Explorer(main_);
    Channel_Explorer* window = explorer_;
    QObject::connect(window, &Channel_Explorer::closed, &main_,
                     [] { Caller_Form = CallerForm::Glavna; });
    // The explorer's current row goes straight into the shared channel globals, so a later
    // playChannel without a group and a later EPG editor opening see its group.
    QObject::connect(window, &Channel_Explorer::channelRowChanged, &main_, &noteChannelRow);
    QObject::connect(window, &Channel_Explorer::playRequested, window,
                     [this, window](qint64 rowid, const QString& group) {
                         // Set before playChannel, with the explorer's own pane group and the
                         // explorer as the opener, so the explorer is the window hidden while the
                         // player plays.
                         Caller_Form = CallerForm::Channel_Explorer;
                         playChannel(rowid, group, window);
                     });
    QObject::connect(window, &Channel_Explorer::slotSaveRequested, window, [window] {
        Caller_Form = CallerForm::Channel_Explorer;
        backups::showSaveDialog(window, *window->prompter(), Funkcije::Main_Database());
    });
    QObject::connect(window, &Channel_Explorer::slotRestoreRequested, window, [window] {
        Caller_Form = CallerForm::Channel_Explorer;
        backups::showRestoreDialog(window, *window->prompter(), Funkcije::Main_Database(), window);
    });
    window->Load();
    window->show();
}

void Windows::openChannelEditor() {
    if (channelEditor_) {
        channelEditor_->raise();
        channelEditor_->activateWindow();
        return;
    }
    channelEditor_ = new Editor_Channels(main_);
    Editor_Channels* window = channelEditor_;
    QObject::connect(window, &Editor_Channels::closed, &main_,
                     [] { Caller_Form = CallerForm::Glavna; });
    QObject::connect(window, &Editor_Channels::playRequested, window,
                     [this, window](qint64 rowid, const QString& group) {
                         // As with the explorer: the channel editor is both Caller_Form and the
                         // opener, and gives its own group.
                         Caller_Form = CallerForm::Editor_Channels;
                         playChannel(rowid, group, window);
                     });
    QObject::connect(window, &Editor_Channels::slotSaveRequested, window, [window] {
        Caller_Form = CallerForm::Editor_Channels;
        backups::showSaveDialog(window, *window->prompter(), Funkcije::Main_Database());
    });
    QObject::connect(window, &Editor_Channels::slotRestoreRequested, window, [window] {
        Caller_Form = CallerForm::Editor_Channels;
        backups::showRestoreDialog(window, *window->prompter(), Funkcije::Main_Database(), window);
    });
    window->Load();
    window->show();
}

void Windows::openEpgEditor() {
    if (epgEditor_) {
        epgEditor_->raise();
        epgEditor_->activateWindow();
        return;
    }
    epgEditor_ = new EPG_Editor(main_);
    // The group is read once, at opening; a later change of Selected_Group does not reach an open
    // EPG editor, and a second request only raises it.
    epgEditor_->Load(Selected_Group);
    epgEditor_->show();
}

void Windows::openGroupEditor() {
    if (groupEditor_) {
        groupEditor_->raise();
        groupEditor_->activateWindow();
        return;
    }
    groupEditor_ = new Editor_Groups(main_);
    Editor_Groups* window = groupEditor_;
    // Back in the main window, its grids and group menus show what the editor changed.
    QObject::connect(window, &Editor_Groups::closed, &main_, [this] {
        Caller_Form = CallerForm::Glavna;
        main_.playlist().refreshGroups();
        main_.playlist().refreshChannels();
        main_.rebuildGroupMenus();
    });
    QObject::connect(window, &Editor_Groups::slotSaveRequested, window, [window] {
        Caller_Form = CallerForm::Editor_Groups;
        backups::showSaveDialog(window, *window->prompter(), Funkcije::Main_Database());
    });
    QObject::connect(window, &Editor_Groups::slotRestoreRequested, window, [window] {
        Caller_Form = CallerForm::Editor_Groups;
        backups::showRestoreDialog(window, *window->prompter(), Funkcije::Main_Database(), window);
    });
    window->Load();
    window->show();
}

void Windows::openChannelSearch() {
    if (search_) {
        search_->raise();
        search_->activateWindow();
        return;
    }
    search_ = new Poisci_Kanal(main_);
    Poisci_Kanal* window = search_;
    QObject::connect(window, &Poisci_Kanal::closed, &main_,
                     [] { Caller_Form = CallerForm::Glavna; });
    QObject::connect(window, &Poisci_Kanal::channelRowChanged, &main_, &noteChannelRow);
    QObject::connect(window, &Poisci_Kanal::playRequested, window,
                     [this, window](const QVariant& link, const QString& name) {
                         // This player is not held in player_, so playChannel does not close it
                         // and every request makes one more, each deleted when it closes.
                         auto* player = new playback::Player2(makePlayer_());
                         player->setAttribute(Qt::WA_DeleteOnClose);
                         // The search window passes the link and name itself rather than a row id,
                         // and is the player's opener.
                         player->playChannel(link, name, window);
                     });
    QObject::connect(window, &Poisci_Kanal::slotSaveRequested, window, [window] {
        Caller_Form = CallerForm::Poisci_Kanal;
        backups::showSaveDialog(window, *window->prompter(), Funkcije::Main_Database());
    });
    QObject::connect(window, &Poisci_Kanal::slotRestoreRequested, window, [window] {
        backups::showRestoreDialog(window, *window->prompter(), Funkcije::Main_Database(), window);
    });
    window->Load();
    window->show();
}

} // namespace app
