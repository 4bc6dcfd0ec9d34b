// The player's limits against hostile servers, with real libVLC in its player process and
// loopback servers: a process that grows past its memory bound is killed, the editor's memory
// stays bounded whatever libVLC fetches on its own, a stop and a close end the process in
// bounded time also during a flood, and an address that answers a byte at a time ends its
// check in an error.
#include "../network/local_http_server.h"
#include "libvlc_test_media.h"

#include "playback/player_controls.h"
#include "playback/process_player.h"
#include "support/flood_server.h"

#include <QElapsedTimer>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <functional>
#include <limits>

using libvlc_test_media::makePlayer;
using libvlc_test_media::playWatchingMemory;
using libvlc_test_media::processGone;
using libvlc_test_media::transportStream;
using playback::ProcessPlayer;
using State = playback::MediaPlayer::State;

KALVENTO_LIBVLC_ASAN_OPTIONS

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// How long a stop (or a close) takes to end the player process, in milliseconds; -1 past
// `limitMs`.
qint64 timeToSettle(const std::function<bool()>& settled, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!settled()) {
        if (clock.elapsed() > limitMs)
            return -1;
        QTest::qWait(10);
    }
    return clock.elapsed();
}

} // namespace

class TestLibVlcLimits : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProcessPlayer> player_;

    // Stops the player, then plays and closes it; fails when the process of either does not
    // end within generous bounds (a loaded machine under the sanitizers), and reports both
    // times.
    void stopAndClose(const char* what, const QString& address) {
        const qint64 stopped = player_->processId();
        player_->stop();
        const qint64 stopMs =
            timeToSettle([stopped] { return stopped <= 0 || processGone(stopped); }, 10000);
        player_->add(address);
        player_->play();
        QTest::qWait(500);
        const qint64 closed = player_->processId();
        player_.reset();
        const qint64 closeMs = timeToSettle([closed] { return processGone(closed); }, 10000);
        qInfo("%s: stop took %lld ms, close %lld ms", what, stopMs, closeMs);
        QVERIFY2(stopMs >= 0, "the stop did not end the process within 10 s");
        QVERIFY2(closeMs >= 0, "the close did not end the process within 10 s");
    }

