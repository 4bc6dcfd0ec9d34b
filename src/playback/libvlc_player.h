#pragma once

#include "playback/media_player.h"

#include <QStringList>

#include <memory>

struct libvlc_instance_t;
struct libvlc_media_player_t;

namespace playback {

// The media player over libVLC: the play list is kept here, the first address of it is
// what libVLC plays. Under X11 the picture goes into the surface widget's window; the
// sound goes to the default output.
class LibVlcPlayer : public MediaPlayer {
public:
    // The player, or nothing when libVLC cannot start (no plugins found, ...). `options`
    // are libVLC command-line options ("--vout=dummy" and the like).
    static std::unique_ptr<LibVlcPlayer> create(const QStringList& options = {});
    ~LibVlcPlayer() override;
    LibVlcPlayer(const LibVlcPlayer&) = delete;
    LibVlcPlayer& operator=(const LibVlcPlayer&) = delete;

    void stop() override;
    void clear() override;
    void add(const QString& address) override;
    void play() override;
    void setVideoSurface(QWidget* surface) override;

    // What libVLC reports of the playing stream.
    State state() const override;
    // Why the stream started last failed, from libVLC's first errors after the start.
    QString errorText() const override;
    void setPaused(bool paused) override;
    void setVolume(int percent) override;
    void setMuted(bool muted) override;

private:
    LibVlcPlayer(libvlc_instance_t* instance, libvlc_media_player_t* player);
    struct ErrorLog;

    libvlc_instance_t* instance_;
    libvlc_media_player_t* player_;
    QStringList queue_;
    std::unique_ptr<ErrorLog> errors_;
    // Whether the stream started last was seen playing.
    mutable bool played_ = false;
};

// The player the windows get: libVLC when it starts, else one that plays nothing.
std::unique_ptr<MediaPlayer> makeMediaPlayer();

} // namespace playback
