// The player against a loopback server that sends a looped MPEG transport stream (a still
// picture and a tone, made by libVLC) as fast as the player reads it, for up to 60 seconds
// (KALVENTO_BENCH_SECONDS sets another time). libVLC plays the stream in real time and
// would queue the rest without end; the player's watchdog stops it. Reported per run:
// - peak_growth_MiB: the peak of resident memory over the start, sampled every 50 ms;
// - stopped_at_s: when the watchdog stopped the stream (-1: it did not);
// - sent_MiB: what the server handed over by then;
// - stop_ms: how long the window waits for Stop;
// - quit_ms: how long the program waits for its players when it quits (libVLC's own stop
//   and release run then, on the player's thread).
// "stop by hand" does not let the watchdog act: the user stops the flooded stream after
// ten seconds, the worst case for Stop and quit.
// "control-byte master": an HLS master playlist with a control byte on its second line
// whose one variant is an endless text; the user stops it after twenty seconds unless the
// player gave up on it before (stopped_at_s).
#include "support/flood_server.h"
#include "support/test_streams.h"

#include "playback/call_queue.h"
#include "playback/libvlc_player.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using playback::LibVlcPlayer;
constexpr double kMiB = 1024.0 * 1024.0;

// Two seconds of a bright still picture and a tone as MPEG-TS; empty when libVLC cannot
// make it.
QByteArray transportStream() {
    QImage still(640, 360, QImage::Format_RGB32);
    for (int y = 0; y < still.height(); ++y)
        for (int x = 0; x < still.width(); ++x)
            still.setPixel(x, y, qRgb((x * 7 + y * 3) & 255, (x ^ y) & 255, (y * 5) & 255));
    return testing_support::transportStream(QStringLiteral(KALVENTO_MAKE_TEST_STREAM),
                                            testing_support::toneWav(48000, 2), still, 60000);
}

int benchSeconds() {
    const int seconds = qEnvironmentVariableIntValue("KALVENTO_BENCH_SECONDS");
    return seconds > 0 ? seconds : 60;
}

QByteArray stream;

void pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

enum class Case { Watchdog, ByHand, ControlByteMaster };

void run(benchmark::State& state, Case kind) {
    if (stream.isEmpty() && kind != Case::ControlByteMaster) {
        state.SkipWithError("libVLC cannot make the test stream");
        return;
    }
    for (auto _ : state) {
        testing_support::FloodServer flood =
            kind == Case::ControlByteMaster
                ? testing_support::FloodServer(
                      qint64(1) << 40, "application/vnd.apple.mpegurl",
                      "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n",
                      "#EXTINF:10.0,\nsegment.ts\n")
                : testing_support::FloodServer(qint64(1) << 40, "video/mp2t", {}, stream);
        QString address = flood.url().toString();
        if (kind == Case::ControlByteMaster) {
            flood.setPage("/master.m3u8", "application/vnd.apple.mpegurl",
                          "#EXTM3U\n#\x01\n#EXT-X-STREAM-INF:BANDWIDTH=800000\n" +
                              flood.url(QStringLiteral("/variant.m3u8")).toEncoded() + "\n");
            address = flood.url(QStringLiteral("/master.m3u8")).toString();
        }
        std::unique_ptr<LibVlcPlayer> player =
            LibVlcPlayer::create({QStringLiteral("--vout=dummy"), QStringLiteral("--aout=dummy"),
                                  QStringLiteral("--no-video-title-show")});
        if (!player || !flood.isListening()) {
            state.SkipWithError("libVLC or the loopback server cannot start");
            return;
        }
        if (kind == Case::ByHand)
            player->setUnplayedBound(qint64(1) << 40);
        pump(200);
        const qint64 before = testing_support::residentBytes();
        qint64 peak = before;
        double stoppedAt = -1;
        double sentAtStop = -1;
        player->add(address);
        player->play();
        QElapsedTimer clock;
        clock.start();
        const qint64 limit = kind == Case::ByHand              ? 10000
                             : kind == Case::ControlByteMaster ? 20000
                                                               : qint64(benchSeconds()) * 1000;
        while (clock.elapsed() < limit) {
            pump(50);
            peak = std::max(peak, testing_support::residentBytes());
            if ((kind != Case::ByHand) && player->state() == LibVlcPlayer::State::Error) {
                stoppedAt = double(clock.elapsed()) / 1000.0;
                sentAtStop = double(flood.sent()) / kMiB;
                std::fprintf(stderr, "watchdog: %s\n", qPrintable(player->errorText()));
                break;
            }
        }
        QElapsedTimer stopTimer;
        stopTimer.start();
        player->stop();
        const double stopMs = double(stopTimer.nsecsElapsed()) / 1e6;
        peak = std::max(peak, testing_support::residentBytes());
        QElapsedTimer quitTimer;
        quitTimer.start();
        player.reset();
        const bool closed = playback::waitForClosedPlayers(std::chrono::seconds(30));
        const double quitMs = double(quitTimer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["peak_growth_MiB"] = double(peak - before) / kMiB;
        state.counters["stopped_at_s"] = stoppedAt;
        state.counters["sent_MiB"] = sentAtStop >= 0 ? sentAtStop : double(flood.sent()) / kMiB;
        state.counters["stop_ms"] = stopMs;
        state.counters["quit_ms"] = closed ? quitMs : -1;
    }
}

void BM_LoopedStreamWatchdog(benchmark::State& state) {
    run(state, Case::Watchdog);
}
void BM_LoopedStreamStopByHand(benchmark::State& state) {
    run(state, Case::ByHand);
}
void BM_ControlByteMaster(benchmark::State& state) {
    run(state, Case::ControlByteMaster);
}
BENCHMARK(BM_LoopedStreamWatchdog)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_LoopedStreamStopByHand)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ControlByteMaster)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    stream = transportStream();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
