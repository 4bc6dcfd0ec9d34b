#include "store/letter_case.h"

#include <QChar>

namespace store {

// QChar maps only letters whose full mapping is one code point; a letter with a longer
// one comes back unchanged. These are the letters among them that have a one-code-point
// form all the same.
char32_t lowerLetter(char32_t character) {
    if (character < 0x80)
        return character >= U'A' && character <= U'Z' ? character + 32 : character;
    if (character == 0x0130) // İ: its full mapping adds a combining dot above
        return U'i';
    return QChar::toLower(character);
}

char32_t upperLetter(char32_t character) {
    if (character < 0x80)
        return character >= U'a' && character <= U'z' ? character - 32 : character;
    // Greek small letters with iota subscript: their full capitals spell the iota out
    // ("ᾀ" gives "ἈΙ"); the capital with the iota below ("ᾈ") is one code point.
    if (character >= 0x1F80 && character <= 0x1FA7 && (character & 0xF) < 8)
        return character + 8;
    if (character == 0x1FB3 || character == 0x1FC3 || character == 0x1FF3)
        return character + 9;
    return QChar::toUpper(character);
}

QString lowerCaseText(const QString& text) {
    QString result = text;
    QChar* data = nullptr; // the copy is made on the first change only
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t point =
            pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
        const char32_t mapped = lowerLetter(point);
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
        if (pair)
            ++i;
    }
    return result;
}

} // namespace store
