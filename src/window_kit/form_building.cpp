/*
 * Builds the plain Qt controls and drawn command buttons that each window places by hand. Every
 * maker goes through placed, which sets the object name and geometry and hands back the same
 * control with its own type. Each control is created with the given parent, so Qt deletes it with
 * that widget. Labels and check boxes have their caption fitted to their place once it is set.
 */
#include "window_kit/form_building.h"

#include "controls/caption_fitting.h"
#include "controls/data_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <limits>

namespace window_kit {

namespace {

// Returning the argument as its own type lets each maker go on calling QLabel or QCheckBox members
// without a cast.
template <typename Control>
Control* placed(Control* control, const QString& name, const QRect& place) {
    control->setObjectName(name);
    control->setGeometry(place);
    return control;
}

} // namespace

QGroupBox* makeFrame(QWidget* parent, const QString& name, const QString& caption,
                     const QRect& place) {
    return placed(new QGroupBox(caption, parent), name, place);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption,
                  const QRect& place) {
    auto* label = placed(new QLabel(caption, parent), name, place);
    controls::fitCaptionToPlace(label);
    return label;
}

QLineEdit* makeTextBox(QWidget* parent, const QString& name, const QRect& place) {
    return placed(new QLineEdit(parent), name, place);
}

void takeAnyLength(QLineEdit* box) {
    // setMaxLength takes an int, so its largest value is the widest limit a box can have.
    box->setMaxLength(std::numeric_limits<int>::max());
}

QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& caption,
                     const QRect& place, bool ticked) {
    auto* check = placed(new QCheckBox(caption, parent), name, place);
    check->setChecked(ticked);
    controls::fitCaptionToPlace(check);
    return check;
}

QComboBox* makeList(QWidget* parent, const QString& name, const QRect& place) {
    auto* box = placed(new QComboBox(parent), name, place);
    // Editable with NoInsert: typed text stays in the edit field, and Enter never adds it to the
    // entries.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QComboBox* makeChoiceList(QWidget* parent, const QString& name, const QRect& place) {
    return placed(new QComboBox(parent), name, place);
}

controls::Gumb* makeButton(QWidget* parent, const QString& name, const QRect& place,
                           const QString& caption, const ButtonLook& look) {
    // The caption and back colour go into the design bag; a picture, when given, is added under
    // the PICN key, otherwise the button has none.
    controls::PropertyBag design = controls::commandButtonDesign(caption, look.back);
    if (look.picture)
        design.set(QStringLiteral("PICN"),
                   QVariant::fromValue(controls::commandPicture(*look.picture)));
    auto* button = placed(new controls::Gumb(parent, design), name, place);
    button->setHandPointer(true);
    // Named by its caption as it shows after translation, unless the window names it apart.
    if (!look.accessibleName.isEmpty())
        button->setAccessibleName(look.accessibleName);
    return button;
}

controls::DataGrid* makeGrid(QWidget* parent, const QString& name, const QStringList& columns,
                             controls::DataSource* source, const QRect& place) {
    // The columns are set before the data source is attached.
    auto* grid = placed(new controls::DataGrid(parent), name, place);
    grid->setColumns(columns);
    grid->setDataSource(source);
    return grid;
}

} // namespace window_kit
