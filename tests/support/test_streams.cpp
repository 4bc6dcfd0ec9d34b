/*
 * Builds test media. toneWav writes a sine tone as a PCM WAV in memory. made hands such a WAV,
 * with an optional picture, to an external maker process in a temporary folder and reads back the
 * file it wrote.
 */
#include "support/test_streams.h"

#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace testing_support {

QByteArray toneWav(int rate, int seconds) {
    const int samples = rate * seconds;
    QByteArray data;
    // Two bytes per 16-bit sample, each appended low byte first, as little-endian PCM needs.
    data.reserve(samples * 2);
    for (int i = 0; i < samples; ++i) {
        const auto v = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
        data.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    }
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: 4 for WAVE, 24 for the fmt chunk, 8 for
    // the data header, then the samples.
    out << quint32(36 + data.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(data.size());
    out.writeRawData(data.constData(), int(data.size()));
    return wav;
}

namespace {

QByteArray made(const QString& maker, const QByteArray& wav, const QImage& picture, int waitMs,
                const QString& outName) {
    // The folder and its files are removed when made returns, so the output is read into memory
    // before that.
    QTemporaryDir dir;
    const QString wavPath = dir.filePath(QStringLiteral("tone.wav"));
    const QString pngPath = dir.filePath(QStringLiteral("still.png"));
    const QString tsPath = dir.filePath(outName);
    QFile wavFile(wavPath);
    if (!wavFile.open(QIODevice::WriteOnly) || wavFile.write(wav) != wav.size())
        return {};
    wavFile.close();
    if (!picture.isNull() && !picture.save(pngPath))
        return {};
    QProcess making;
    // The maker is libVLC's, not ours: its own leaks are not this program's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    making.setProcessEnvironment(environment);
    // "-" is passed as the picture argument when there is no picture.
    making.start(maker, {wavPath, picture.isNull() ? QStringLiteral("-") : pngPath, tsPath});
    // A start failure or a timeout gives empty bytes. The exit code is not checked, only whether
    // the output file can be read.
    if (!making.waitForFinished(waitMs))
        return {};
    QFile result(tsPath);
    return result.open(QIODevice::ReadOnly) ? result.readAll() : QByteArray();
}

} // namespace

QByteArray transportStream(const QString& maker, const QByteArray& wav, const QImage& picture,
                           int waitMs) {
    return made(maker, wav, picture, waitMs, QStringLiteral("out.ts"));
}

QByteArray mpegAudio(const QString& maker, const QByteArray& wav, int waitMs) {
    return made(maker, wav, QImage(), waitMs, QStringLiteral("out.mp3"));
}

} // namespace testing_support
