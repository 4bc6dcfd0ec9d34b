#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Writes playlists shaped like the ones IPTV providers hand out: a header with an EPG
// address, then per channel an #EXTINF line (tvg-id, tvg-name, tvg-logo, group-title, now
// and then radio= and parent-code=) and its address line. Groups hold about 50 channels
// and are of one kind each: live streams (.ts, .m3u8 or bare paths, a part of them with
// archive attributes), films and series (.mkv, .mp4, .avi) and radio stations. Channel
// names mix Latin with diacritics, Cyrillic, Greek, Arabic, Chinese and plain ASCII; group
// titles are a country code and mostly an English word, one in five in those scripts.
// About 320 bytes per entry, as real files have.
namespace playlist_generator {

struct Options {
    std::int64_t entries = 10'000;
    std::uint64_t seed = 20261214;
    int channelsPerGroup = 50;
    // Groups hold live channels and films mixed, as some providers hand them out; the
    // line-by-line reader then makes a Live and a VOD group row of each name.
    bool mixedKinds = false;
    QByteArray lineEnd = "\r\n";
    // Further text for the header line; a header of more than 500 characters sends the
    // file through the one-entry-per-line rewrite of the reader.
    QByteArray extraHeader;
};

struct Summary {
    std::int64_t entries = 0;
    std::int64_t groups = 0; // group names (a name holds one kind)
    std::int64_t live = 0;
    std::int64_t vod = 0;
    std::int64_t radio = 0;
    std::int64_t bytes = 0;
};

// Streams the playlist to `path`. False when the file cannot be written.
bool writePlaylist(const QString& path, const Options& options, Summary* summary = nullptr);

// The same playlist in memory (for small sizes).
QByteArray makePlaylist(const Options& options, Summary* summary = nullptr);

} // namespace playlist_generator
