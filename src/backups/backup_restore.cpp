/*
 * Builds the restore dialog's rows, each a name label with a delete button beside the date that
 * SlotDialog lays out, then fills them from the stored slots and selects the highest filled one. A
 * restore goes through store::backups::restore: only a Restored result reloads the caller, closes
 * the dialog and reports, while an empty, damaged or failed result leaves the dialog open with a
 * message. A delete asks first, removes the slot, then redraws rows and may move the selection.
 */
#include "backups/backup_restore.h"

#include "controls/twips.h"
#include "store/backup_slots.h"

using controls::twipsRect;

namespace backups {
namespace {

// The delete buttons sit at the right end of each row, beside the date label, which
// reaches up to them (long option captions take room from its left end).
constexpr double kDateWidth = 2505;
// The date label runs from 1620 to 1620 + 2505 = 4125 twips, 45 short of the button at 4170; the
// 375-twip button ends at 4545, inside the 4695-wide frame.
constexpr double kDeleteLeft = 4170;
constexpr double kDeleteSize = 375;

} // namespace

Backup_Restore::Backup_Restore(QSqlDatabase db, window_kit::WindowPrompter& prompter,
                               window_kit::DialogCaller* caller, QWidget* owner)
    : SlotDialog(QString(43, QLatin1Char(' ')) + QStringLiteral("Restore tools"), std::move(db),
                 prompter, owner),
      caller_(caller) {
    setObjectName(QStringLiteral("Backup_Restore"));
    // The lambda runs per slot with its number from 1 and the rows frame, and returns the label
    // for that row.
    buildRows(kDateWidth, [this](int slot, QWidget* frame) {
        auto* name = new QLabel(frame);
        name->setObjectName(QStringLiteral("lblIme%1").arg(slot));
        lblIme[slot - 1] = name;

        controls::Gumb* button = makeButton(frame, QStringLiteral("cmdDelete%1").arg(slot),
                                            QString(), controls::CommandPicture::Delete);
        button->setAccessibleName(QStringLiteral("Delete backup %1").arg(slot));
        // The button's top sits 45 twips above the row's top: for slot 2 that is 240 + 930 − 45 =
        // 1125.
        button->setGeometry(twipsRect(kDeleteLeft, rowTop(slot) - 45, kDeleteSize, kDeleteSize));
        // slot is captured by value, so each button deletes its own slot.
        connect(button, &controls::Gumb::Click, this, [this, slot] { cmdDelete_Click(slot); });
        cmdDelete[slot - 1] = button;
        return name;
    });
    cmdSelect = makeCommandButton(QStringLiteral("cmdSelect_0"), QStringLiteral("Restore"),
                                  controls::CommandPicture::RestoreBackup, 240);
    cmdCancel = makeCommandButton(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
                                  std::nullopt, 2520);
    connect(cmdSelect, &controls::Gumb::Click, this, &Backup_Restore::cmdSelect_Click);
    connect(cmdCancel, &controls::Gumb::Click, this, &QDialog::reject);
    // Load runs last because it ends in Prevedi, which sets captions on cmdSelect and, through
    // translateCommon, cmdCancel; both must exist by then.
    Load();
}

void Backup_Restore::Load() {
    // Only the last filled slot seen stays: with slots 1 and 3 filled, slot 3 is selected. With
    // none filled, option 1 stays checked as placeRow left it.
    int highestFilled = 0;
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (showSlot(slot, text("Main", 164)))
            highestFilled = slot;
    }
    Prevedi();
    if (highestFilled != 0)
        selectSlot(highestFilled);
}

bool Backup_Restore::showSlot(int slot, const QString& emptyText) {
    if (!showSlotDate(slot, emptyText))
        return false;
    // Slot 1's name gets one leading space, every other slot two.
    const QString padding(slot == 1 ? 1 : 2, QLatin1Char(' '));
    lblIme[slot - 1]->setText(padding + storedName(slot));
    return true;
}

void Backup_Restore::Prevedi() {
    // With no language file translateCommon returns false and cmdSelect keeps its "Restore"
    // caption.
    if (translateCommon())
        cmdSelect->setCaption(text("Main", 122));
}

void Backup_Restore::cmdSelect_Click() {
    const int slot = chosenSlot();
    // Zero means no option is checked: nothing happens.
    if (slot == 0)
        return;
    // An empty slot is turned down here already; restore itself still reports SlotEmpty, with the
    // same message.
    if (!store::backups::isFilled(db_, slot)) {
        prompter_.showMessage(text("Main", 166));
        return;
    }
    Restore_Backup(slot);
}

void Backup_Restore::Restore_Backup(int xBroj) {
    QString error;
    switch (store::backups::restore(db_, xBroj, &error)) {
    case store::backups::RestoreResult::SlotEmpty:
        prompter_.showMessage(text("Main", 166));
        return;
    case store::backups::RestoreResult::Damaged:
    case store::backups::RestoreResult::Failed:
        // Refused or rolled back: the open playlist is as it was, so the opener has nothing to
        // reload.
        prompter_.showError(text("Main", 231) + QStringLiteral("\n") + error);
        return;
    case store::backups::RestoreResult::Restored:
        break;
    }
    // The reload runs before accept, so the opener shows the restored playlist by the time the
    // dialog closes; the message comes after it has closed.
    if (caller_)
        caller_->reloadAfterRestore();
    accept();
    prompter_.showMessage(text("Restore", 4));
}

void Backup_Restore::cmdDelete_Click(int slot) {
    if (!store::backups::isFilled(db_, slot))
        return;
    // The question key depends on the slot: slots 1 to 5 ask texts 6 to 10 of the Restore section.
    if (!prompter_.askYesNo(text("Restore", 5 + slot)))
        return;
    QString error;
    if (!store::backups::remove(db_, slot, &error)) {
        prompter_.showError(text("Main", 232) + QStringLiteral("\n") + error);
        return;
    }
    // The first two slots' buttons refresh the first three rows and may move the selection
    // on; the others refresh every row and leave the selection where it is.
    const int lastRefreshed = slot <= 2 ? 3 : kSlots;
    for (int row = 1; row <= lastRefreshed; ++row)
        showSlot(row, text("Restore", 5));
    // Only after slot 1 or 2, and only while slot 2 is filled: with slots 2 and 3 filled, slot 3
    // is selected, with 2 alone, slot 2; otherwise the selection stays.
    if (slot <= 2 && store::backups::isFilled(db_, 2))
        selectSlot(store::backups::isFilled(db_, 3) ? 3 : 2);
}

} // namespace backups
