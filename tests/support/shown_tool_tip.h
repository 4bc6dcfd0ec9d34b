#pragma once

#include <QApplication>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QWidget>

namespace testing_support {

// The tool tip shown now; null when none is.
inline QLabel* shownToolTip() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible())
            return qobject_cast<QLabel*>(top);
    }
    return nullptr;
}

// A tip's text as the user reads it, without the blanks and line breaks it was laid out
// with.
inline QString readWithoutBlanks(const QLabel* tip) {
    QString text = tip->textFormat() == Qt::PlainText || !Qt::mightBeRichText(tip->text())
                       ? tip->text()
                       : QTextDocumentFragment::fromHtml(tip->text()).toPlainText();
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

} // namespace testing_support
