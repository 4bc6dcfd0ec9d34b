#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Window places and sizes are designed in twips (1/1440 inch). They become pixels here,
// once: 15 twips are one pixel at 96 dpi, scaled by the screen's logical dpi, so a window
// keeps its physical proportions on any screen.
namespace controls {

inline constexpr double kTwipsPerInch = 1440.0;

// The logical dpi of the primary screen; 96 when there is no screen (no GUI application).
double logicalDpi();

// Pixels for a length in twips, rounded to the nearest pixel.
int twipsToPixels(double twips, double dpi);
int twipsToPixels(double twips);

// Twips for a length in pixels (exact, no rounding).
double pixelsToTwips(double pixels, double dpi);
double pixelsToTwips(double pixels);

// Each coordinate is converted on its own, as the window designer's values are.
QPoint twipsPoint(double left, double top);
QSize twipsSize(double width, double height);
QRect twipsRect(double left, double top, double width, double height);

} // namespace controls
