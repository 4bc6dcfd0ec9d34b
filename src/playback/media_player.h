#pragma once

#include <QString>

class QWidget;

namespace playback {

// What the player windows ask of a media player: a play list that they stop, empty, fill
// with one address and start, and a place on the window where the picture goes; pause,
// volume and mute for the player's toolbar; and the state it is in, so the window can
// tell a dead stream from a live one.
class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    virtual void stop() = 0;
    virtual void clear() = 0;
    virtual void add(const QString& address) = 0;
    virtual void play() = 0;

    // The widget the picture is drawn into; set once, before anything plays.
    virtual void setVideoSurface(QWidget* surface) = 0;

    enum class State { Idle, Checking, Opening, Buffering, Playing, Paused, Stopped, Ended, Error };
    virtual State state() const { return State::Idle; }
    // Why the stream failed, as the player reports it ("" when it gives no reason).
    virtual QString errorText() const { return {}; }
    // What the state line adds while a stream runs ("" for nothing): that it plays without
    // the player's fence, for one.
    virtual QString notice() const { return {}; }

    // Whether the stream shows a picture (it has a video output); an audio-only stream,
    // a stopped or a failed one does not.
    virtual bool showsPicture() const { return false; }

    virtual void setPaused(bool paused) { (void)paused; }
    // 0 to 100 percent.
    virtual void setVolume(int percent) { (void)percent; }
    virtual void setMuted(bool muted) { (void)muted; }
};

} // namespace playback
