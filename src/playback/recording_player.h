#pragma once

#include "playback/media_player.h"

#include <QStringList>

namespace playback {

// A media player that plays nothing and writes down every call ("stop", "clear",
// "add <address>", "play", "pause 1", "volume 40", "mute 0"), so tests see exactly what a
// window asked for. The state it reports is whatever the test sets.
class RecordingPlayer : public MediaPlayer {
public:
    QStringList calls;
    QWidget* surface = nullptr;
    State reported = State::Idle;
    QString error;
    QString note;
    bool picture = false;

    void stop() override { calls << QStringLiteral("stop"); }
    void clear() override { calls << QStringLiteral("clear"); }
    void add(const QString& address) override { calls << QStringLiteral("add ") + address; }
    void play() override { calls << QStringLiteral("play"); }
    void setVideoSurface(QWidget* widget) override { surface = widget; }
    State state() const override { return reported; }
    QString errorText() const override { return error; }
    QString notice() const override { return note; }
    bool showsPicture() const override { return picture; }
    void setPaused(bool paused) override { calls << QStringLiteral("pause %1").arg(int(paused)); }
    void setVolume(int percent) override { calls << QStringLiteral("volume %1").arg(percent); }
    void setMuted(bool muted) override { calls << QStringLiteral("mute %1").arg(int(muted)); }

    // The addresses added since the calls were last cleared.
    QStringList added() const;
};

} // namespace playback
