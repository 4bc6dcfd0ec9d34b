#pragma once

#include "backups/slot_dialog.h"

#include <QDateTime>
#include <QLineEdit>

#include <functional>

namespace backups {

// The moment a save stamps on the slot; tests give a fixed one.
using Clock = std::function<QDateTime()>;
Clock systemClock();

// The dialog `Backup_Save`: copies the open playlist into the slot the user chooses, under
// the name typed in its box, asking first when that slot is filled. It changes only the
// slots, so its opener has nothing to refresh. Show it with exec(), owned by the opener.
class Backup_Save : public SlotDialog {
    Q_OBJECT
public:
    Backup_Save(QSqlDatabase db, window_kit::WindowPrompter& prompter, QWidget* owner = nullptr,
                Clock clock = systemClock());

    // The name boxes txtBackup1..txtBackup5 (indexed from 0) and the Save button.
    std::array<QLineEdit*, kSlots> txtBackup{};
    controls::Gumb* cmdSave = nullptr;

    void cmdSave_Click();
    void Prevedi();

private:
    void Load();

    Clock clock_;
};

} // namespace backups
