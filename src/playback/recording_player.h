#pragma once

#include "playback/media_player.h"

#include <QStringList>

namespace playback {

// A media player that plays nothing and writes down every call ("stop", "clear",
// "add <address>", "play"), so tests see exactly what a window asked for.
class RecordingPlayer : public MediaPlayer {
public:
    QStringList calls;
    QWidget* surface = nullptr;

    void stop() override { calls << QStringLiteral("stop"); }
    void clear() override { calls << QStringLiteral("clear"); }
    void add(const QString& address) override { calls << QStringLiteral("add ") + address; }
    void play() override { calls << QStringLiteral("play"); }
    void setVideoSurface(QWidget* widget) override { surface = widget; }

    // The addresses added since the calls were last cleared.
    QStringList added() const;
};

} // namespace playback
