#pragma once

#include "controls/drawn_button.h"
#include "controls/drawn_button_pictures.h"
#include "window_kit/prompts/window_prompter.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSqlDatabase>

#include <array>
#include <optional>

namespace backups {

inline constexpr int kSlots = 5;

// What the save and the restore dialog share: the frame of five slot rows (an option
// button and a date label each, divided by lines), the frame of the two command buttons,
// the highlighted name widget of the chosen slot and the translation of the common
// captions. Slots are numbered 1..5 in every call; the arrays are indexed from 0.
class SlotDialog : public QDialog {
    Q_OBJECT
public:
    // Option1..Option5 and the date labels (lblDatum element 0..4).
    std::array<QRadioButton*, kSlots> Option{};
    std::array<QLabel*, kSlots> lblDatum{};
    controls::Gumb* cmdCancel = nullptr;

    // The chosen slot: the first option that is selected; 0 when none is.
    int chosenSlot() const;
    // Selects option `slot` and runs its click, as the user's choice would.
    void selectSlot(int slot);

protected:
    // `caption` goes into the title bar; `nameHeight` is the height of each row's name
    // widget, in twips, which sits under the option button.
    SlotDialog(const QString& caption, QSqlDatabase db, window_kit::WindowPrompter& prompter,
               QWidget* owner);

    // Builds the rows; `nameWidget(slot, frame)` makes the row's name widget, which the
    // base places and highlights. `dateWidth` leaves room for a row's own buttons.
    template <typename MakeName> void buildRows(double dateWidth, MakeName makeName) {
        for (int slot = 1; slot <= kSlots; ++slot)
            placeRow(slot, dateWidth, makeName(slot, frameRows_));
        finishLayout();
    }
    // The top of a slot's row inside the frame of rows, in twips.
    static double rowTop(int slot);
    // A drawn button with the hand pointer; the picture is drawn left of the caption.
    static controls::Gumb* makeButton(QWidget* parent, const QString& name, const QString& caption,
                                      std::optional<controls::CommandPicture> picture);
    // A button of the lower frame.
    controls::Gumb* makeCommandButton(const QString& name, const QString& caption,
                                      std::optional<controls::CommandPicture> picture, double left);

    // The date label of a slot as the dialog opens: its date text, or [Main] 164 when it is
    // empty. False when the slot is empty or cannot be read.
    bool showSlotDate(int slot, const QString& emptyText);
    // The stored name of a filled slot, as read by the last showSlotDate of that slot.
    QString storedName(int slot) const { return names_.at(slot - 1); }

    // Option captions ([Main] 165 + blank + slot) and Cancel ([Channel] 3) when a language
    // is chosen; the caller translates its own command button. False without a language.
    bool translateCommon();

    // The name widget of the chosen slot gets the light-yellow highlight, the others the
    // window background.
    void highlight(int slot);

    QSqlDatabase db_;
    window_kit::WindowPrompter& prompter_;
    QGroupBox* frameRows_ = nullptr;
    QGroupBox* frameButtons_ = nullptr;

private:
    void placeRow(int slot, double dateWidth, QWidget* name);
    void finishLayout();
    void makeRoomForOptions();

    std::array<QWidget*, kSlots> nameWidgets_{};
    std::array<QString, kSlots> names_{};
};

// [section] key of the language in use.
QString text(const char* section, int key);

} // namespace backups
