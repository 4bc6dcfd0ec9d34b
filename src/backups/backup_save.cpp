#include "backups/backup_save.h"

#include "store/backup_slots.h"

namespace backups {

namespace {

// A slot's name box. A name longer than the box shows from its start, as the restore
// dialog shows it: also when the box takes the keys and marks its whole text (by Tab, or
// as the dialog opens), the text stays marked for typing over but the start stays in sight.
class NameBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        if (hasSelectedText() && selectedText() == text())
            setSelection(int(text().size()), -int(text().size()));
    }
};

} // namespace

Clock systemClock() {
    return [] { return QDateTime::currentDateTime(); };
}

Backup_Save::Backup_Save(QSqlDatabase db, window_kit::WindowPrompter& prompter, QWidget* owner,
                         Clock clock)
    : SlotDialog(QString(51, QLatin1Char(' ')) + QStringLiteral("Save backup"), std::move(db),
                 prompter, owner),
      clock_(std::move(clock)) {
    setObjectName(QStringLiteral("Backup_Save"));
    buildRows(2835, [this](int slot, QWidget* frame) {
        auto* box = new NameBox(frame);
        box->setObjectName(QStringLiteral("txtBackup%1").arg(slot));
        txtBackup[slot - 1] = box;
        return box;
    });
    cmdSave = makeCommandButton(QStringLiteral("cmdSave_0"), QStringLiteral("Save"),
                                controls::CommandPicture::SaveToBackup, 240);
    cmdCancel = makeCommandButton(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
                                  std::nullopt, 2520);
    connect(cmdSave, &controls::Gumb::Click, this, &Backup_Save::cmdSave_Click);
    connect(cmdCancel, &controls::Gumb::Click, this, &QDialog::reject);
    Load();
}

void Backup_Save::Load() {
    int firstEmpty = 0;
    for (int slot = 1; slot <= kSlots; ++slot) {
        // The box shows the stored name as it is, so saving over the slot again keeps it.
        if (showSlotDate(slot, text("Main", 164))) {
            txtBackup[slot - 1]->setText(storedName(slot));
            // A long name shows from its start, as the restore dialog shows it.
            txtBackup[slot - 1]->setCursorPosition(0);
        } else if (firstEmpty == 0 && !store::backups::isFilled(db_, slot))
            firstEmpty = slot;
    }
    Prevedi();
    if (firstEmpty != 0) {
        selectSlot(firstEmpty);
        setTabOrder(txtBackup[firstEmpty - 1], Option[0]);
        txtBackup[firstEmpty - 1]->setFocus();
    } else {
        txtBackup[0]->setFocus();
    }
}

void Backup_Save::Prevedi() {
    if (translateCommon())
        cmdSave->setCaption(text("Channel", 2));
    // A screen reader names each name box by the row it stands in, as the row shows it.
    for (int slot = 1; slot <= kSlots; ++slot)
        txtBackup[slot - 1]->setAccessibleName(Option[slot - 1]->text().simplified());
}

void Backup_Save::cmdSave_Click() {
    const int slot = chosenSlot();
    if (slot == 0)
        return;
    if (store::backups::isFilled(db_, slot)) {
        const int question = slot == 1 ? 161 : slot == 2 ? 162 : 163;
        if (!prompter_.askYesNo(text("Main", question)))
            return;
    }
    QString error;
    if (!store::backups::save(db_, slot, txtBackup[slot - 1]->text(), clock_(), &error)) {
        // The slot keeps what it held; the dialog stays open for another try or Cancel.
        prompter_.showError(text("Main", 230) + QStringLiteral("\n") + error);
        return;
    }
    accept();
    prompter_.showMessage(QString::number(slot) + QStringLiteral(". ") + text("Main", 108));
}

} // namespace backups
