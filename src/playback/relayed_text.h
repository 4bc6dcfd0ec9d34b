#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace playback {

// Whether a stream address may be fetched for the player: http or https only, so that no
// answer, redirect or manifest can lead the player to a local file or a device.
bool isWebStreamAddress(const QUrl& address);

// A text answer (a playlist, a streaming manifest) as the player gets it from the stream
// relay. An M3U text (an HLS manifest among them) has every address it names, on its own
// lines and in URI="..." attributes, resolved against `base` and replaced by what
// `relayed` makes of it: the relay's own address for a web address, a refused one for any
// other, so libVLC fetches sub-playlists, keys and segments only through the relay. Any
// other text is handed over as it stands when every absolute address in it is a web
// address, and refused (nothing, with `refusal` set) when one names another scheme.
std::optional<QByteArray> relayedText(const QByteArray& text, const QUrl& base,
                                      const std::function<QByteArray(const QUrl&)>& relayed,
                                      QString* refusal);

} // namespace playback
