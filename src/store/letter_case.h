#pragma once

#include <QString>

// Letter case changed one code point to one code point, the same in every language, so a
// name never grows, shrinks or gains a mark the user cannot see. Where Unicode's full
// mapping is longer than one code point, its one-code-point form is taken: capital dotted
// "İ" lower-cases to "i" (not "i" with a combining dot above), "ᾀ" upper-cases to "ᾈ"; a
// letter without such a form keeps its case ("ß" stays "ß", "ŉ" stays "ŉ").
namespace store {

char32_t lowerLetter(char32_t character);
char32_t upperLetter(char32_t character);

// Every letter of `text` in lower case, as lowerLetter maps it.
QString lowerCaseText(const QString& text);

// `map`(code point, its 0-based place, the code point before it or 0) applied to every
// code point of `text`. Walks the UTF-16 text in place; only a text that changes is
// copied, once.
template <typename Map> QString mapCodePoints(const QString& text, Map map) {
    QString result = text;
    QChar* data = nullptr;
    char32_t previous = 0;
    qsizetype place = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++place) {
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t point =
            pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
        char32_t mapped = map(point, place, previous);
        // A case map that would change the number of UTF-16 units keeps the letter.
        if (mapped != point && QChar::requiresSurrogates(mapped) == pair) {
            if (data == nullptr)
                data = result.data();
            if (pair) {
                data[i] = QChar(QChar::highSurrogate(mapped));
                data[i + 1] = QChar(QChar::lowSurrogate(mapped));
            } else {
                data[i] = QChar(char16_t(mapped));
            }
        }
        previous = point;
        if (pair)
            ++i;
    }
    return result;
}

} // namespace store
