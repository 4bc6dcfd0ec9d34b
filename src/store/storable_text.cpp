#include "store/storable_text.h"

#include "store/m3u_line_reader.h"

namespace store {

TextProblem storableTextProblem(const QString& typed) {
    // A UTF-16 unit is at most three bytes of UTF-8 (a surrogate pair four for two units):
    // only a text that may be longer is measured exactly.
    if (typed.size() * 3 > m3u::kLongestLine && typed.toUtf8().size() > m3u::kLongestLine)
        return TextProblem::TooLong;
    for (const QChar c : typed) {
        // C0 and C1 controls (the tab among them) and DEL, and the Unicode line and
        // paragraph separators, which some readers also take for line ends.
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            return TextProblem::ControlCharacter;
    }
    return TextProblem::None;
}

} // namespace store
