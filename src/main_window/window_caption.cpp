/*
 * Builds the main window's two captions from KALVENTO_TITLE and window_kit's version text. They
 * differ only in spacing.
 */
#include "main_window/window_caption.h"

#include "window_kit/texts.h"

namespace main_window {

namespace {

QString versionSuffix() {
    return QStringLiteral("   Version ") + window_kit::versionText();
}

} // namespace

QString startupCaption() {
    // For example, title T and version V give T, eight blanks, three blanks, "Version ", V.
    return QStringLiteral(KALVENTO_TITLE) + QString(8, QLatin1Char(' ')) + versionSuffix();
}

QString newPlaylistCaption() {
    QString title = QStringLiteral(KALVENTO_TITLE);
    // Doubles the first blank, so "A B C" becomes "A  B C". A title with no blank is left
    // unchanged.
    const qsizetype firstGap = title.indexOf(QLatin1Char(' '));
    if (firstGap >= 0)
        title.insert(firstGap, QLatin1Char(' '));
    return title + versionSuffix();
}

} // namespace main_window
