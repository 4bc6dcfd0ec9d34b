// Makers for the plain controls every window lays out by hand: each gets its object name
// (tests and the resizer find controls by it) and its place in the window.
#pragma once

#include "controls/drawn_button.h"
#include "controls/drawn_button_designs.h"
#include "controls/drawn_button_pictures.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace controls {
class DataGrid;
class DataSource;
} // namespace controls

namespace window_kit {

QGroupBox* makeFrame(QWidget* parent, const QString& name, const QString& caption,
                     const QRect& place);
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& place);
QLineEdit* makeTextBox(QWidget* parent, const QString& name, const QRect& place);
// Lets a text box that shows stored data hold a text of any length: Qt's default cuts a
// text at 32,767 characters without a word, and a playlist's logo or group may be longer.
void takeAnyLength(QLineEdit* box);
QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& caption,
                     const QRect& place, bool ticked = false);
// An editable list that accepts typing but adds no entry for what is typed.
QComboBox* makeList(QWidget* parent, const QString& name, const QRect& place);
// A list whose value is always one of its entries: typing picks an entry, it never edits.
QComboBox* makeChoiceList(QWidget* parent, const QString& name, const QRect& place);

// How a drawn command button looks beyond its caption.
struct ButtonLook {
    ButtonLook() = default;
    ButtonLook(QString spokenName, std::optional<controls::CommandPicture> shownPicture = {},
               controls::OleColor backColor = controls::kBackGrey)
        : accessibleName(std::move(spokenName)), picture(shownPicture), back(backColor) {}

    // Names a button that shows only a picture, for screen readers; the caption otherwise.
    QString accessibleName;
    std::optional<controls::CommandPicture> picture;
    controls::OleColor back = controls::kBackGrey;
};

// A drawn command button with the hand pointer.
controls::Gumb* makeButton(QWidget* parent, const QString& name, const QRect& place,
                           const QString& caption, const ButtonLook& look = {});

controls::DataGrid* makeGrid(QWidget* parent, const QString& name, const QStringList& columns,
                             controls::DataSource* source, const QRect& place);

} // namespace window_kit
