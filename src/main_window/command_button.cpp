/*
 * Builds the main window's command buttons. makeButton turns a ButtonLook into a property bag for
 * controls::Gumb, choosing either the toolbar design or the framed command design; the two setters
 * pass caption and tooltip on to the button.
 */
#include "main_window/command_button.h"

#include "controls/drawn_button_designs.h"

namespace main_window {
namespace {

// The alpha channel is dropped; only red, green and blue reach the design.
controls::OleColor oleColour(const QColor& colour) {
    return controls::rgb(colour.red(), colour.green(), colour.blue());
}

} // namespace

ButtonLook pictureLook(controls::CommandPicture picture, const QString& name) {
    ButtonLook look;
    look.picture = controls::commandPicture(picture);
    look.accessibleName = name;
    return look;
}

CommandButton* makeButton(QWidget* parent, const QString& name, const ButtonLook& look) {
    controls::PropertyBag design;
    if (look.toolbar) {
        design = controls::toolbarButtonDesign(look.picture, oleColour(look.background),
                                               oleColour(look.backgroundOver));
    } else {
        design =
            controls::commandButtonDesign(look.caption, oleColour(look.background),
                                          oleColour(look.backgroundOver), oleColour(look.text));
        // A framed button gets a picture only when one was given; the toolbar design takes its
        // picture as an argument instead.
        if (!look.picture.isNull())
            design.set(QStringLiteral("PICN"), QVariant::fromValue(look.picture));
    }
    // The special effect is written for both kinds of design.
    design.writeLong(QStringLiteral("FX"), look.specialEffect);
    auto* button = new CommandButton(parent, design);
    button->setObjectName(name);
    // Every command button shows the hand pointer while the mouse is over it.
    button->setHandPointer(true);
    if (!look.accessibleName.isEmpty())
        button->setAccessibleName(look.accessibleName);
    return button;
}

void setButtonCaption(CommandButton* button, const QString& caption) {
    button->setCaption(caption);
}

void setButtonToolTip(CommandButton* button, const QString& tip) {
    button->setTip(tip);
}

} // namespace main_window
