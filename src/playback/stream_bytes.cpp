#include "playback/stream_bytes.h"

#include "playback/text_run.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace playback {

namespace {

using Match = MediaFormat::Match;

unsigned byteAt(QByteArrayView bytes, qsizetype at) {
    return static_cast<unsigned char>(bytes[at]);
}

bool startsWith(QByteArrayView bytes, QByteArrayView start) {
    return bytes.size() >= start.size() && bytes.first(start.size()) == start;
}

// Sync bytes at `first`, then every `step` bytes: four packets show a transport stream. A
// whole answer of fewer shows it by those it has when they are whole and binary (a text
// may begin with a "G").
Match syncEvery(QByteArrayView bytes, qsizetype first, qsizetype step, bool whole) {
    constexpr int kPackets = 4;
    int seen = 0;
    for (qsizetype at = first; seen < kPackets; at += step, ++seen) {
        if (at >= bytes.size()) {
            if (!whole)
                return Match::NeedMore;
            TextRun text;
            return seen > 0 && at - step + 188 <= bytes.size() &&
                           !text.add(bytes.first(std::min(at, bytes.size())))
                       ? Match::Found
                       : Match::None;
        }
        if (bytes[at] != '\x47')
            return Match::None;
    }
    return Match::Found;
}

// The length of the MPEG audio frame whose header begins `bytes`; 0 when it is none.
qsizetype mpegAudioFrameLength(QByteArrayView bytes) {
    if (bytes.size() < 4 || byteAt(bytes, 0) != 0xFF || (byteAt(bytes, 1) & 0xE0) != 0xE0)
        return 0;
    const unsigned version = (byteAt(bytes, 1) >> 3) & 3; // 0: 2.5, 1: none, 2: 2, 3: 1
    const unsigned layer = (byteAt(bytes, 1) >> 1) & 3;   // 1: III, 2: II, 3: I
    const unsigned bitrateIndex = byteAt(bytes, 2) >> 4;
    const unsigned rateIndex = (byteAt(bytes, 2) >> 2) & 3;
    const unsigned padding = (byteAt(bytes, 2) >> 1) & 1;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    static constexpr std::array<std::array<int, 15>, 5> kBitrates{{
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // 1, I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // 1, II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // 1, III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // 2, I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // 2, II/III
    }};
    static constexpr std::array<int, 3> kRates{44100, 48000, 32000};
    const bool first = version == 3;
    const int table = first ? 3 - int(layer) : layer == 3 ? 3 : 4;
    const qsizetype bitrate = qsizetype(kBitrates[table][bitrateIndex]) * 1000;
    const qsizetype rate = kRates[rateIndex] >> (first ? 0 : version == 2 ? 1 : 2);
    if (layer == 3)
        return (12 * bitrate / rate + padding) * 4;
    return (layer == 1 && !first ? 72 : 144) * bitrate / rate + padding;
}

// The length of the ADTS frame whose header begins `bytes`; 0 when it is none.
qsizetype adtsFrameLength(QByteArrayView bytes) {
    if (bytes.size() < 7 || byteAt(bytes, 0) != 0xFF || (byteAt(bytes, 1) & 0xF6) != 0xF0)
        return 0;
    const qsizetype length = qsizetype((byteAt(bytes, 3) & 3) << 11) |
                             qsizetype(byteAt(bytes, 4) << 3) | qsizetype(byteAt(bytes, 5) >> 5);
    return length >= 7 ? length : 0;
}

// Two audio frames in a row (a byte 0xFF may as well begin a line of Latin-1 text); a whole
// answer of one frame shows it by that one.
template <typename FrameLength>
Match twoFrames(QByteArrayView bytes, bool whole, FrameLength frameLength) {
    const qsizetype length = frameLength(bytes);
    if (length == 0)
        return bytes.size() < 7 && !whole && (bytes.isEmpty() || byteAt(bytes, 0) == 0xFF)
                   ? Match::NeedMore
                   : Match::None;
    if (bytes.size() < length + 7)
        return whole ? (bytes.size() == length ? Match::Found : Match::None) : Match::NeedMore;
    const QByteArrayView next = bytes.sliced(length);
    return frameLength(next) > 0 && (byteAt(next, 1) & 0xFE) == (byteAt(bytes, 1) & 0xFE)
               ? Match::Found
               : Match::None;
}

// An MP4 box: a size that fits one (1: a 64-bit size follows), then a type that begins
// files and fragments.
Match mp4Box(QByteArrayView bytes, bool whole) {
    if (bytes.size() < 8)
        return whole || (!bytes.isEmpty() && byteAt(bytes, 0) >= 0x20) ? Match::None
                                                                       : Match::NeedMore;
    const quint32 size = (quint32(byteAt(bytes, 0)) << 24) | (byteAt(bytes, 1) << 16) |
                         (byteAt(bytes, 2) << 8) | byteAt(bytes, 3);
    if (size != 1 && (size < 8 || size >= (1u << 29)))
        return Match::None;
    static constexpr QByteArrayView kTypes[] = {"ftyp", "styp", "moof", "moov", "sidx",
                                                "free", "skip", "mdat", "emsg", "prft",
                                                "wide", "pdin", "uuid"};
    const QByteArrayView type = bytes.sliced(4, 4);
    for (const QByteArrayView known : kTypes)
        if (type == known)
            return Match::Found;
    return Match::None;
}

struct Candidate {
    const char* name;
    const char* contentType;
    Match (*match)(QByteArrayView, bool);
};

Match exactStart(QByteArrayView bytes, QByteArrayView start, bool whole) {
    const qsizetype n = std::min(bytes.size(), start.size());
    if (bytes.first(n) != start.first(n))
        return Match::None;
    return n == start.size() ? Match::Found : whole ? Match::None : Match::NeedMore;
}

// A RIFF file whose form type (after the chunk size) is `form`.
Match riffForm(QByteArrayView bytes, QByteArrayView form, bool whole) {
    const Match riff = exactStart(bytes, "RIFF", whole);
    if (riff != Match::Found)
        return riff;
    if (bytes.size() < 12)
        return whole ? Match::None : Match::NeedMore;
    return bytes.sliced(8, 4) == form ? Match::Found : Match::None;
}

constexpr Candidate kCandidates[] = {
    {"MPEG-TS", "video/mp2t",
     [](QByteArrayView b, bool whole) {
         const Match plain = syncEvery(b, 0, 188, whole);
         return plain != Match::None ? plain : syncEvery(b, 4, 192, whole);
     }},
    {"MP4", "video/mp4", mp4Box},
    {"MPEG audio", "audio/mpeg",
     [](QByteArrayView b, bool whole) { return twoFrames(b, whole, mpegAudioFrameLength); }},
    {"AAC", "audio/aac",
     [](QByteArrayView b, bool whole) { return twoFrames(b, whole, adtsFrameLength); }},
    {"AC-3", "audio/ac3", [](QByteArrayView b, bool w) { return exactStart(b, "\x0B\x77", w); }},
    {"WAVE", "audio/wav", [](QByteArrayView b, bool w) { return riffForm(b, "WAVE", w); }},
    {"AVI", "video/x-msvideo", [](QByteArrayView b, bool w) { return riffForm(b, "AVI ", w); }},
    // The first metadata block is the stream information, 34 bytes long.
    {"FLAC", "audio/flac",
     [](QByteArrayView b, bool w) {
         const Match start = exactStart(b, "fLaC", w);
         if (start != Match::Found)
             return start;
         if (b.size() < 8)
             return w ? Match::None : Match::NeedMore;
         return (byteAt(b, 4) & 0x7F) == 0 && b.sliced(5, 3) == QByteArrayView("\0\0\x22", 3)
                    ? Match::Found
                    : Match::None;
     }},
    {"Ogg", "audio/ogg",
     [](QByteArrayView b, bool w) { return exactStart(b, QByteArrayView("OggS\0", 5), w); }},
    {"Matroska", "video/x-matroska",
     [](QByteArrayView b, bool w) { return exactStart(b, "\x1A\x45\xDF\xA3", w); }},
    {"FLV", "video/x-flv", [](QByteArrayView b, bool w) { return exactStart(b, "FLV\x01", w); }},
    {"ASF", "application/vnd.ms-asf",
     [](QByteArrayView b, bool w) { return exactStart(b, "\x30\x26\xB2\x75\x8E\x66\xCF\x11", w); }},
    {"MPEG-PS", "video/mpeg",
     [](QByteArrayView b, bool w) { return exactStart(b, QByteArrayView("\0\0\x01\xBA", 4), w); }},
};

} // namespace

