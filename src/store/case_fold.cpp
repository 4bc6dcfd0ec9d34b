#include "store/case_fold.h"

#include "store/utf8_characters.h"

namespace store {

namespace {

// What QString gives for the same bytes: decoding, folding and encoding again. Four-byte
// and bad sequences (each a replacement character there) and a leading byte order mark
// (dropped there) are left to it.
void foldThroughQString(QByteArrayView text, QByteArray& out) {
    out = QString::fromUtf8(text).toCaseFolded().toUtf8();
}

char* appendUtf8(int character, char* target) {
    if (character < 0x80) {
        *target++ = char(character);
    } else if (character < 0x800) {
        *target++ = char(0xC0 | (character >> 6));
        *target++ = char(0x80 | (character & 0x3F));
    } else {
        *target++ = char(0xE0 | (character >> 12));
        *target++ = char(0x80 | ((character >> 6) & 0x3F));
        *target++ = char(0x80 | (character & 0x3F));
    }
    return target;
}

} // namespace

// A million names are folded when a search or an archive index is built, so characters of
// the basic plane are folded one by one straight from the bytes; the result is the same as
// the QString round trip, which only the rare remaining texts take.
void foldCase(QByteArrayView text, QByteArray& out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const int length = int(text.size());
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return foldThroughQString(text, out);
    // A folded character of the basic plane takes at most one byte more than half again
    // its own: two bytes can become three.
    out.resize(length + length / 2 + 1);
    char* target = out.data();
    int at = 0;
    while (at < length) {
        const unsigned char c = bytes[at];
        if (c < 0x80) {
            *target++ = char(utf8::asciiLower(c));
            ++at;
            continue;
        }
        const int character = utf8::simpleCharacter(bytes, length, at);
        if (character < 0)
            return foldThroughQString(text, out);
        target = appendUtf8(utf8::folded(character), target);
    }
    out.resize(target - out.constData());
}

QByteArray foldCase(const QString& text) {
    return text.toCaseFolded().toUtf8();
}

} // namespace store
