/*
 * Converts between twips and pixels using the primary screen's logical dpi, with 96 as the
 * fallback when there is no GUI application or no screen. The point, size and rect helpers read
 * the dpi once and round each coordinate on its own.
 */
#include "controls/twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace controls {

double logicalDpi() {
    // Only a QGuiApplication has screens to ask; any other application takes the 96 fallback.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return 96.0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || screen->logicalDotsPerInch() <= 0)
        return 96.0;
    return screen->logicalDotsPerInch();
}

int twipsToPixels(double twips, double dpi) {
    // For example, 1440 twips at 96 dpi give 96 pixels, and 15 twips give one pixel.
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

int twipsToPixels(double twips) {
    return twipsToPixels(twips, logicalDpi());
}

double pixelsToTwips(double pixels, double dpi) {
    return pixels * kTwipsPerInch / dpi;
}

double pixelsToTwips(double pixels) {
    return pixelsToTwips(pixels, logicalDpi());
}

QPoint twipsPoint(double left, double top) {
    const double dpi = logicalDpi();
    return {twipsToPixels(left, dpi), twipsToPixels(top, dpi)};
}

QSize twipsSize(double width, double height) {
    const double dpi = logicalDpi();
    return {twipsToPixels(width, dpi), twipsToPixels(height, dpi)};
}

QRect twipsRect(double left, double top, double width, double height) {
    return {twipsPoint(left, top), twipsSize(width, height)};
}

} // namespace controls
