#include "app/windows.h"

#include "backups/slot_dialogs.h"
#include "epg_code_window/epg_code.h"
#include "main_window/shared_state.h"
#include "main_window/startup.h"
#include "playback/libvlc_player.h"
#include "playback/link_check_window.h"
#include "playback/player_window.h"
#include "store/database.h"

namespace app {

bool Windows::start(store::ProgramFolderLock& lock) {
    wirePlayback();
    wireBackupSlots();
    QObject::connect(&main_, &Glavna::epgCodeRequested, &main_, [this] { openEpgCode(); });
    QObject::connect(&main_, &Glavna::epgEditorRequested, &main_, [this] { openEpgEditor(); });
    return main_window::startEditor(main_, lock);
}

void Windows::wirePlayback() {
    QObject::connect(&main_, &Glavna::playChannelRequested, &main_,
                     [this](qint64 rowid) { playChannel(rowid, &main_); });
    QObject::connect(&main_, &Glavna::linkCheckRequested, &main_, [this] { checkLinks(); });
}

void Windows::playChannel(qint64 channelRowid, QWidget* opener) {
    // One player at a time; each opening starts afresh, as a closed player is gone.
    if (player_)
        player_->close();
    player_ = new playback::Player(playback::makeMediaPlayer());
    player_->setAttribute(Qt::WA_DeleteOnClose);
    // A channel deleted or renamed in the player is seen in the main window's list.
    QObject::connect(player_, &playback::Player::channelsChanged, &main_,
                     [this] { main_.playlist().refreshChannels(); });
    player_->openChannel(channelRowid, Selected_Group, opener);
}

void Windows::checkLinks() {
    auto* window = new playback::Check_Validate(*main_.prompter(), &main_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    window->Form_Load();
    window->show();
}

void Windows::wireBackupSlots() {
    QObject::connect(&main_, &Glavna::slotSaveRequested, &main_, [this] {
        backups::showSaveDialog(&main_, *main_.prompter(), Funkcije::Main_Database());
    });
    QObject::connect(&main_, &Glavna::slotRestoreRequested, &main_, [this] {
        backups::showRestoreDialog(&main_, *main_.prompter(), Funkcije::Main_Database(), &main_);
    });
}

void Windows::openEpgCode() {
    if (epgCode_) {
        epgCode_->raise();
        epgCode_->activateWindow();
        return;
    }
    epgCode_ = new EPG_Code(main_);
    EPG_Code* window = epgCode_;
    QObject::connect(window, &EPG_Code::closed, &main_, [] { Caller_Form = CallerForm::Glavna; });
    // The slot dialogs open over the EPG window; a restore reloads it (and, through it,
    // the main window's grids and menus).
    QObject::connect(window, &EPG_Code::slotSaveRequested, window, [window] {
        Caller_Form = CallerForm::EPG_Code;
        backups::showSaveDialog(window, *window->prompter(), Funkcije::Main_Database());
    });
    QObject::connect(window, &EPG_Code::slotRestoreRequested, window, [window] {
        Caller_Form = CallerForm::EPG_Code;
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
    epgEditor_->Load(Selected_Group);
    epgEditor_->show();
}

} // namespace app
