/*
 * Builds the property bags the program's drawn buttons start from. One set of keys with fixed
 * values is shared by both designs, and each design then adds its caption or its picture.
 */
#include "controls/drawn_button_designs.h"

namespace controls {

namespace {

// Fills the keys common to both designs. Only the button type and three colours vary between them,
// and the caption colour when not hovered is always kTextBlack.
PropertyBag sharedDesign(int buttonType, OleColor backColor, OleColor backOver, OleColor foreOver) {
    PropertyBag bag;
    bag.writeLong(QStringLiteral("BTYPE"), buttonType);
    bag.writeBool(QStringLiteral("ENAB"), true);
    bag.writeLong(QStringLiteral("COLTYPE"), 2);
    bag.writeBool(QStringLiteral("FOCUSR"), true);
    bag.writeColor(QStringLiteral("BCOL"), backColor);
    bag.writeColor(QStringLiteral("BCOLO"), backOver);
    bag.writeColor(QStringLiteral("FCOL"), kTextBlack);
    bag.writeColor(QStringLiteral("FCOLO"), foreOver);
    bag.writeColor(QStringLiteral("MCOL"), kDefaultMaskColor);
    bag.writeInteger(QStringLiteral("MPTR"), kPointerArrow);
    bag.writeBool(QStringLiteral("UMCOL"), true);
    bag.writeBool(QStringLiteral("SOFT"), true);
    bag.writeLong(QStringLiteral("PICPOS"), 0);
    bag.writeBool(QStringLiteral("NGREY"), false);
    bag.writeLong(QStringLiteral("FX"), 0);
    bag.writeBool(QStringLiteral("HAND"), false);
    bag.writeBool(QStringLiteral("CHECK"), false);
    bag.writeBool(QStringLiteral("VALUE"), false);
    return bag;
}

} // namespace

PropertyBag commandButtonDesign(const QString& caption, OleColor backColor, OleColor backOver,
                                OleColor foreOver) {
    PropertyBag bag = sharedDesign(4, backColor, backOver, foreOver);
    // The caption goes in through setValue, because the shared keys never include it.
    bag.setValue(QStringLiteral("TX"), caption);
    return bag;
}

PropertyBag toolbarButtonDesign(const ButtonPicture& picture, OleColor backColor,
                                OleColor backOver) {
    PropertyBag bag = sharedDesign(6, backColor, backOver, kTextBlack);
    // The toolbar design stores an empty caption, so the key is present but holds no text.
    bag.setValue(QStringLiteral("TX"), QString());
    // A null picture is left out, so the bag has no PICN key and the button keeps its default of
    // no picture.
    if (!picture.isNull())
        bag.setValue(QStringLiteral("PICN"), QVariant::fromValue(picture));
    return bag;
}

} // namespace controls
