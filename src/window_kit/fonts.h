#pragma once

#include <QFont>
#include <QString>

namespace controls {
class DataGrid;
}

namespace window_kit {

// Maps the window fonts of the original design onto installed ones (Liberation, DejaVu),
// once per run.
void installFontSubstitutes();

// A font by design name and size, with the substitutes in place.
QFont designFont(const QString& family, double points, bool bold = false);

// The channel grids of the tool windows take their cell font from the language file
// ([Fonts] 1 and 2, Arial 10 without them): the tick and the name to logo columns, while the
// link column stays at 10 points.
void useLanguageCellFont(controls::DataGrid* grid);

} // namespace window_kit
