// The player against hostile loopback servers, libVLC playing in its player process. The
// editor's memory is what the figures below measure; the process's own is bounded by the
// player (1 GiB) and reported beside it.
// - Looped stream: a server sends a looped MPEG transport stream (a still picture and a
//   tone, made by libVLC) as fast as the player reads it, for up to 60 seconds
//   (KALVENTO_BENCH_SECONDS sets another time). libVLC plays it in real time and would
//   queue the rest without end; the watchdog stops it. "stop by hand" does not let the
//   watchdog's count of unplayed bytes act: the user stops the flooded stream after ten
//   seconds (or the memory bound ends the process before).
// - Control-byte master: an HLS master playlist with a control byte on its second line
//   whose one variant is an endless text; the user stops it after twenty seconds unless
//   the player gave up on it before.
// - Runaway variant: an HLS master on server A whose audio rendition hides, behind a lone CR
//   in a quoted attribute, an endless variant on server B; libVLC (unfenced) reads B itself
//   and grows until the memory bound kills the process, or the relay refuses the master.
// - Frozen process: the process of a playing stream stops answering (SIGSTOP); the user
//   presses Stop.
// - Endless head: the channel's server answers "HTTP/1.1 200 OK" and then header lines
//   without end, as fast as they are read; the user stops it after ten seconds unless the
//   player gave up on it before.
// - Held requests: a player process that runs code of a server's making asks the relay 64
//   times for a 1 MiB playlist of one-letter lines (each line becomes a relay address of
//   some 44 bytes) and reads none of it; the relay alone, as the editor holds it, for
//   fifteen seconds, then closed.
// Reported per run:
// - peak_growth_MiB: the peak of the editor's resident memory over its start, every 50 ms;
// - process_peak_MiB: the peak of the player process's resident memory;
// - stopped_at_s: when the player ended the stream itself (-1: it did not);
// - sent_MiB: what the servers handed over by then;
// - stop_ms: how long the window waits for Stop;
// - gone_ms: from Stop until the player process has ended (asked, or killed after the grace);
// - quit_ms: how long the program waits for its player processes when it quits (held
//   requests: how long closing the relay takes);
// - cpu_after_stop_pct: the editor's processor use over the two seconds after Stop;
// - threads: the editor's threads at the peak.
#include "support/flood_server.h"
#include "support/test_streams.h"

#include "playback/process_player.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTcpSocket>
#include <QThread>
#include <benchmark/benchmark.h>

#include "playback/stream_relay.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

using playback::ProcessPlayer;
using State = playback::MediaPlayer::State;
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

enum class Case { Watchdog, ByHand, ControlByteMaster, RunawayVariant, FrozenProcess, EndlessHead };

double processSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The editor's threads (Threads: of /proc/self/status).
int threadCount() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return -1;
}

// A loopback server on a thread of its own that answers every connection with
// "HTTP/1.1 200 OK" and then header lines for as long as the reader takes them.
class EndlessHeadServer {
public:
    EndlessHeadServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~EndlessHeadServer() {
        stopping_ = true;
        if (thread_.joinable())
            thread_.join();
        ::close(listener_);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/live.ts").arg(port_)); }
    qint64 sent() const { return sent_.load(); }

private:
    void serve() {
        QByteArray lines;
        while (lines.size() < 64 * 1024)
            lines += "X-Filler-" + QByteArray::number(lines.size()) + ": 0123456789abcdef\r\n";
        std::vector<int> connections;
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 10) > 0) {
                const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection >= 0) {
                    ::send(connection, "HTTP/1.1 200 OK\r\n", 17, MSG_NOSIGNAL);
                    connections.push_back(connection);
                }
            }
            for (auto it = connections.begin(); it != connections.end();) {
                const ssize_t written = ::send(*it, lines.constData(), size_t(lines.size()),
                                               MSG_NOSIGNAL | MSG_DONTWAIT);
                if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                    ::close(*it);
                    it = connections.erase(it);
                    continue;
                }
                if (written > 0)
                    sent_ += written;
                ++it;
            }
        }
        for (const int connection : connections)
            ::close(connection);
    }

    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<qint64> sent_{0};
    std::thread thread_;
};

