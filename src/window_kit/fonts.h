#pragma once

#include <QFont>
#include <QString>

namespace controls {
class DataGrid;
}

namespace window_kit {

// The windows name the fonts they are laid out for (Arial, Calibri, Verdana, MS Sans
// Serif, ...), which a Linux desktop seldom has: each is mapped onto a free font of the
// same measure (Liberation, Carlito, DejaVu), once per run.
void installFontSubstitutes();

// A font by the name a window was laid out for and its size, with the substitutes in place.
QFont designFont(const QString& family, double points, bool bold = false);

// The channel grids of the tool windows take their cell font from the language file
// ([Fonts] 1 and 2, Arial 10 without them): the tick and the name to logo columns, while the
// link column stays at 10 points.
void useLanguageCellFont(controls::DataGrid* grid);

} // namespace window_kit