private slots:
    void init() {
        player_ = makePlayer();
        if (!player_)
            QSKIP("the player process was not built");
    }
    void cleanup() {
        player_.reset();
        QVERIFY(playback::waitForClosedPlayers(std::chrono::seconds(30)));
    }

    // A recording with a picture and a tone, looped and sent many times faster than it
    // plays: libVLC takes it in and queues it. With the watchdog's count of unplayed bytes
    // out of the way (as for whatever libVLC fetches that the count does not see), the
    // process grows past its memory bound and is killed, the state line says why, and the
    // editor's memory does not grow with it.
    void memoryBoundKillsTheProcess() {
        const QByteArray recording = transportStream(true);
        if (recording.isEmpty())
            QSKIP("libVLC cannot make the test stream on this machine");
        testing_support::FloodServer flood(qint64(8) << 30, "video/mp2t", {}, recording);
        QVERIFY(flood.isListening());
        player_->setUnplayedBound(std::numeric_limits<qint64>::max() / 2);
        const qint64 before = testing_support::residentBytes();
        player_->add(flood.url().toString());
        player_->play();
        // The bound lies a little over what the process holds once it plays.
        QTRY_VERIFY_WITH_TIMEOUT(player_->state() == State::Playing, 20000);
        const qint64 process = player_->processId();
        const qint64 bound = player_->processResidentBytes() + 64 * kMiB;
        player_->setMemoryBound(bound);
        qint64 peak = before;
        for (int waited = 0; waited < 60000 && player_->state() != State::Error; waited += 100) {
            QTest::qWait(100);
            peak = std::max(peak, testing_support::residentBytes());
        }
        QCOMPARE(player_->state(), State::Error);
        QVERIFY2(player_->errorText().contains(QLatin1String("memory")),
                 qPrintable(player_->errorText()));
        QTRY_VERIFY_WITH_TIMEOUT(processGone(process), 5000);
        qInfo("the editor grew by %lld MiB; the process's bound was %lld MiB; %lld MiB were sent",
              (peak - before) / kMiB, bound / kMiB, flood.sent() / kMiB);
        QVERIFY2(peak - before < 100 * kMiB,
                 qPrintable(QStringLiteral("memory grew by %1 MiB").arg((peak - before) / kMiB)));
    }

    // A flood, as a text (also one that a control byte near its start makes look like no
    // text) and as bytes: the editor's memory stays bounded, and the stop and the close end
    // in bounded time, whether the player gave up on the stream or it plays on.
    void floodStopsAndCloses_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<QByteArray>("piece");
        const QByteArray entry = "#EXTINF:-1,Channel\nhttp://127.0.0.1:9/live.ts\n";
        QTest::newRow("endless text")
            << QByteArray("audio/x-mpegurl") << QByteArray("#EXTM3U\n") << entry;
        QTest::newRow("endless text after a control byte")
            << QByteArray("text/plain") << QByteArray("#EXTM3U\n#\x01\n") << entry;
        QTest::newRow("endless bytes")
            << QByteArray("video/mp2t") << QByteArray()
            << QByteArray("\x47\x1f\xff\x10", 4) + QByteArray(184, '\xff');
    }
    void floodStopsAndCloses() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, opening);
        QFETCH(QByteArray, piece);
        testing_support::FloodServer flood(qint64(8) << 30, contentType, opening, piece);
        QVERIFY(flood.isListening());
        const qint64 before = testing_support::residentBytes();
        // Six seconds of flood, or until the player gives up on it.
        qint64 peak = playWatchingMemory(*player_, flood.url().toString(), 6000, before);
        QVERIFY(flood.sent() > 0);
        const QString error = player_->errorText();
        stopAndClose(QTest::currentDataTag(), flood.url().toString());
        peak = std::max(peak, testing_support::residentBytes());
        qInfo("memory grew by %lld MiB; %lld MiB were sent; %s", (peak - before) / kMiB,
              flood.sent() / kMiB, qPrintable(error));
        QVERIFY2(peak - before < 100 * kMiB,
                 qPrintable(QStringLiteral("memory grew by %1 MiB").arg((peak - before) / kMiB)));
    }

    // A server that sends its answer one byte a second never lets the relay's wait for the
    // next byte run out: the address check as a whole has a deadline, then the state line
    // shows an error.
    void drippingAnswerEndsTheCheck() {
        LocalHttpServer server;
        QVERIFY(server.listen());
        LocalHttpServer::Route drip;
        drip.headers = {{"Content-Type", "application/vnd.apple.mpegurl"}};
        drip.body = QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:10\n").repeated(20);
        drip.dripIntervalMs = 700;
        server.setRoute(QStringLiteral("/drip.m3u8"), drip);
        player_->setCheckDeadline(std::chrono::seconds(3));
        {
            // The toolbar goes before the player it reads.
            QWidget window;
            playback::PlayerControls controls(*player_, &window);
            player_->add(server.url(QStringLiteral("/drip.m3u8")).toString());
            player_->play();
            QTRY_COMPARE(controls.stateText(), QStringLiteral("Checking the address..."));
            QTRY_VERIFY_WITH_TIMEOUT(controls.stateText().startsWith(QLatin1String("Error")),
                                     20000);
            QCOMPARE(player_->state(), State::Error);
            QVERIFY2(controls.stateText().contains(QLatin1String("3 s")),
                     qPrintable(controls.stateText()));
        }
        stopAndClose("drip", server.url(QStringLiteral("/drip.m3u8")).toString());
    }
};

QTEST_MAIN(TestLibVlcLimits)
#include "test_libvlc_limits.moc"
