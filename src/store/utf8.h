#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Values of the language files and lines of playlist files arrive as the bytes stored in
// the file, one byte per character. Any byte may be written as "%" and two hex digits;
// after the escapes are resolved the bytes are UTF-8.
namespace UTF8 {

// Resolves the percent escapes of `raw`, then decodes the bytes as UTF-8. Never fails:
// each maximal ill-formed subsequence, U+FFFE and U+FFFF become one U+FFFD (the store's
// one rule, store/readable_text.h: it keeps no character that Qt's SQLite driver would
// read back otherwise), a leading byte-order mark is dropped, a zero byte becomes a NUL
// character, and a "%" always consumes the two characters after it (see the .cpp for the exact
// rule).
QString Decode_UTF8(QByteArrayView raw);
inline QString Decode_UTF8(const QByteArray& raw) {
    return Decode_UTF8(QByteArrayView(raw));
}
inline QString Decode_UTF8(const char* raw) {
    return Decode_UTF8(QByteArrayView(raw));
}
// The same for a value held as text with one character per stored byte, as the INI
// reader returns it (characters above U+00FF cannot come from a file and read as "?").
QString Decode_UTF8(const QString& text);

// Decodes bytes as UTF-8 by the same rule; zero bytes become NUL characters.
QString UTF8_To_Text(QByteArrayView bytes);

// What a playlist line reads as: Decode_UTF8, then cut at the first NUL character.
// Equal to Convert_to_UTF8::From_UTF8(Convert_to_UTF8::To_UTF8(Decode_UTF8(raw))), without
// the round trip; a line without "%" is one straight UTF-8 decode.
QString decodeLine(QByteArrayView raw);

// The bytes decodeLine() decodes as UTF-8: `raw` with its escapes resolved, up to the first
// zero byte. `out` must hold raw.size() bytes; returns the number written.
qsizetype lineBytes(QByteArrayView raw, char* out);

} // namespace UTF8

namespace Convert_to_UTF8 {

// The UTF-8 encoding of the text up to (not including) its first NUL character.
QByteArray To_UTF8(const QString& text);

// The UTF-8 decoding of all bytes as UTF8_To_Text gives it; "" for an empty array.
QString From_UTF8(const QByteArray& bytes);

} // namespace Convert_to_UTF8
