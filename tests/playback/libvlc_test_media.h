// What the libVLC tests share: a player process with outputs that show and sound nothing,
// generated transport streams, and playing while watching the editor's memory. Each test
// executable builds the stream maker's path into KALVENTO_MAKE_TEST_STREAM.
#pragma once

#include "playback/process_player.h"
#include "support/flood_server.h"
#include "support/test_streams.h"

#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <memory>

#include <cerrno>
#include <csignal>

namespace libvlc_test_media {

inline QStringList dummyOutputs() {
    return {QStringLiteral("--vout=dummy"), QStringLiteral("--aout=dummy"),
            QStringLiteral("--no-video-title-show")};
}

// A player whose process (built beside the tests) plays to those outputs; none when the
// player process was not built.
inline std::unique_ptr<playback::ProcessPlayer> makePlayer() {
    const QString program = playback::ProcessPlayer::defaultProgram();
    if (!QFileInfo(program).isExecutable())
        return nullptr;
    return std::make_unique<playback::ProcessPlayer>(program, dummyOutputs());
}

// Whether the process `pid` has ended and been reaped (a process the editor killed is gone
// once its end has been noticed).
inline bool processGone(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Two seconds of a 440 Hz tone, 8 kHz mono 16-bit PCM, as a WAV file.
inline QByteArray toneWav() {
    return testing_support::toneWav(8000, 2);
}

// A generated MPEG transport stream of about two seconds: the tone and, when asked, a still
// picture. Empty when it cannot be made.
inline QByteArray transportStream(bool withPicture) {
    QImage still;
    if (withPicture) {
        still = QImage(160, 120, QImage::Format_RGB32);
        for (int y = 0; y < still.height(); ++y)
            for (int x = 0; x < still.width(); ++x)
                still.setPixel(x, y, qRgb(x * 255 / 160, 80, y * 255 / 120));
    }
    return testing_support::transportStream(QStringLiteral(KALVENTO_MAKE_TEST_STREAM), toneWav(),
                                            still, 30000);
}

// Plays `address` until the player ends in an error or `limitMs` have passed, and returns
// the highest resident memory seen meanwhile (sampled every 100 ms), `before` at the least.
inline qint64 playWatchingMemory(playback::ProcessPlayer& player, const QString& address,
                                 int limitMs, qint64 before) {
    qint64 peak = before;
    player.add(address);
    player.play();
    for (int waited = 0; waited < limitMs && player.state() != playback::MediaPlayer::State::Error;
         waited += 100) {
        QTest::qWait(100);
        peak = std::max(peak, testing_support::residentBytes());
    }
    return peak;
}

} // namespace libvlc_test_media

// Put once at file scope in a libVLC test: the sanitizer's quarantine of freed blocks is kept
// small, so what stays resident in the editor is what its code holds.
#define KALVENTO_LIBVLC_ASAN_OPTIONS KALVENTO_SMALL_ASAN_QUARANTINE
