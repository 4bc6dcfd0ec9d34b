#pragma once

#include "channel_editor/editor_channels.h"
#include "epg_code_window/epg_code.h"
#include "epg_editor/epg_editor.h"
#include "explorer/channel_explorer.h"
#include "group_editor/editor_groups.h"
#include "logo_editor/logo_editor.h"
#include "main_window/glavna.h"
#include "merge/merge_playlist.h"
#include "search/poisci_kanal.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace store {
class ProgramFolderLock;
}
namespace playback {
class MediaPlayer;
class Player;
} // namespace playback

namespace app {

// Every window of the editor, made and wired here and nowhere else. A window library
// knows no other window: it asks for another window by a signal, and it sees the windows
// it serves only through the window kit's host interfaces (the main window as host of its
// tool windows, a dialog's caller). A new window is made here, and its requests connected
// here, with the main window given to it as its window_kit::MainWindowHost.
class Windows {
public:
    // What every player window plays through; libVLC unless a test gives another.
    using MediaPlayerFactory = std::function<std::unique_ptr<playback::MediaPlayer>()>;
    Windows();
    explicit Windows(MediaPlayerFactory makePlayer);
    ~Windows();

    // Starts the editor with the main window on screen; false when the program must end
    // (see main_window::startEditor).
    bool start(store::ProgramFolderLock& lock);

    // Opens the player on one channel (its row id in the playlist), with `opener` hidden
    // while it plays and shown again when it closes. The channel editor and the channel
    // explorer call this too, with themselves as the opener.
    void playChannel(qint64 channelRowid, QWidget* opener);
    // The same, with the player listing `group` (the explorer's pane group).
    void playChannel(qint64 channelRowid, const QString& group, QWidget* opener);
    // Opens the link-check window over the main window.
    void checkLinks();

    // The start-up window, whose requests open all the others.
    Glavna& mainWindow() { return main_; }

private:
    void wirePlayback();
    // The main window's backup-slot buttons open the slot dialogs over it; a restore
    // reloads it.
    void wireBackupSlots();
    // The EPG code window, over the main window's current group; its backup buttons open
    // the same slot dialogs with it as their caller.
    void openEpgCode();
    // The merge window beside the open playlist; its slot dialogs open over it and a
    // restore reloads the main window.
    void openMerge();
    // The channel explorer; its player and backup buttons are wired here too.
    void openChannelExplorer();
    // The channel editor; its player and backup buttons are wired here too.
    void openChannelEditor();
    // The logo archive editor over logo.mdb; it shows the main window again when it closes.
    void openLogoEditor();
    // The EPG archive editor, over the main window's current group.
    void openEpgEditor();
    // The group editor; its backup buttons open the slot dialogs with it as their caller.
    void openGroupEditor();
    // The channel search window; its play and backup buttons are wired here too.
    void openChannelSearch();

    MediaPlayerFactory makePlayer_;
    Glavna main_;
    QPointer<playback::Player> player_;
    QPointer<EPG_Code> epgCode_; // one at a time; each deletes itself when closed
    QPointer<Merge_Playlist> merge_;
    QPointer<Logo_Editor> logoEditor_;
    QPointer<Channel_Explorer> explorer_;
    QPointer<Editor_Channels> channelEditor_;
    QPointer<EPG_Editor> epgEditor_;
    QPointer<Editor_Groups> groupEditor_;
    QPointer<Poisci_Kanal> search_;
};

} // namespace app
