// What the libVLC tests give the player: outputs that show and sound nothing, and generated
// transport streams. Each test executable builds the stream maker's path into
// KALVENTO_MAKE_TEST_STREAM.
#pragma once

#include "support/test_streams.h"

#include <QImage>
#include <QStringList>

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

} // namespace libvlc_test_media

// Put once at file scope in a libVLC test: the sanitizer's quarantine of freed blocks is kept
// small (as KALVENTO_SMALL_ASAN_QUARANTINE does), so what stays resident is what the code
// holds; and libVLC's HLS module frees with free() what it took with new, which is not ours
// to mend.
#define KALVENTO_LIBVLC_ASAN_OPTIONS                                                               \
    extern "C" __attribute__((used)) const char* __asan_default_options() {                        \
        return "quarantine_size_mb=16:alloc_dealloc_mismatch=0";                                   \
    }
