#include "playback/answer_kind.h"

#include "playback/text_run.h"

#include <QByteArray>
#include <QStringList>

namespace playback {

namespace {

// How playlists and manifests begin, compared without regard to letter case.
constexpr QByteArrayView kPlaylistStarts[] = {"#EXTM3U",     "#EXT-X",    "#EXTINF", "[playlist]",
                                              "[reference]", "<?xml",     "<MPD",    "<asx",
                                              "<smil",       "<playlist", "<rss",    "RTSPtext"};

} // namespace

AnswerKind answerKind(QByteArrayView start, bool whole) {
    QByteArrayView body = start;
    if (body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF"))
        return AnswerKind::Text; // UTF-16: its NUL bytes are text there
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    qsizetype first = 0;
    while (first < body.size() && (body[first] == ' ' || body[first] == '\t' ||
                                   body[first] == '\r' || body[first] == '\n'))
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
    TextRun text;
    text.add(start.first(std::min(start.size(), kSniffedBytes)));
    if (!text.isText())
        return AnswerKind::Stream;
    if (undecided || (start.size() < kSniffedBytes && !whole))
        return AnswerKind::Undecided;
    return AnswerKind::Text;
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
