#include "playback/answer_kind.h"

#include "playback/stream_bytes.h"
#include "playback/text_run.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cctype>

namespace playback {

namespace {

// How playlists and manifests begin, compared without regard to letter case.
constexpr QByteArrayView kPlaylistStarts[] = {
    "#EXTM3U", "#EXT-X", "#EXTINF",   "[playlist]", "[reference]",
    "<?xml",   "<!--",   "<!DOCTYPE", "<MPD",       "<SmoothStreamingMedia",
    "<asx",    "<smil",  "<playlist", "<rss",       "RTSPtext"};

// How many first bytes libVLC's M3U reader looks at to tell a list of addresses by its
// content.
constexpr qsizetype kListProbeBytes = 1024;

// Whether the bytes begin as libVLC's M3U reader takes a list of addresses by its content,
// whatever bytes follow: comment and blank lines, then a line that begins with an address
// ("http://..."), all within its first kListProbeBytes bytes. It gives up at a NUL or a
// byte from 0x80 on, and at a line that begins otherwise.
AnswerKind addressListStart(QByteArrayView start, bool whole) {
    QByteArrayView body = start.first(std::min(start.size(), kListProbeBytes));
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    const bool more = !whole && start.size() < kListProbeBytes;
    qsizetype at = 0;
    while (at < body.size()) {
        // A scheme of letters, digits, "+", "-" and ".", then "://".
        qsizetype end = at;
        while (end < body.size() && (std::isalnum(static_cast<unsigned char>(body[end])) ||
                                     body[end] == '+' || body[end] == '-' || body[end] == '.'))
            ++end;
        if (end > at && std::isalpha(static_cast<unsigned char>(body[at]))) {
            const QByteArrayView after =
                body.sliced(end).first(std::min<qsizetype>(3, body.size() - end));
            if (after == "://")
                return AnswerKind::Text;
            if (QByteArrayView("://").startsWith(after) && end + 3 > body.size())
                return more ? AnswerKind::Undecided : AnswerKind::Stream;
        }
        if (body[at] != '#' && body[at] != '\r' && body[at] != '\n')
            return AnswerKind::Stream;
        while (at < body.size() && body[at] != '\n') {
            if (body[at] == '\0' || static_cast<unsigned char>(body[at]) >= 0x80)
                return AnswerKind::Stream;
            ++at;
        }
        if (at < body.size())
            ++at;
    }
    return more ? AnswerKind::Undecided : AnswerKind::Stream;
}

// Whether the bytes begin, after a byte order mark and blanks, as a playlist or manifest
// does (Text), may still (Undecided), or do not (Stream).
AnswerKind playlistStart(QByteArrayView start, bool whole) {
    QByteArrayView body = start;
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    qsizetype first = 0;
    // Any blank a reader may skip, a vertical tab and a form feed among them.
    while (first < body.size() &&
           (body[first] == ' ' || body[first] == '\t' || body[first] == '\r' ||
            body[first] == '\n' || body[first] == '\v' || body[first] == '\f'))
        ++first;
    body = body.sliced(first);
    bool undecided = false;
    for (const QByteArrayView playlist : kPlaylistStarts) {
        const qsizetype n = std::min(body.size(), playlist.size());
        if (body.first(n).compare(playlist.first(n), Qt::CaseInsensitive) != 0)
            continue;
        if (n == playlist.size())
            return AnswerKind::Text;
        undecided = !whole; // a beginning that may still become one
    }
    return undecided ? AnswerKind::Undecided : AnswerKind::Stream;
}

} // namespace

AnswerKind answerKind(QByteArrayView start, bool whole) {
    if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF"))
        return AnswerKind::Text; // UTF-16: its NUL bytes are text there
    const AnswerKind playlist = playlistStart(start, whole);
    if (playlist == AnswerKind::Text)
        return AnswerKind::Text;
    const AnswerKind list = addressListStart(start, whole);
    if (list == AnswerKind::Text)
        return AnswerKind::Text;
    const bool undecided = playlist == AnswerKind::Undecided;
    TextRun text;
    text.add(start.first(std::min(start.size(), kSniffedBytes)));
    if (!text.isText())
        return list == AnswerKind::Undecided ? AnswerKind::Undecided : AnswerKind::Stream;
    if (undecided || (start.size() < kSniffedBytes && !whole))
        return AnswerKind::Undecided;
    return AnswerKind::Text;
}

namespace {

// Whether the bytes begin as a WebVTT file does (after a byte order mark, "WEBVTT" and a
// blank or the end): Undecided while they may still.
AnswerKind webVttStart(QByteArrayView bytes, bool whole) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    constexpr QByteArrayView kSignature = "WEBVTT";
    if (bytes.size() <= kSignature.size()) {
        if (!kSignature.startsWith(bytes))
            return AnswerKind::Stream;
        if (!whole)
            return AnswerKind::Undecided;
        return bytes.size() == kSignature.size() ? AnswerKind::Text : AnswerKind::Stream;
    }
    const char after = bytes[kSignature.size()];
    return bytes.startsWith(kSignature) &&
                   (after == ' ' || after == '\t' || after == '\r' || after == '\n')
               ? AnswerKind::Text
               : AnswerKind::Stream;
}

// How many first bytes show a wide Unicode text without a byte order mark.
constexpr qsizetype kWideUnitBytes = 8;

} // namespace

