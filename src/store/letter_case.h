#pragma once

#include <QString>

// Letter case changed one code point to one code point, the same in every language, so a
// name never grows, shrinks or gains a mark the user cannot see. Where Unicode's full
// mapping is longer than one code point, its one-code-point form is taken: capital dotted
// "İ" lower-cases to "i" (not "i" with a combining dot above), "ᾀ" upper-cases to "ᾈ"; a
// letter without such a form keeps its case ("ß" stays "ß", "ŉ" stays "ŉ").
namespace store {

namespace detail {
char32_t lowerLetterBeyondAscii(char32_t character);
char32_t upperLetterBeyondAscii(char32_t character);
} // namespace detail

// Inline for ASCII: bulk renames map tens of millions of letters, most of them ASCII.
inline char32_t lowerLetter(char32_t character) {
    if (character < 0x80)
        return character >= U'A' && character <= U'Z' ? character + 32 : character;
    return detail::lowerLetterBeyondAscii(character);
}
inline char32_t upperLetter(char32_t character) {
    if (character < 0x80)
        return character >= U'a' && character <= U'z' ? character - 32 : character;
    return detail::upperLetterBeyondAscii(character);
}

// Every letter of `text` in lower case, as lowerLetter maps it.
QString lowerCaseText(const QString& text);

// `map`(code point, its 0-based place, the code point before it or 0) applied to every
// code point of `text`, in place: a shared text is copied once, at its first change. True
// when a code point changed.
template <typename Map> bool mapCodePointsInPlace(QString& text, Map map) {
    // Read from the text as it was: after a copy at the first change the original stays
    // with its other owner; an unshared text is written only where it has been read.
    const auto* units = reinterpret_cast<const char16_t*>(text.constData());
    char16_t* changed = nullptr; // `text`'s own units, once a unit has to change
    const qsizetype size = text.size();
    char32_t previous = 0;
    qsizetype place = 0;
    for (qsizetype i = 0; i < size; ++i, ++place) {
        char32_t point = units[i];
        bool pair = false;
        if (QChar::isHighSurrogate(point) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
            [[unlikely]] {
            point = QChar::surrogateToUcs4(units[i], units[i + 1]);
            pair = true;
        }
        const char32_t mapped = map(point, place, previous);
        // A case map that would change the number of UTF-16 units keeps the letter.
        if (mapped != point && QChar::requiresSurrogates(mapped) == pair) {
            if (changed == nullptr)
                changed = reinterpret_cast<char16_t*>(text.data());
            if (pair) {
                changed[i] = QChar::highSurrogate(mapped);
                changed[i + 1] = QChar::lowSurrogate(mapped);
            } else {
                changed[i] = char16_t(mapped);
            }
        }
        previous = point;
        i += pair ? 1 : 0;
    }
    return changed != nullptr;
}

// mapCodePointsInPlace on a copy of `text`; only a text that changes is copied, once.
template <typename Map> QString mapCodePoints(const QString& text, Map map) {
    QString result = text;
    mapCodePointsInPlace(result, map);
    return result;
}

} // namespace store
