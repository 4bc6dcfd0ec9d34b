#pragma once

#include <QByteArrayView>

namespace playback {

// Tells a text answer from a stream by its bytes: audio and video streams (MPEG-TS, MP3,
// AAC, MP4, ...) hold control bytes from their first bytes on, while a playlist, a list of
// addresses or a streaming manifest holds none but tabs, line ends and form feeds. Bytes from 0x80
// up count as text, for UTF-8 and the older 8-bit code pages.
class TextRun {
public:
    // Takes the next bytes of a body; false from the first byte that no text holds on.
    bool add(QByteArrayView bytes);
    bool isText() const { return text_; }
    // How many bytes of text came before a byte that is not text (or so far).
    qint64 length() const { return length_; }

private:
    bool text_ = true;
    qint64 length_ = 0;
};

} // namespace playback
