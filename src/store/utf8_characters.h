#pragma once

#include <QChar>

// Walking UTF-8 text one character at a time, for the in-memory case rules that must agree
// with what QString gives after decoding the same bytes.
namespace store::utf8 {

inline unsigned char asciiLower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

// The next character of `text` from `at` when it is one UTF-16 unit that the full
// decoding gives as well: ASCII, or a well-formed two- or three-byte sequence other than
// a surrogate. -1 for anything else (a four-byte or bad sequence), which the caller leaves
// to the full decoding. Advances `at` past the character.
inline int simpleCharacter(const unsigned char* text, int length, int& at) {
    const unsigned char lead = text[at];
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (at + 1 >= length || (text[at + 1] & 0xC0) != 0x80)
            return -1;
        const int character = ((lead & 0x1F) << 6) | (text[at + 1] & 0x3F);
        at += 2;
        return character;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (at + 2 >= length || (text[at + 1] & 0xC0) != 0x80 || (text[at + 2] & 0xC0) != 0x80)
            return -1;
        const int character =
            ((lead & 0x0F) << 12) | ((text[at + 1] & 0x3F) << 6) | (text[at + 2] & 0x3F);
        // Overlong forms and surrogates are bad sequences.
        if (character < 0x800 || (character >= 0xD800 && character <= 0xDFFF))
            return -1;
        at += 3;
        return character;
    }
    return -1;
}

// Case folding of one character as the full comparison does it.
inline int folded(int character) {
    if (character < 0x80)
        return asciiLower(static_cast<unsigned char>(character));
    return int(QChar::toCaseFolded(char32_t(character)));
}

} // namespace store::utf8
