/*
 * The base both slot dialogs share: a rows frame and a buttons frame laid out in twips, one row
 * per slot with a radio option, a dark red date label, the subclass's name widget and a separator
 * line between rows, plus the command buttons. Rows are placed one at a time by placeRow;
 * finishLayout then fixes the size, centres the dialog and highlights row 1. showSlotDate reads a
 * slot from the store to fill its date and keep its name. The checked option gives chosenSlot, and
 * highlight paints only that row's name widget. translateCommon rewrites the option and Cancel
 * captions when a language file is named and widens the options into the date labels' spare room.
 */
#include "backups/slot_dialog.h"

#include "controls/caption_fitting.h"
#include "controls/drawn_button_designs.h"
#include "controls/twips.h"
#include "store/backup_slots.h"
#include "window_kit/texts.h"
#include "window_kit/window_placement.h"

using controls::twipsRect;

namespace backups {
namespace {

// Layout in twips.
constexpr double kMargin = 120;
constexpr double kFrameTop = 60;
constexpr double kFrameWidth = 4695;
constexpr double kFirstRowTop = 240;
constexpr double kRowPitch = 930;
// With five slots this is 240 + 5 × 930 − 60 = 4830 twips.
constexpr double kRowsHeight = kFirstRowTop + kSlots * kRowPitch - 60;
constexpr double kButtonsHeight = 660;

// Painted behind the chosen row's name widget; every other row takes the dialog's Base colour.
const QColor kHighlight(255, 255, 128);
const QColor kDateColour(128, 0, 0);

} // namespace

QString text(const char* section, int key) {
    // The section name is taken as Latin-1 text.
    return window_kit::languageText(QString::fromLatin1(section), key);
}

SlotDialog::SlotDialog(const QString& caption, QSqlDatabase db,
                       window_kit::WindowPrompter& prompter, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      db_(std::move(db)), prompter_(prompter) {
    setWindowTitle(caption);
    setModal(true);
    // The labels read language texts from the start, before the translation.
    window_kit::fixLanguageFile();
    frameRows_ = new QGroupBox(this);
    frameRows_->setObjectName(QStringLiteral("Frame1"));
    frameRows_->setGeometry(twipsRect(kMargin, kFrameTop, kFrameWidth, kRowsHeight));
    frameButtons_ = new QGroupBox(this);
    frameButtons_->setObjectName(QStringLiteral("Frame2"));
    // The buttons frame starts at 2 × 60 + rows height, leaving the same 60-twip gap below the
    // rows frame as above it.
    frameButtons_->setGeometry(
        twipsRect(kMargin, 2 * kFrameTop + kRowsHeight, kFrameWidth, kButtonsHeight));
}

double SlotDialog::rowTop(int slot) {
    // Slot 1 starts at 240 twips, slot 3 at 240 + 2 × 930 = 2100.
    return kFirstRowTop + (slot - 1) * kRowPitch;
}

void SlotDialog::placeRow(int slot, double dateWidth, QWidget* name) {
    const double top = rowTop(slot);
    auto* option = new QRadioButton(QStringLiteral("Backup  %1").arg(slot), frameRows_);
    option->setObjectName(QStringLiteral("Option%1").arg(slot));
    option->setGeometry(twipsRect(240, top, 1335, 285));
    option->setCursor(Qt::PointingHandCursor);
    // Only slot 1 starts checked, matching the highlight(1) that finishLayout paints.
    option->setChecked(slot == 1);
    // "Backup" is a long word in many languages: the slot number must still show.
    controls::fitCaptionToPlace(option);
    // clicked fires only on the user's click, not on setChecked; selectSlot therefore paints the
    // highlight itself.
    connect(option, &QRadioButton::clicked, this, [this, slot] { highlight(slot); });
    Option[slot - 1] = option;

    auto* date = new QLabel(frameRows_);
    date->setObjectName(QStringLiteral("lblDatum_%1").arg(slot - 1));
    date->setGeometry(twipsRect(1620, top + 15, dateWidth, 255));
    date->setAlignment(Qt::AlignCenter);
    QPalette datePalette = date->palette();
    datePalette.setColor(QPalette::WindowText, kDateColour);
    date->setPalette(datePalette);
    controls::fitCaptionToPlace(date);
    lblDatum[slot - 1] = date;

    // Below the option and date, 240 twips in from each side of the frame.
    name->setGeometry(twipsRect(240, top + 345, kFrameWidth - 480, 315));
    name->setAutoFillBackground(true);
    nameWidgets_[slot - 1] = name;

    // Lines stand between rows only; the last row gets none.
    if (slot < kSlots) {
        auto* line = new QFrame(frameRows_);
        line->setObjectName(QStringLiteral("Line%1").arg(slot));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        // For slot 1 the line is at 1005 twips, 165 above slot 2's row at 1170.
        line->setGeometry(twipsRect(60, top + 765, kFrameWidth - 120, 30));
    }
}

void SlotDialog::finishLayout() {
    // Width is the frame plus a margin each side, 4695 + 240 = 4935; height holds three 60-twip
    // gaps, both frames and nothing else.
    setFixedSize(controls::twipsSize(kFrameWidth + 2 * kMargin,
                                     3 * kFrameTop + kRowsHeight + kButtonsHeight));
    window_kit::centreOnScreen(*this);
    highlight(1);
}

controls::Gumb* SlotDialog::makeButton(QWidget* parent, const QString& name, const QString& caption,
                                       std::optional<controls::CommandPicture> picture) {
    controls::PropertyBag design = controls::commandButtonDesign(caption);
    if (picture) {
        const controls::ButtonPicture image = controls::commandPicture(*picture);
        // A picture that cannot be had leaves the button with its caption only.
        if (!image.isNull())
            design.set(QStringLiteral("PICN"), QVariant::fromValue(image));
    }
    auto* button = new controls::Gumb(parent, design);
    button->setObjectName(name);
    button->setHandPointer(true);
    return button;
}

controls::Gumb* SlotDialog::makeCommandButton(const QString& name, const QString& caption,
                                              std::optional<controls::CommandPicture> picture,
                                              double left) {
    controls::Gumb* button = makeButton(frameButtons_, name, caption, picture);
    // Every command button is 1935 twips wide at top 165: one at left 240 ends at 2175, one at
    // 2520 ends at 4455.
    button->setGeometry(twipsRect(left, 165, 1935, 375));
    return button;
}

int SlotDialog::chosenSlot() const {
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (Option[slot - 1]->isChecked())
            return slot;
    }
    // Zero when no option is checked; every caller returns on it.
    return 0;
}

void SlotDialog::selectSlot(int slot) {
    // slot must be 1 to kSlots; it indexes Option without a check.
    Option[slot - 1]->setChecked(true);
    highlight(slot);
}

bool SlotDialog::showSlotDate(int slot, const QString& emptyText) {
    const std::optional<store::backups::SlotState> state = store::backups::read(db_, slot);
    // A slot that cannot be read keeps its look; the dialog still opens.
    if (!state)
        return false;
    if (!state->filled) {
        lblDatum[slot - 1]->setText(emptyText);
        return false;
    }
    lblDatum[slot - 1]->setText(store::backups::dateText(state->saved));
    // Only a filled slot's name is kept, for the subclass to show.
    names_[slot - 1] = state->name;
    return true;
}

bool SlotDialog::translateCommon() {
    // No language file named: the captions stay as built and nothing is moved.
    if (window_kit::languageFileName().isEmpty())
        return false;
    for (int slot = 1; slot <= kSlots; ++slot)
        Option[slot - 1]->setText(text("Main", 165) + QLatin1Char(' ') + QString::number(slot));
    cmdCancel->setCaption(text("Channel", 3));
    // Runs after the new captions are set, since it measures them.
    makeRoomForOptions();
    return true;
}

void SlotDialog::makeRoomForOptions() {
    // The rows are laid out for "Backup  1"; the word is much longer in some languages.
    // The options take what they need from the date labels beside them, as far as the
    // widest date still shows in nine tenths of its size; the caption fitting shrinks
    // whatever still does not fit, the number never drops off.
    int extra = 0;
    for (const QRadioButton* option : Option)
        extra = qMax(extra, option->sizeHint().width() - option->width());
    const QString widestDate =
        store::backups::dateText(QDateTime(QDate(2028, 12, 28), QTime(23, 58, 58)));
    const QLabel* date = lblDatum[0];
    const int spare =
        date->width() - int(0.9 * QFontMetrics(date->font()).horizontalAdvance(widestDate)) - 4;
    extra = qMin(extra, spare);
    // Nothing moves when the options fit or the labels have no room to give.
    if (extra <= 0)
        return;
    for (int slot = 1; slot <= kSlots; ++slot) {
        QRadioButton* option = Option[slot - 1];
        option->resize(option->width() + extra, option->height());
        QLabel* label = lblDatum[slot - 1];
        // Only the label's left edge moves right, so each label loses exactly what its option
        // gains.
        label->setGeometry(label->geometry().adjusted(extra, 0, 0, 0));
    }
}

void SlotDialog::highlight(int slot) {
    for (int k = 1; k <= kSlots; ++k) {
        QWidget* name = nameWidgets_[k - 1];
        QPalette colours = name->palette();
        const QColor back = k == slot ? kHighlight : palette().color(QPalette::Base);
        colours.setColor(QPalette::Base, back);
        // Both roles are set, so a name box painted from Base and a label painted from Window both
        // take the colour.
        colours.setColor(QPalette::Window, back);
        name->setPalette(colours);
    }
}

} // namespace backups
