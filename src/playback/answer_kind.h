#pragma once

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
// letter case, #EXT-X, [playlist], <?xml, <MPD, <asx, <smil, ...) or in UTF-16, whatever
// bytes follow; a stream when a control byte comes first; a text when none comes within
// kSniffedBytes.
AnswerKind answerKind(QByteArrayView start, bool whole);

// Whether an answer's type ("audio/x-mpegurl", "application/dash+xml", ...) or its address's
// file name ("index.m3u8", "list.pls", ...) makes libVLC read it as a playlist or manifest,
// whatever its bytes.
bool isPlaylistType(QByteArrayView contentType);
bool hasPlaylistName(const QString& path);

} // namespace playback
