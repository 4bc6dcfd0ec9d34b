/*
 * Lays text out for tool tips: linesNoWiderThan breaks it with QTextLayout into lines that fit a
 * pixel width, plainToolTip escapes each of those lines and joins them with <br> in a paragraph
 * that keeps white space, and toolTipWidthAt picks that width from the screen under a point.
 */
#include "controls/plain_tool_tip.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextLayout>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace controls {

QStringList linesNoWiderThan(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Each line is cut from the original text by its start and length, so no character is
        // dropped at a break.
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

int toolTipWidthAt(const QPoint& globalPos, const QWidget* widget, int minimum) {
    const QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen && widget)
        screen = widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen found at all, 800 pixels stands in for half a screen; an available width of
    // 1920 gives 960 unless `minimum` is larger.
    return std::max(minimum, screen ? screen->availableGeometry().width() / 2 : 800);
}

QString plainToolTip(const QString& text, int width) {
    QStringList lines = linesNoWiderThan(text, QToolTip::font(), width);
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    // Laid out as given: the tip's label would otherwise break lines of its own, a short name
    // at each "/" into a narrow column.
    return QStringLiteral("<p style='white-space:pre'>") + lines.join(QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

} // namespace controls
