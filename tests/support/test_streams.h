// Generated media for the player's tests and benchmarks: a tone as WAV and a short MPEG
// transport stream made from it by libVLC itself.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace testing_support {

// `seconds` of a 440 Hz tone, mono 16-bit PCM at `rate` samples per second, as a WAV file.
QByteArray toneWav(int rate, int seconds);

// A two-second transport stream of the tone `wav` (MPEG audio) and, unless `picture` is
// null, that still picture (H.264), made by the stream maker `maker` in a process of its
// own. Empty when it cannot be made within `waitMs`.
QByteArray transportStream(const QString& maker, const QByteArray& wav, const QImage& picture,
                           int waitMs);

// The tone `wav` as bare MPEG audio (an MP3 file, as a radio server sends it), made by the
// same maker. Empty when it cannot be made within `waitMs`.
QByteArray mpegAudio(const QString& maker, const QByteArray& wav, int waitMs);

} // namespace testing_support