bool processGone(qint64 pid) {
    return pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
}

void run(benchmark::State& state, Case kind) {
    const bool needsStream =
        kind == Case::Watchdog || kind == Case::ByHand || kind == Case::FrozenProcess;
    if (stream.isEmpty() && needsStream) {
        state.SkipWithError("libVLC cannot make the test stream");
        return;
    }
    for (auto _ : state) {
        const bool textFlood = kind == Case::ControlByteMaster || kind == Case::RunawayVariant;
        testing_support::FloodServer flood =
            textFlood ? testing_support::FloodServer(
                            qint64(1) << 40, "application/vnd.apple.mpegurl",
                            "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n",
                            "#EXTINF:10.0,\nsegment.ts\n")
                      : testing_support::FloodServer(qint64(1) << 40, "video/mp2t", {}, stream);
        // Server A of the runaway variant: its master names B's endless variant.
        testing_support::FloodServer serverA(0);
        EndlessHeadServer endlessHead;
        QString address = flood.url().toString();
        if (kind == Case::EndlessHead)
            address = endlessHead.url().toString();
        if (kind == Case::ControlByteMaster) {
            flood.setPage("/master.m3u8", "application/vnd.apple.mpegurl",
                          "#EXTM3U\n#\x01\n#EXT-X-STREAM-INF:BANDWIDTH=800000\n" +
                              flood.url(QStringLiteral("/variant.m3u8")).toEncoded() + "\n");
            address = flood.url(QStringLiteral("/master.m3u8")).toString();
        }
        if (kind == Case::RunawayVariant) {
            serverA.setPage("/master.m3u8", "application/vnd.apple.mpegurl",
                            "#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"x\r#\","
                            "DEFAULT=YES,AUTOSELECT=YES,URI=\"" +
                                flood.url(QStringLiteral("/endless.m3u8")).toEncoded() +
                                "\"\n#EXT-X-STREAM-INF:BANDWIDTH=1000,AUDIO=\"a\"\nvariant.m3u8\n");
            serverA.setPage("/variant.m3u8", "application/vnd.apple.mpegurl",
                            "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\nseg.ts\n");
            address = serverA.url(QStringLiteral("/master.m3u8")).toString();
        }
        auto player = std::make_unique<ProcessPlayer>(
            ProcessPlayer::defaultProgram(),
            QStringList{QStringLiteral("--vout=dummy"), QStringLiteral("--aout=dummy"),
                        QStringLiteral("--no-video-title-show")});
        if (!flood.isListening() || !serverA.isListening()) {
            state.SkipWithError("the loopback servers cannot start");
            return;
        }
        if (kind == Case::ByHand)
            player->setUnplayedBound(qint64(1) << 40);
        pump(200);
        const qint64 before = testing_support::residentBytes();
        qint64 peak = before;
        qint64 processPeak = 0;
        int threads = 0;
        double stoppedAt = -1;
        double sentAtStop = -1;
        player->add(address);
        player->play();
        QElapsedTimer clock;
        clock.start();
        const qint64 limit = kind == Case::ByHand || kind == Case::EndlessHead ? 10000
                             : kind == Case::ControlByteMaster || kind == Case::FrozenProcess
                                 ? 20000
                             : kind == Case::RunawayVariant ? 60000
                                                            : qint64(benchSeconds()) * 1000;
        qint64 pid = 0;
        while (clock.elapsed() < limit) {
            pump(50);
            peak = std::max(peak, testing_support::residentBytes());
            processPeak = std::max(processPeak, player->processResidentBytes());
            threads = std::max(threads, threadCount());
            pid = std::max(pid, player->processId());
            if (kind == Case::FrozenProcess && player->state() == State::Playing &&
                clock.elapsed() > 2000) {
                ::kill(pid_t(pid), SIGSTOP);
                break;
            }
            if (kind != Case::ByHand && player->state() == State::Error) {
                stoppedAt = double(clock.elapsed()) / 1000.0;
                sentAtStop = double(flood.sent()) / kMiB;
                std::fprintf(stderr, "stopped: %s\n", qPrintable(player->errorText()));
                break;
            }
        }
        QElapsedTimer stopTimer;
        stopTimer.start();
        player->stop();
        const double stopMs = double(stopTimer.nsecsElapsed()) / 1e6;
        while (!processGone(pid) && stopTimer.elapsed() < 30000)
            pump(5);
        const double goneMs = processGone(pid) ? double(stopTimer.nsecsElapsed()) / 1e6 : -1;
        peak = std::max(peak, testing_support::residentBytes());
        // What the editor still does for the stream after Stop.
        const double cpuBefore = processSeconds();
        QElapsedTimer afterStop;
        afterStop.start();
        pump(2000);
        const double cpuAfterStop =
            100.0 * (processSeconds() - cpuBefore) / (double(afterStop.nsecsElapsed()) / 1e9);
        peak = std::max(peak, testing_support::residentBytes());
        // A stream playing when the program quits: its process is asked to quit with it.
        player->add(address);
        player->play();
        pump(500);
        QElapsedTimer quitTimer;
        quitTimer.start();
        player.reset();
        const bool closed = playback::waitForClosedPlayers(std::chrono::seconds(30));
        const double quitMs = double(quitTimer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["peak_growth_MiB"] = double(peak - before) / kMiB;
        state.counters["process_peak_MiB"] = double(processPeak) / kMiB;
        state.counters["stopped_at_s"] = stoppedAt;
        state.counters["sent_MiB"] = sentAtStop >= 0 ? sentAtStop : double(flood.sent()) / kMiB;
        state.counters["stop_ms"] = stopMs;
        state.counters["gone_ms"] = goneMs;
        state.counters["quit_ms"] = closed ? quitMs : -1;
        state.counters["cpu_after_stop_pct"] = cpuAfterStop;
        state.counters["threads"] = threads;
        if (kind == Case::EndlessHead)
            state.counters["sent_MiB"] = double(endlessHead.sent()) / kMiB;
    }
}

// The relay alone, as the editor holds it, asked 64 times for a long playlist by a player
// that reads nothing.
void BM_HeldRequests(benchmark::State& state) {
    for (auto _ : state) {
        testing_support::FloodServer server(0);
        server.setPage("/list.m3u", "audio/x-mpegurl", QByteArray("a\n").repeated(512 * 1024 - 1));
        auto relay = std::make_unique<playback::StreamRelay>();
        if (!server.isListening() || !relay->isListening()) {
            state.SkipWithError("the loopback servers cannot start");
            return;
        }
        pump(200);
        const qint64 before = testing_support::residentBytes();
        qint64 peak = before;
        int threads = 0;
        relay->beginPlay();
        const QUrl address(relay->relayAddress(server.url(QStringLiteral("/list.m3u"))));
        const QByteArray request =
            "GET " + address.path(QUrl::FullyEncoded).toLatin1() +
            " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(address.port()) + "\r\n\r\n";
        QElapsedTimer clock;
        clock.start();
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < 64; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->setReadBufferSize(1); // reads (almost) nothing
            socket->connectToHost(QHostAddress::LocalHost, quint16(address.port()));
            socket->waitForConnected(5000);
            socket->write(request);
            held.push_back(std::move(socket));
        }
        while (clock.elapsed() < 15000) {
            pump(50);
            peak = std::max(peak, testing_support::residentBytes());
            threads = std::max(threads, threadCount());
        }
        QElapsedTimer closing;
        closing.start();
        relay.reset();
        const double closeMs = double(closing.nsecsElapsed()) / 1e6;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["peak_growth_MiB"] = double(peak - before) / kMiB;
        state.counters["quit_ms"] = closeMs;
        state.counters["threads"] = threads;
        state.counters["sent_MiB"] = double(server.sent()) / kMiB;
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
void BM_RunawayVariant(benchmark::State& state) {
    run(state, Case::RunawayVariant);
}
void BM_FrozenProcessStop(benchmark::State& state) {
    run(state, Case::FrozenProcess);
}
BENCHMARK(BM_ControlByteMaster)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RunawayVariant)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FrozenProcessStop)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
void BM_EndlessHead(benchmark::State& state) {
    run(state, Case::EndlessHead);
}
BENCHMARK(BM_EndlessHead)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_HeldRequests)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    stream = transportStream();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
