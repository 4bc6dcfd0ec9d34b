#pragma once

#include <QString>

namespace playback {

// The player's own texts, from the [Player] section of the language in use.
enum class PlayerText {
    CheckingAddress = 1, // the state line while the address's first answer is awaited
    UnplayedData = 2,    // why the watchdog stopped a stream
    MemoryGrowth = 3,    // why the watchdog stopped a stream that grew the editor's memory
};

// The text in the language in use; the English one where the language file has none, so a
// state line never goes blank.
QString playerText(PlayerText text);

} // namespace playback
