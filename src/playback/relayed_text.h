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

// What the stream relay lends the rewriting of a text.
struct TextRelay {
    // Where the text came from: relative references resolve against it.
    QUrl base;
    // What every address of the relay begins with ("http://127.0.0.1:<port>/<secret>/").
    QByteArray prefix;
    // The relay's address for an address: its own for a web address, a refused one else.
    std::function<QByteArray(const QUrl&)> address;
    // Whether the rewriting is no longer wanted (the play stopped, the relay closes).
    std::function<bool()> cancelled;
};

// How long a rewritten text may grow: a relay address is some 40 bytes longer than a short
// relative one, so a text of one-letter lines grows twentyfold, while a long playlist of
// real segments grows two- to fourfold.
constexpr qsizetype kMaximumRelayedTextBytes = 4 * 1024 * 1024;

// A text answer (a playlist, a streaming manifest) as the player gets it from the stream
// relay, read as libVLC's readers read it, whichever of them takes it:
// - an XML text (DASH, ASX, SMIL, XSPF, any text that begins with "<") has every attribute
//   value and element text that is an address (character references decoded first)
//   replaced by its relay address; a non-web scheme refuses the text;
// - a PLS text ("[playlist]") has its File and Ref entries replaced;
// - any other text is read as M3U, in whatever letter case its header has, or none: every
//   line that is not a tag becomes a relay address, every URI attribute of an HLS tag
//   (read by the attribute-list grammar) too, and tags that carry options or artwork go.
// Afterwards no line may name a non-relay address as an M3U or PLS reader would read it,
// else the text is refused. Also refused (nothing, `refusal` set), as a looser reader could
// read them otherwise: NUL bytes, UTF-16, a broken HLS tag or attribute list that names a
// URI, XML with a document type beyond its name, entities, an encoding other than UTF-8,
// ASCII or a single-byte one, or a comment, tag or value that never ends; a text that grows
// past kMaximumRelayedTextBytes.
std::optional<QByteArray> relayedText(const QByteArray& text, const TextRelay& relay,
                                      QString* refusal);

} // namespace playback
