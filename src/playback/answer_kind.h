#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace playback {

// What the stream relay makes of an answer from its first bytes: a text that libVLC would
// read as a playlist or a manifest (read whole, limited, rewritten or refused) or a stream
// (passed on as libVLC reads it).
enum class AnswerKind { Undecided, Text, Stream };

// How many first bytes decide: a stream (MPEG-TS, MP3, AAC, MP4, FLV, ASF) holds a control
// byte within its first bytes, a text none.
constexpr qsizetype kSniffedBytes = 512;

// The answer's kind from its first bytes (`whole` when the body ended there): a text when it
// begins, after a byte order mark and blanks, as a playlist or manifest does (#EXTM3U in any
// letter case, #EXT-X, [playlist], <?xml, <!--, <MPD, <asx, <smil, ...), as a list of
// addresses that libVLC's M3U reader takes by its content (comment lines, then a line that
// begins with "scheme://") or in UTF-16, whatever bytes follow; a stream when a control byte
// (other than a tab, a line end or a form feed) comes first; a text when none comes within
// kSniffedBytes.
AnswerKind answerKind(QByteArrayView start, bool whole);

// What the relay does with an answer, judged by its bytes where they and its labels (type,
// address) disagree.
struct AnswerJudgement {
    AnswerKind kind = AnswerKind::Undecided;
    // Why the answer is refused ("" when it is not): bytes that libVLC would decompress
    // ("is compressed with xz") or decode as it alone sees fit ("is in UTF-16LE without a
    // byte-order mark").
    QString refusal;
    // A stream's type by its bytes ("video/mp4", "text/vtt", "application/octet-stream" for
    // a format the relay does not know), for the type the server gave when that one would
    // make libVLC read the stream as a playlist ("" otherwise).
    QByteArray mediaType;
    // How many bytes of ID3v2 and APE tags come before a text: libVLC skips them and reads
    // the text, so the text goes without them.
    qsizetype tagBytes = 0;
};

// The judgement of an answer from its first bytes (`whole` when the body ended there;
// `labelledText` when its type or address name a playlist or a manifest, `playlistName` when
// its address does):
// - a compressed body or a wide Unicode text is refused;
// - a stream of a known media format (behind its tags) is a stream whatever its labels;
// - what follows tags is judged as it stands: a text behind a tag is a text;
// - a WebVTT file (subtitles) is a stream, passed as it is;
// - else the bytes decide as answerKind does: what does not read as text is a stream under
//   any type, while under a playlist's name (libVLC reads it as a list by that name,
//   whatever its bytes) a labelled answer is a text.
// Undecided until the first bytes tell: the first eight for a wide Unicode text without a
// byte order mark, at most kSniffedBytes (1 KiB for the start of a list of addresses), or
// the body's end.
AnswerJudgement judgeAnswer(QByteArrayView start, bool whole, bool labelledText,
                            bool playlistName = false);

// Whether an answer's type ("audio/x-mpegurl", "application/dash+xml", ...) or its address's
// file name ("index.m3u8", "list.pls", ...) makes libVLC read it as a playlist or manifest,
// whatever its bytes.
bool isPlaylistType(QByteArrayView contentType);
bool hasPlaylistName(const QString& path);

} // namespace playback
