/*
 * Finds the text for a PlayerText by its number in the language's Player section, and falls back
 * to a built-in English text when that lookup comes back empty.
 */
#include "playback/player_texts.h"

#include "window_kit/texts.h"

namespace playback {

QString playerText(PlayerText text) {
    const QString shown = window_kit::languageText(QStringLiteral("Player"), int(text));
    if (!shown.isEmpty())
        return shown;
    // Each enumerator has its English text; the final empty return is reached only for a number
    // outside the enum.
    switch (text) {
    case PlayerText::CheckingAddress:
        return QStringLiteral("Checking the address...");
    case PlayerText::UnplayedData:
        return QStringLiteral("the stream sends more than it plays; it was stopped");
    case PlayerText::MemoryGrowth:
        return QStringLiteral("the stream takes ever more memory; it was stopped");
    case PlayerText::PlayerStopped:
        return QStringLiteral("the player stopped");
    case PlayerText::PartialBox:
        return QStringLiteral("the system gives the player only part of its box; it lacks");
    case PlayerText::NetworkKept:
        return QStringLiteral("this kind of channel keeps the machine's network");
    }
    return {};
}

} // namespace playback
