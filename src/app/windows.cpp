#include "app/windows.h"

#include "backups/slot_dialogs.h"
#include "main_window/startup.h"
#include "store/database.h"

namespace app {

bool Windows::start(store::ProgramFolderLock& lock) {
    wireBackupSlots();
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

} // namespace app
