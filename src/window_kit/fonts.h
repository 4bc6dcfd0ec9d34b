#pragma once

#include <QFont>
#include <QString>

namespace window_kit {

// Maps the window fonts of the original design onto installed ones (Liberation, DejaVu),
// once per run.
void installFontSubstitutes();

// A font by design name and size, with the substitutes in place.
QFont designFont(const QString& family, double points, bool bold = false);

} // namespace window_kit
