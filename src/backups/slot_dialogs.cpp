/*
 * Opens the save or the restore slot dialog modally over its owner; each dialog lives on the stack
 * and is destroyed as soon as exec returns.
 */
#include "backups/slot_dialogs.h"

#include "backups/backup_restore.h"
#include "backups/backup_save.h"

namespace backups {

void showSaveDialog(QWidget* owner, window_kit::WindowPrompter& prompter, QSqlDatabase db) {
    Backup_Save dialog(std::move(db), prompter, owner);
    dialog.exec();
}

void showRestoreDialog(QWidget* owner, window_kit::WindowPrompter& prompter, QSqlDatabase db,
                       window_kit::DialogCaller* caller) {
    Backup_Restore dialog(std::move(db), prompter, caller, owner);
    dialog.exec();
}

} // namespace backups
