#pragma once

#include <QString>
#include <QVariant>

namespace playback {

// Whether an address may be handed to the media player: only the stream schemes that
// playlists use. Local files, capture devices and screen grabs (file:, v4l2:, screen:,
// dshow:, ...) are refused, so a playlist from the web cannot make the player open them.
bool isPlayableAddress(const QString& address);

class MediaPlayer;

// Plays one channel's address: stop, empty the play list, add the address, start. An
// empty, missing or refused address leaves the play list empty, so nothing plays.
void playAddress(MediaPlayer& player, const QVariant& address);

} // namespace playback
