#include "store/letter_case.h"

#include <QChar>

namespace store {

// QChar maps only letters whose full mapping is one code point; a letter with a longer
// one comes back unchanged. These are the letters among them that have a one-code-point
// form all the same.
char32_t detail::lowerLetterBeyondAscii(char32_t character) {
    if (character == 0x0130) // İ: its full mapping adds a combining dot above
        return U'i';
    return QChar::toLower(character);
}

char32_t detail::upperLetterBeyondAscii(char32_t character) {
    // Greek small letters with iota subscript: their full capitals spell the iota out
    // ("ᾀ" gives "ἈΙ"); the capital with the iota below ("ᾈ") is one code point.
    if (character >= 0x1F80 && character <= 0x1FA7 && (character & 0xF) < 8)
        return character + 8;
    if (character == 0x1FB3 || character == 0x1FC3 || character == 0x1FF3)
        return character + 9;
    return QChar::toUpper(character);
}

QString lowerCaseText(const QString& text) {
    return mapCodePoints(text,
                         [](char32_t point, qsizetype, char32_t) { return lowerLetter(point); });
}

} // namespace store
