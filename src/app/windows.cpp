#include "app/windows.h"

#include "backups/slot_dialogs.h"
#include "epg_code_window/epg_code.h"
#include "main_window/shared_state.h"
#include "main_window/startup.h"
#include "store/database.h"

namespace app {

bool Windows::start(store::ProgramFolderLock& lock) {
    wireBackupSlots();
    QObject::connect(&main_, &Glavna::epgCodeRequested, &main_, [this] { openEpgCode(); });
    return main_window::startEditor(main_, lock);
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

} // namespace app
