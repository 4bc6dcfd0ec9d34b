#include "app/windows.h"

#include "backups/slot_dialogs.h"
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

} // namespace app
