// What the libVLC tests share: outputs that show and sound nothing, generated transport
// streams, and playing while watching the editor's memory. Each test executable builds the stream
// maker's path into KALVENTO_MAKE_TEST_STREAM.
#pragma once

#include "playback/libvlc_player.h"
#include "support/flood_server.h"
#include "support/test_streams.h"

#include <QImage>
#include <QStringList>
#include <QTest>

#include <algorithm>

namespace libvlc_test_media {

inline QStringList dummyOutputs() {
    return {QStringLiteral("--vout=dummy"), QStringLiteral("--aout=dummy"),
            QStringLiteral("--no-video-title-show")};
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
inline qint64 playWatchingMemory(playback::LibVlcPlayer& player, const QString& address,
                                 int limitMs, qint64 before) {
    qint64 peak = before;
    player.add(address);
    player.play();
    for (int waited = 0; waited < limitMs && player.state() != playback::LibVlcPlayer::State::Error;
         waited += 100) {
        QTest::qWait(100);
        peak = std::max(peak, testing_support::residentBytes());
    }
    return peak;
}

} // namespace libvlc_test_media

// Put once at file scope in a libVLC test: the sanitizer's quarantine of freed blocks is kept
// small (as KALVENTO_SMALL_ASAN_QUARANTINE does), so what stays resident is what the code
// holds; and libVLC's HLS module frees with free() what it took with new, which is not ours
// to mend.
#define KALVENTO_LIBVLC_ASAN_OPTIONS                                                               \
    extern "C" __attribute__((used)) const char* __asan_default_options() {                        \
        return "quarantine_size_mb=16:alloc_dealloc_mismatch=0";                                   \
    }
