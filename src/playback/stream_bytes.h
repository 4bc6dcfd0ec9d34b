#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace playback {

// What the first bytes of an answer are, read as libVLC's stream filters and demuxers read
// them, whatever the answer's type or address say.

// A media format a stream begins with.
struct MediaFormat {
    enum class Match { None, NeedMore, Found };
    Match match = Match::None;
    const char* name = "";        // "MPEG-TS", "MP4", ...
    const char* contentType = ""; // what the relay says it is ("video/mp2t", ...)
};

// The media format `bytes` begin with: MPEG-TS (sync bytes 188 or 192 bytes apart), MP4 and
// fragmented MP4 boxes, MPEG audio, ADTS AAC (two frames in a row), AC-3, RIFF WAVE and AVI,
// FLAC, Ogg, Matroska, FLV, ASF, MPEG-PS. NeedMore when the bytes so far begin as one but do
// not yet show it (`whole`: no more come).
MediaFormat mediaFormat(QByteArrayView bytes, bool whole);

// The compression `bytes` begin with, as libVLC's decompression filters know it: "gzip",
// "xz", "bzip2", "zstd", "zlib"; "" for none.
QByteArray compressionOf(QByteArrayView bytes);

// The wide Unicode encoding `bytes` are in ("UTF-16LE", "UTF-32BE", ...), by its byte order
// mark or, without one, by the zero bytes around its first characters (libxml2 tells them
// so); "" for none. `marked` says which of the two it was.
QByteArray wideEncodingOf(QByteArrayView bytes, bool* marked);

// How many bytes of ID3v2 and APE tags come first (libVLC skips them before it looks at
// what follows); -1 when the bytes end inside a tag.
qsizetype leadingTagBytes(QByteArrayView bytes);
// Where those tags end as far as their headers tell: past the end of `bytes` when the bytes
// end inside a tag; -1 when they end inside a tag's header.
qsizetype leadingTagsEnd(QByteArrayView bytes);

} // namespace playback
