#pragma once

#include "controls/control_property_bag.h"
#include "controls/drawn_button_properties.h"

#include <QFont>
#include <QString>

namespace controls {

// The designs the program's windows give their drawn buttons: colour scheme 2 with a soft
// bevel, focus rectangle and mask colour on, black text, arrow pointer. Pass the result
// to the Gumb constructor; add "FONT", "PICN" or other keys with PropertyBag::set.

// Back colours in use.
inline constexpr OleColor kBackGrey = 15790320;   // red, green and blue 240
inline constexpr OleColor kBackYellow = 12648447; // red 255, green 255, blue 192
inline constexpr OleColor kBackWhite = 16777215;
// Hover faces in use.
inline constexpr OleColor kOverOrange = 33023; // red 255, green 128
inline constexpr OleColor kOverBrown = 16576;  // red 192, green 64
inline constexpr OleColor kOverRed = 192;
// Hover caption colours in use.
inline constexpr OleColor kTextBlack = 0;
inline constexpr OleColor kTextYellow = 65535;

// A command button (type 4): text, optionally with a 16x16 picture left of it.
PropertyBag commandButtonDesign(const QString& caption = {}, OleColor backColor = kBackGrey,
                                OleColor backOver = kOverOrange, OleColor foreOver = kTextBlack);

// A toolbar button (type 6): a picture only.
PropertyBag toolbarButtonDesign(const ButtonPicture& picture, OleColor backColor = kBackGrey,
                                OleColor backOver = kOverOrange);

} // namespace controls
