#include "store/utf8.h"

#include "store/readable_text.h"

#include <cstring>

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The byte that an escape "%xy" stands for, from the (up to) two characters after the
// "%". Blanks, tabs and line feeds between them are skipped, reading stops at the first
// other character that is not a hex digit, and no digit at all gives 0. So "%zz" is 0,
// "%4z" is 4 and a "%" at the very end is 0.
unsigned char escapedByte(const char* chars, qsizetype count) {
    unsigned value = 0;
    for (qsizetype k = 0; k < count; ++k) {
        const char c = chars[k];
        if (c == ' ' || c == '\t' || c == '\n')
            continue;
        const int digit = hexDigit(c);
        if (digit < 0)
            break;
        value = value * 16 + unsigned(digit);
    }
    return static_cast<unsigned char>(value);
}

// Resolves the escapes of `raw` into `out` (sized by the caller to at least raw.size()).
// With `stopAtZero` the walk ends before the first zero byte it would write. Returns the
// number of bytes written.
qsizetype unescape(QByteArrayView raw, char* out, bool stopAtZero) {
    const char* in = raw.data();
    const qsizetype n = raw.size();
    qsizetype i = 0;
    for (qsizetype j = 0; j < n; ++j) {
        char byte = in[j];
        if (byte == '%') {
            const qsizetype available = std::min<qsizetype>(2, n - j - 1);
            byte = static_cast<char>(escapedByte(in + j + 1, available));
            // The two characters are consumed whatever they were, even past the end.
            j += 2;
        }
        if (stopAtZero && byte == '\0')
            break;
        out[i++] = byte;
    }
    return i;
}

// The text of `bytes` as the store keeps it (store/readable_text.h). A byte-order mark at
// the start is dropped, as Qt's decoding of a file's text does.
QString readable(QByteArrayView bytes) {
    return store::readableFromUtf8(bytes, store::LeadingMark::Dropped);
}

bool hasPercent(QByteArrayView raw) {
    return !raw.isEmpty() && std::memchr(raw.data(), '%', size_t(raw.size())) != nullptr;
}

} // namespace

namespace UTF8 {

QString Decode_UTF8(QByteArrayView raw) {
    if (raw.isEmpty())
        return QString();
    if (!hasPercent(raw))
        return readable(raw);
    QByteArray bytes(raw.size(), Qt::Uninitialized);
    const qsizetype count = unescape(raw, bytes.data(), false);
    return UTF8_To_Text(QByteArrayView(bytes.constData(), count));
}

QString Decode_UTF8(const QString& text) {
    if (text.isEmpty())
        return QString();
    return Decode_UTF8(QByteArrayView(text.toLatin1()));
}

QString UTF8_To_Text(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return QString();
    return readable(bytes);
}

QString decodeLine(QByteArrayView raw) {
    if (raw.isEmpty())
        return QString();
    if (!hasPercent(raw)) {
        // A NUL character cuts the text; it can only come from a zero byte here, and
        // UTF-8 never uses a zero byte inside a sequence, so cutting the bytes is exact.
        if (const void* zero = std::memchr(raw.data(), '\0', size_t(raw.size())))
            raw = raw.first(static_cast<const char*>(zero) - raw.data());
        return readable(raw);
    }
    QByteArray bytes(raw.size(), Qt::Uninitialized);
    const qsizetype count = unescape(raw, bytes.data(), true);
    const QByteArrayView resolved(bytes.constData(), count);
    return readable(resolved);
}

qsizetype lineBytes(QByteArrayView raw, char* out) {
    return unescape(raw, out, true);
}

} // namespace UTF8

namespace Convert_to_UTF8 {

QByteArray To_UTF8(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text.toUtf8() : QStringView(text).first(nul).toUtf8();
}

QString From_UTF8(const QByteArray& bytes) {
    return UTF8::UTF8_To_Text(bytes);
}

} // namespace Convert_to_UTF8
