/*
 * Lists the addresses given to the recording player, read back from its recorded calls.
 */
#include "playback/recording_player.h"

namespace playback {

QStringList RecordingPlayer::added() const {
    QStringList addresses;
    for (const QString& call : calls) {
        // Only "add <address>" calls count; the address follows the four characters "add ".
        if (call.startsWith(QLatin1String("add ")))
            addresses << call.mid(4);
    }
    return addresses;
}

} // namespace playback
