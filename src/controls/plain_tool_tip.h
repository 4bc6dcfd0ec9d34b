#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class QFont;
class QWidget;

namespace controls {

// `text` in lines no wider than `width` in `font`: broken after a blank where one is near
// enough, anywhere else (a name may have no blank at all). Every character stays.
QStringList linesNoWiderThan(const QString& text, const QFont& font, int width);

// The widest a tool tip shown at `globalPos` may be: half the screen there (that of
// `widget`, or the primary one, where no screen is at the point), and never under
// `minimum`.
int toolTipWidthAt(const QPoint& globalPos, const QWidget* widget, int minimum);

// The tool tip that shows `text` as it stands, never read as markup (a name may look like
// "<b>…</b>"), in lines no wider than `width` in the tool tip font.
QString plainToolTip(const QString& text, int width);

} // namespace controls