AnswerJudgement judgeAnswer(QByteArrayView start, bool whole, bool labelledText,
                            bool playlistName) {
    AnswerJudgement judgement;
    qsizetype tags = leadingTagBytes(start);
    if (tags < 0) {
        if (!whole)
            return judgement;
        // A body that ends inside a tag holds nothing for libVLC to read; one that ends in
        // what only began as a tag's name is what it is.
        const bool header = (start.startsWith("ID3") && start.size() >= 10) ||
                            (start.startsWith("APETAGEX") && start.size() >= 32);
        if (header) {
            judgement.kind = AnswerKind::Stream;
            return judgement;
        }
        tags = 0;
    }
    const QByteArrayView rest = start.sliced(tags);
    const auto refuse = [&](const QString& why) {
        judgement.kind = AnswerKind::Text;
        judgement.refusal = why;
        return judgement;
    };
    TextRun text;
    text.add(rest.first(std::min(rest.size(), kSniffedBytes)));
    // libVLC decompresses before it looks for a format (the size of an MP4 box may begin
    // as a zlib header does). Compressed bytes are never text; "BZh" or a zlib header at
    // the start of a text is rewritten away with the line that holds it.
    const QByteArray compression = compressionOf(rest);
    if (!compression.isEmpty() && !text.isText())
        return refuse(QStringLiteral("is compressed with %1").arg(QLatin1String(compression)));
    // A byte-order mark is what libVLC's text readers decode by, whatever media format the
    // bytes after it could also begin (MPEG-1 Layer I audio begins as a UTF-16LE mark does).
    bool marked = false;
    const QByteArray encoding = wideEncodingOf(rest, &marked);
    // The unit after a UTF-32 mark tells whether it is one.
    if (marked && encoding.startsWith("UTF-32") && rest.size() < 8 && !whole)
        return judgement;
    if (marked && !encoding.isEmpty())
        return refuse(QStringLiteral("is in %1").arg(QLatin1String(encoding)));
    // Without a mark, the zero bytes of the first eight tell a wide text: four of them may
    // as well be the size of an MP4 box ("00 00 00 20", then "ftyp").
    if (!marked && !encoding.isEmpty() && rest.size() < kWideUnitBytes && !whole)
        return judgement;
    // What begins as a playlist or a manifest is one, whatever format it could also be.
    const AnswerKind byText = answerKind(rest, whole);
    const MediaFormat format = mediaFormat(rest, whole);
    if (format.match == MediaFormat::Match::Found &&
        playlistStart(rest, true) != AnswerKind::Text) {
        judgement.kind = AnswerKind::Stream;
        if (labelledText)
            judgement.mediaType = format.contentType;
        return judgement;
    }
    if (!encoding.isEmpty())
        return refuse(
            QStringLiteral("is in %1 without a byte-order mark").arg(QLatin1String(encoding)));
    // A subtitle file that an HLS or DASH channel names goes as it is: libVLC's WebVTT
    // reader takes cues and their text, never an address, and no list reader takes a text
    // that begins with "WEBVTT" by its bytes.
    const AnswerKind subtitles = webVttStart(rest, whole);
    if (subtitles == AnswerKind::Undecided)
        return judgement;
    if (subtitles == AnswerKind::Text && !playlistName) {
        judgement.kind = AnswerKind::Stream;
        if (labelledText)
            judgement.mediaType = "text/vtt";
        return judgement;
    }
    if (byText == AnswerKind::Undecided || format.match == MediaFormat::Match::NeedMore)
        return judgement;
    // What does not read as text (a control byte among its first bytes, no playlist start)
    // is a stream of a format the relay does not know, whatever type it came under: it goes
    // on under a type that no list reader takes. Under a playlist's name it stays a text:
    // libVLC would read it as a list by that name, whatever its bytes.
    if (byText == AnswerKind::Stream && !playlistName) {
        judgement.kind = AnswerKind::Stream;
        if (labelledText)
            judgement.mediaType = "application/octet-stream";
        return judgement;
    }
    judgement.kind = AnswerKind::Text;
    judgement.tagBytes = tags;
    return judgement;
}

bool isPlaylistType(QByteArrayView contentType) {
    const QByteArray type = contentType.toByteArray().toLower();
    for (const char* playlist :
         {"mpegurl", "scpls", "x-pls", "dash+xml", "x-ms-asx", "x-ms-wax", "x-ms-wvx", "x-ms-wmx",
          "smil", "xspf", "/xml", "+xml", "x-quicktimeplayer", "vnd.ms-wpl", "sdp"})
        if (type.contains(playlist))
            return true;
    return false;
}

bool hasPlaylistName(const QString& path) {
    static const QStringList names{
        QStringLiteral(".m3u"),  QStringLiteral(".m3u8"), QStringLiteral(".pls"),
        QStringLiteral(".asx"),  QStringLiteral(".wax"),  QStringLiteral(".wvx"),
        QStringLiteral(".xspf"), QStringLiteral(".smil"), QStringLiteral(".smi"),
        QStringLiteral(".mpd"),  QStringLiteral(".ram"),  QStringLiteral(".qtl"),
        QStringLiteral(".wpl"),  QStringLiteral(".zpl"),  QStringLiteral(".b4s"),
        QStringLiteral(".sdp"),  QStringLiteral(".vlc"),  QStringLiteral(".xml"),
        QStringLiteral(".ifo"),  QStringLiteral(".rss")};
    const QString lower = path.toLower();
    for (const QString& name : names)
        if (lower.endsWith(name))
            return true;
    return false;
}

} // namespace playback
