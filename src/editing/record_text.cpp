#include "editing/record_text.h"

namespace editing {

QString storableText(const QString& typed) {
    QString text;
    text.reserve(typed.size());
    for (const QChar c : typed) {
        if (c == QLatin1Char('\t')) {
            text += QLatin1Char(' ');
            continue;
        }
        // C0 and C1 controls and DEL, and the Unicode line and paragraph separators,
        // which some readers also take for line ends.
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            continue;
        text += c;
    }
    return text;
}

} // namespace editing
