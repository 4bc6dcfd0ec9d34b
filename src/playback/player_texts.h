#pragma once

#include <QString>

namespace playback {

// The player's own texts, from the [Player] section of the language in use.
enum class PlayerText {
    CheckingAddress = 1, // the state line while the address's first answer is awaited
    UnplayedData = 2,    // why the watchdog stopped a stream
    MemoryGrowth = 3,    // why the watchdog ended a player process that grew past its bound
    PlayerStopped = 5,   // why a stream failed whose player process ended on its own
    PartialBox = 6,      // the state line's note when the kernel gave only part of the box
    NetworkKept = 7,     // the state line's note for a channel that keeps the network
};

// The text in the language in use; the English one where the language file has none, so a
// state line never goes blank.
QString playerText(PlayerText text);

} // namespace playback
