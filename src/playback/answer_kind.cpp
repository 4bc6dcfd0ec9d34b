#include "playback/answer_kind.h"

#include "playback/stream_bytes.h"
#include "playback/text_run.h"

#include <QByteArray>
#include <QStringList>

namespace playback {

namespace {

// How playlists and manifests begin, compared without regard to letter case.
constexpr QByteArrayView kPlaylistStarts[] = {"#EXTM3U",     "#EXT-X",    "#EXTINF", "[playlist]",
                                              "[reference]", "<?xml",     "<MPD",    "<asx",
                                              "<smil",       "<playlist", "<rss",    "RTSPtext"};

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
    const bool undecided = playlist == AnswerKind::Undecided;
    TextRun text;
    text.add(start.first(std::min(start.size(), kSniffedBytes)));
    if (!text.isText())
        return AnswerKind::Stream;
    if (undecided || (start.size() < kSniffedBytes && !whole))
        return AnswerKind::Undecided;
    return AnswerKind::Text;
}

AnswerJudgement judgeAnswer(QByteArrayView start, bool whole, bool labelledText) {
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
    if (byText == AnswerKind::Undecided || format.match == MediaFormat::Match::NeedMore)
        return judgement;
    judgement.kind =
        byText == AnswerKind::Stream && !labelledText ? AnswerKind::Stream : AnswerKind::Text;
    if (judgement.kind == AnswerKind::Text)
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
