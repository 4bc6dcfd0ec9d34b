#include "playback/player_texts.h"

#include "window_kit/texts.h"

namespace playback {

QString playerText(PlayerText text) {
    const QString shown = window_kit::languageText(QStringLiteral("Player"), int(text));
    if (!shown.isEmpty())
        return shown;
    switch (text) {
    case PlayerText::CheckingAddress:
        return QStringLiteral("Checking the address...");
    case PlayerText::UnplayedData:
        return QStringLiteral("the stream sends more than it plays; it was stopped");
    case PlayerText::MemoryGrowth:
        return QStringLiteral("the stream takes ever more memory; it was stopped");
    case PlayerText::Unfenced:
        return QStringLiteral("the stream plays unfenced");
    case PlayerText::PlayerStopped:
        return QStringLiteral("the player stopped");
    }
    return {};
}

} // namespace playback
