#pragma once

class QString;
class QWidget;

namespace playback {

// What the player windows ask of a media player: a play list that they stop, empty, fill
// with one address and start, and a place on the window where the picture goes. Nothing
// is read back; a stream that cannot be played simply shows nothing.
class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    virtual void stop() = 0;
    virtual void clear() = 0;
    virtual void add(const QString& address) = 0;
    virtual void play() = 0;

    // The widget the picture is drawn into; set once, before anything plays.
    virtual void setVideoSurface(QWidget* surface) = 0;
};

} // namespace playback
