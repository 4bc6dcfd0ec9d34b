#pragma once

#include "playback/media_player.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace playback {

// One line of what a player process says (playback/player_protocol.h), read strictly: the
// process runs libVLC on a server's bytes, so a line that is not exactly one of the
// protocol's is no report at all.
struct PlayerReport {
    enum class Kind { Fence, Ready, Failed, State, Picture, Counts, Log };
    Kind kind = Kind::Ready;
    // Fence: which parts of the fence hold.
    bool network = false;
    bool files = false;
    bool exec = false;
    MediaPlayer::State state = MediaPlayer::State::Idle; // State
    bool picture = false;                                // Picture
    qint64 read = 0;                                     // Counts: bytes read
    qint64 played = 0;                                   // Counts: pictures and sound buffers
    QString text; // Fence: why a part does not hold; Failed: why; Log: libVLC's error

    // The report of `line` (without its LF); none when the line breaks the protocol.
    static std::optional<PlayerReport> parse(const QByteArray& line);
};

} // namespace playback
