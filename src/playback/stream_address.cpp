/*
 * Checks channel addresses by their scheme and starts one on the media player, emptying its play
 * list first.
 */
#include "playback/stream_address.h"

#include "playback/media_player.h"

#include <QUrl>

namespace playback {

bool isPlayableAddress(const QString& address) {
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("rtsp"), QStringLiteral("rtmp"),
                                     QStringLiteral("rtp"),  QStringLiteral("udp"),
                                     QStringLiteral("mms"),  QStringLiteral("mmsh")};
    const QString trimmed = address.trimmed();
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    if (colon <= 0 || !trimmed.mid(colon + 1).startsWith(QLatin1String("//")))
        return false;
    return schemes.contains(trimmed.left(colon).toLower());
}

void playAddress(MediaPlayer& player, const QVariant& address) {
    player.stop();
    player.clear();
    // A null QVariant becomes an empty string, which is refused; play() still runs on the empty
    // list.
    const QString text = address.isNull() ? QString() : address.toString();
    if (isPlayableAddress(text))
        player.add(text.trimmed());
    player.play();
}

} // namespace playback