MediaFormat mediaFormat(QByteArrayView bytes, bool whole) {
    MediaFormat found;
    for (const Candidate& candidate : kCandidates) {
        const Match match = candidate.match(bytes, whole);
        if (match == Match::Found)
            return {Match::Found, candidate.name, candidate.contentType};
        if (match == Match::NeedMore)
            found.match = Match::NeedMore;
    }
    return found;
}

QByteArray compressionOf(QByteArrayView bytes) {
    if (startsWith(bytes, "\x1F\x8B"))
        return "gzip";
    if (startsWith(bytes, QByteArrayView("\xFD\x37\x7A\x58\x5A\x00", 6)))
        return "xz";
    if (startsWith(bytes, "BZh"))
        return "bzip2";
    if (startsWith(bytes, "\x28\xB5\x2F\xFD"))
        return "zstd";
    // A zlib header: deflate with a window it allows, and a check that the two bytes pass.
    if (bytes.size() >= 2 && (byteAt(bytes, 0) & 0x0F) == 8 && (byteAt(bytes, 0) >> 4) < 8 &&
        ((byteAt(bytes, 0) << 8) | byteAt(bytes, 1)) % 31 == 0)
        return "zlib";
    return {};
}

QByteArray wideEncodingOf(QByteArrayView bytes, bool* marked) {
    *marked = true;
    // A UTF-32 mark counts when the unit after it is a character: an MP4 box of 65279 bytes
    // begins with the same four bytes, and its type read as UTF-32 is no character at all.
    const auto characterAfterMark = [&](bool bigEndian) {
        if (bytes.size() < 8)
            return true;
        std::uint32_t unit = 0;
        for (int i = 0; i < 4; ++i)
            unit |= std::uint32_t(byteAt(bytes, 4 + i)) << (8 * (bigEndian ? 3 - i : i));
        return unit <= 0x10FFFF && (unit < 0xD800 || unit > 0xDFFF);
    };
    if (startsWith(bytes, QByteArrayView("\xFF\xFE\0\0", 4)) && characterAfterMark(false))
        return "UTF-32LE";
    if (startsWith(bytes, QByteArrayView("\0\0\xFE\xFF", 4)) && characterAfterMark(true))
        return "UTF-32BE";
    if (startsWith(bytes, "\xFF\xFE"))
        return "UTF-16LE";
    if (startsWith(bytes, "\xFE\xFF"))
        return "UTF-16BE";
    *marked = false;
    // The zero bytes that ASCII characters leave in their code units, as libxml2 reads
    // them; the first eight bytes tell (or the first four of a shorter answer).
    const qsizetype length = std::min<qsizetype>(bytes.size(), 8) & ~qsizetype(3);
    if (length == 0)
        return {};
    const auto units = [&](int width, bool bigEndian) {
        for (qsizetype at = 0; at < length; at += width) {
            const qsizetype low = bigEndian ? at + width - 1 : at;
            for (qsizetype i = at; i < at + width; ++i)
                if (i != low && bytes[i] != '\0')
                    return false;
            const unsigned c = byteAt(bytes, low);
            if (!((c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r'))
                return false;
        }
        return true;
    };
    if (units(4, true))
        return "UTF-32BE";
    if (units(4, false))
        return "UTF-32LE";
    if (units(2, true))
        return "UTF-16BE";
    if (units(2, false))
        return "UTF-16LE";
    return {};
}

qsizetype leadingTagsEnd(QByteArrayView bytes) {
    // Tags past this many are not a tag but a loop.
    constexpr int kMaximumTags = 16;
    qsizetype at = 0;
    for (int tags = 0; tags < kMaximumTags; ++tags) {
        const QByteArrayView rest = bytes.sliced(at);
        // Too few bytes yet to tell a tag from what follows.
        const auto mayBegin = [&](QByteArrayView magic, qsizetype header) {
            return rest.size() < header &&
                   magic.startsWith(rest.first(std::min(rest.size(), magic.size())));
        };
        if (!rest.isEmpty() && (mayBegin("ID3", 10) || mayBegin("APETAGEX", 32)))
            return -1;
        if (startsWith(rest, "ID3")) {
            // A size of four bytes of seven bits each; a footer doubles the header.
            qsizetype size = 0;
            for (qsizetype i = 6; i < 10; ++i) {
                if (byteAt(rest, i) >= 0x80)
                    return at; // no tag: what libVLC reads as one is what follows
                size = (size << 7) | byteAt(rest, i);
            }
            at += 10 + size + ((byteAt(rest, 5) & 0x10) ? 10 : 0);
        } else if (startsWith(rest, "APETAGEX")) {
            const qsizetype size = qsizetype(byteAt(rest, 12)) | qsizetype(byteAt(rest, 13)) << 8 |
                                   qsizetype(byteAt(rest, 14)) << 16 |
                                   qsizetype(byteAt(rest, 15)) << 24;
            at += 32 + size;
        } else {
            return at;
        }
        if (at > bytes.size())
            return at;
    }
    return at;
}

qsizetype leadingTagBytes(QByteArrayView bytes) {
    const qsizetype end = leadingTagsEnd(bytes);
    return end > bytes.size() ? -1 : end;
}

} // namespace playback
