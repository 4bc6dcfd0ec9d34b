#pragma once

#include "backups/slot_dialog.h"
#include "window_kit/window_hosts.h"

namespace backups {

// The dialog `Backup_Restore`: lists the five slots, makes the open playlist a copy of the
// chosen one and deletes single slots. After a restore it calls the reload of the window
// that opened it (`caller`; none when null) before it closes, so that window shows the
// restored playlist. Show it with exec(), owned by the opener.
class Backup_Restore : public SlotDialog {
    Q_OBJECT
public:
    Backup_Restore(QSqlDatabase db, window_kit::WindowPrompter& prompter,
                   window_kit::DialogCaller* caller, QWidget* owner = nullptr);

    // The name labels lblIme1..lblIme5 and the delete buttons cmdDelete1..cmdDelete5
    // (indexed from 0), and the Restore button.
    std::array<QLabel*, kSlots> lblIme{};
    std::array<controls::Gumb*, kSlots> cmdDelete{};
    controls::Gumb* cmdSelect = nullptr;

    void cmdSelect_Click();
    // Copies slot `xBroj` into the open playlist, reloads the opener, closes and reports.
    void Restore_Backup(int xBroj);
    void cmdDelete_Click(int slot);
    void Prevedi();

private:
    void Load();
    // The slot's date and name labels; `emptyText` for the date of an empty slot, whose
    // name label keeps what it showed. True when the slot is filled.
    bool showSlot(int slot, const QString& emptyText);

    window_kit::DialogCaller* caller_;
};

} // namespace backups
