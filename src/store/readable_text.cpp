#include "store/readable_text.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstring>

namespace store {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Surrogates and the two noncharacters all lie at or above U+D800; most names hold no
// unit that high, which one vectorisable pass tells.
bool hasHighUnit(QStringView text) {
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    char16_t highest = 0;
    for (qsizetype i = 0; i < size; ++i)
        highest = units[i] > highest ? units[i] : highest;
    return highest >= 0xD800;
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The place of the first unit SQLite would not hand back, or -1.
qsizetype firstUnreadable(QStringView text) {
    if (!hasHighUnit(text))
        return -1;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0xD800)
            continue;
        if (unit == 0xFFFE || unit == 0xFFFF)
            return i;
        if (isHighSurrogate(unit) && i + 1 < size && isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (isHighSurrogate(unit) || isLowSurrogate(unit))
            return i;
    }
    return -1;
}

// What a lead byte starts: the sequence's length (0: a byte no sequence begins with, a
// continuation byte, C0, C1 or F5 .. FF) and the range its second byte must lie in, which
// rules out overlong forms, surrogates and code points above U+10FFFF.
struct Utf8Lead {
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

Utf8Lead utf8Lead(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2};
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (lead == 0xE0)
            return {3, 0xA0}; // shorter forms are overlong
        if (lead == 0xED)
            return {3, 0x80, 0x9F}; // ED A0 .. ED BF are surrogates
        return {3};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (lead == 0xF0)
            return {4, 0x90};
        if (lead == 0xF4)
            return {4, 0x80, 0x8F}; // above U+10FFFF
        return {4};
    }
    return {};
}

// The bytes decoded character by character by the recommended practice; see
// readableFromUtf8(). Qt's decoder gives one U+FFFD per byte of a sequence cut short
// instead, so it is left to the text that holds none.
QString decodeByMaximalSubparts(QByteArrayView bytes, LeadingMark mark) {
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = at + bytes.size();
    if (mark == LeadingMark::Dropped && end - at >= 3 && at[0] == 0xEF && at[1] == 0xBB &&
        at[2] == 0xBF)
        at += 3;
    // No byte gives more than one unit (four bytes give two).
    QString text(end - at, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    char16_t* const first = out;
    while (at < end) {
        const unsigned char lead = *at;
        if (lead < 0x80) {
            *out++ = lead;
            ++at;
            continue;
        }
        const Utf8Lead sequence = utf8Lead(lead);
        if (sequence.length == 0) {
            *out++ = kReplacement;
            ++at;
            continue;
        }
        const int length = sequence.length;
        char32_t code = lead & (0x7F >> length);
        int taken = 1;
        for (; taken < length && at + taken < end; ++taken) {
            const unsigned char next = at[taken];
            if (next < (taken == 1 ? sequence.low : 0x80) ||
                next > (taken == 1 ? sequence.high : 0xBF))
                break;
            code = (code << 6) | (next & 0x3F);
        }
        at += taken;
        if (taken < length || code == 0xFFFE || code == 0xFFFF) {
            *out++ = kReplacement;
        } else if (code >= 0x10000) {
            *out++ = char16_t(0xD800 + ((code - 0x10000) >> 10));
            *out++ = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            *out++ = char16_t(code);
        }
    }
    text.truncate(out - first);
    return text;
}

} // namespace

QString readableFromUtf8(QByteArrayView bytes, LeadingMark mark) {
    if (bytes.isEmpty())
        return QString();
    QString text;
    if (mark == LeadingMark::Dropped) {
        text = QString::fromUtf8(bytes);
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                         QStringConverter::Flag::ConvertInitialBom);
        text = decoder(bytes);
    }
    // Qt's decoding agrees wherever it finds nothing ill-formed; only U+FFFE and U+FFFF
    // (EF BF BE, EF BF BF) are left, and bytes without an EF byte hold neither.
    if (text.contains(QChar(kReplacement)))
        return decodeByMaximalSubparts(bytes, mark);
    if (std::memchr(bytes.data(), 0xEF, size_t(bytes.size())) == nullptr)
        return text;
    return readableText(text);
}

bool isReadableText(QStringView text) {
    return firstUnreadable(text) < 0;
}

QString readableText(const QString& text) {
    const qsizetype first = firstUnreadable(text);
    if (first < 0)
        return text;
    QString readable = text;
    char16_t* units = reinterpret_cast<char16_t*>(readable.data());
    const qsizetype size = readable.size();
    for (qsizetype i = first; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit < 0xD800)
            continue;
        if (isHighSurrogate(unit) && i + 1 < size && isLowSurrogate(units[i + 1])) {
            ++i;
            continue;
        }
        if (unit == 0xFFFE || unit == 0xFFFF || isHighSurrogate(unit) || isLowSurrogate(unit))
            units[i] = kReplacement;
    }
    return readable;
}

QVariant readableValue(const QVariant& value) {
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    return isReadableText(text) ? value : QVariant(readableText(text));
}

bool isReadableUtf8(QByteArrayView bytes) {
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = at + bytes.size();
    while (at < end) {
        // ASCII eight bytes at a time: most stored texts are mostly ASCII.
        while (end - at >= 8) {
            std::uint64_t word;
            std::memcpy(&word, at, 8);
            if ((word & 0x8080808080808080ULL) != 0)
                break;
            at += 8;
        }
        if (at == end)
            break;
        const unsigned char lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        const auto [length, low, high] = utf8Lead(lead);
        if (length == 0)
            return false;
        if (end - at < length || at[1] < low || at[1] > high)
            return false;
        for (int k = 2; k < length; ++k) {
            if ((at[k] & 0xC0) != 0x80)
                return false;
        }
        // EF BF BE and EF BF BF: U+FFFE and U+FFFF.
        if (lead == 0xEF && at[1] == 0xBF && at[2] >= 0xBE)
            return false;
        at += length;
    }
    return true;
}

} // namespace store
