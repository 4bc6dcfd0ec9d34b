#include "../network/local_http_server.h"
#include "libvlc_test_media.h"

#include "playback/player_controls.h"
#include "playback/process_player.h"
#include "playback/single_player_window.h"
#include "playback/stream_relay.h"
#include "playback/window_parts.h"
#include "support/flood_server.h"
#include "support/temp_program_folder.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QtEndian>

#include <QMutex>
#include <QSemaphore>
#include <QTimer>

#include <atomic>
#include <chrono>

#include <sys/inotify.h>
#include <unistd.h>

using libvlc_test_media::makePlayer;
using libvlc_test_media::playWatchingMemory;
using libvlc_test_media::processGone;
using libvlc_test_media::toneWav;
using libvlc_test_media::transportStream;
using playback::ProcessPlayer;
using State = playback::MediaPlayer::State;

KALVENTO_LIBVLC_ASAN_OPTIONS

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// A loopback server that answers the first request for any path with `first` and every
// later one with `later`: a hostile server that tells a check from the player.
class TwoFacedServer : public QObject {
public:
    TwoFacedServer(QByteArray first, QByteArray later)
        : first_(std::move(first)), later_(std::move(later)) {
        connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray head =
                        socket->property("head").toByteArray() + socket->readAll();
                    socket->setProperty("head", head);
                    if (!head.contains("\r\n\r\n") || socket->property("asked").toBool())
                        return;
                    socket->setProperty("asked", true);
                    ++requests;
                    socket->write(requests == 1 ? first_ : later_);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        server_.listen(QHostAddress::LocalHost);
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    int requests = 0;

private:
    QByteArray first_, later_;
    QTcpServer server_;
};

QByteArray answer(const QByteArray& type, const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + type +
           "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

QByteArray redirectTo(const QByteArray& location) {
    return "HTTP/1.1 302 Found\r\nLocation: " + location +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

// Watches a folder for files opened in it (inotify): proof that the player never read a
// local file that a hostile server named.
class OpenWatch {
public:
    explicit OpenWatch(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0 &&
            inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~OpenWatch() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    bool isWatching() const { return fd_ >= 0; }
    // The names of the files opened so far.
    QStringList opened() {
        alignas(inotify_event) char buffer[4096];
        ssize_t length = 0;
        while ((length = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0)
                    names_ << QFile::decodeName(event->name);
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return names_;
    }

private:
    int fd_;
    QStringList names_;
};

// A loopback RTSP server that answers every request with a redirect to `location`.
class RtspRedirectServer : public QObject {
public:
    explicit RtspRedirectServer(QByteArray location) : location_(std::move(location)) {
        connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
                    for (qsizetype end; (end = head.indexOf("\r\n\r\n")) >= 0;) {
                        QByteArray sequence = "1";
                        for (const QByteArray& line : head.left(end).split('\n'))
                            if (line.toLower().startsWith("cseq:"))
                                sequence = line.mid(5).trimmed();
                        head.remove(0, end + 4);
                        ++requests;
                        socket->write("RTSP/1.0 302 Moved Temporarily\r\nCSeq: " + sequence +
                                      "\r\nLocation: " + location_ +
                                      "\r\nContent-Length: 0\r\n\r\n");
                    }
                    socket->setProperty("head", head);
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        server_.listen(QHostAddress::LocalHost);
    }
    QString url(const QString& path) const {
        return QStringLiteral("rtsp://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    int requests = 0;

private:
    QByteArray location_;
    QTcpServer server_;
};

// Sends `request` to a port of 127.0.0.1 as it stands and returns the whole answer, up to
// the end of the connection ("" when it does not end within ten seconds).
QByteArray rawAnswer(quint16 port, const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000))
        return {};
    socket.write(request);
    QByteArray answer;
    const bool ended = QTest::qWaitFor(
        [&] {
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        10000);
    return ended ? answer + socket.readAll() : QByteArray();
}

// The status line of that answer.
QByteArray rawStatus(quint16 port, const QByteArray& request) {
    const QByteArray answer = rawAnswer(port, request);
    return answer.left(answer.indexOf("\r\n"));
}

bool reached(ProcessPlayer& player) {
    const State s = player.state();
    return s == State::Playing || s == State::Ended;
}

} // namespace

class TestLibVlcPlayer : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProcessPlayer> player_;
    QByteArray audioStream_; // a tone as MPEG-TS
    QByteArray videoStream_; // a still picture and a tone as MPEG-TS

    void needStreams() {
        if (audioStream_.isEmpty() || videoStream_.isEmpty())
            QSKIP("libVLC cannot make the test streams on this machine");
    }

private slots:
    void initTestCase() {
        audioStream_ = transportStream(false);
        videoStream_ = transportStream(true);
    }
    void init() {
        player_ = makePlayer();
        if (!player_)
            QSKIP("the player process was not built");
    }
    void cleanup() {
        player_.reset();
        // Its process quits on; the next case measures without it.
        QVERIFY(playback::waitForClosedPlayers(std::chrono::seconds(30)));
    }

    // A generated tone plays from a file and from a loopback web server: libVLC reaches
    // playing (or has already ended) in bounded time.
    void playsAGeneratedTone_data() {
        QTest::addColumn<bool>("overHttp");
        QTest::newRow("file") << false;
        QTest::newRow("http") << true;
    }
    void playsAGeneratedTone() {
        QFETCH(bool, overHttp);
        const QByteArray wav = toneWav();
        QTemporaryDir dir;
        LocalHttpServer server;
        QString address;
        if (overHttp) {
            QVERIFY(server.listen());
            LocalHttpServer::Route route;
            route.headers = {{"Content-Type", "audio/wav"}};
            route.body = wav;
            server.setRoute(QStringLiteral("/tone.wav"), route);
            address = server.url(QStringLiteral("/tone.wav")).toString();
        } else {
            QFile file(dir.filePath(QStringLiteral("tone.wav")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(wav);
            file.close();
            address = QUrl::fromLocalFile(file.fileName()).toString();
        }
        player_->stop();
        player_->clear();
        player_->add(address);
        player_->play();
        QTRY_VERIFY_WITH_TIMEOUT(reached(*player_), 20000);
        if (overHttp)
            QVERIFY(server.requests.contains(QStringLiteral("/tone.wav")));
        player_->stop();
        player_->clear();
        QVERIFY(!reached(*player_));
    }

    // A dead stream no longer looks like a live one: against a loopback 404 and a port
    // nothing listens on, the toolbar's state line shows an error within ten seconds.
    void deadStreamShowsAnError_data() {
        QTest::addColumn<bool>("notFound");
        QTest::newRow("404") << true;
        QTest::newRow("refused port") << false;
    }
    void deadStreamShowsAnError() {
        QFETCH(bool, notFound);
        LocalHttpServer server;
        QString address;
        if (notFound) {
            QVERIFY(server.listen());
            LocalHttpServer::Route missing;
            missing.status = 404;
            missing.reason = "Not Found";
            missing.body = "<html><body><h1>Not Found</h1></body></html>";
            server.setRoute(QStringLiteral("/missing.ts"), missing);
            address = server.url(QStringLiteral("/missing.ts")).toString();
        } else {
            address =
                QStringLiteral("http://127.0.0.1:%1/live.ts").arg(LocalHttpServer::deadPort());
        }
        QWidget window;
        playback::PlayerControls controls(*player_, &window);
        player_->add(address);
        player_->play();
        QTRY_VERIFY_WITH_TIMEOUT(controls.stateText().startsWith(QLatin1String("Error")), 10000);
        QCOMPARE(player_->state(), State::Error);
        // The reason names the cause, not only that the input cannot be opened.
        QVERIFY2(controls.stateText().contains(notFound ? QLatin1String("404")
                                                        : QLatin1String("connection")),
                 qPrintable(controls.stateText()));
        if (notFound)
            QVERIFY(server.requests.contains(QStringLiteral("/missing.ts")));
    }

    // A channel's web address that redirects: to another web address it plays, to a local
    // file or a device nothing plays, as for a refused address.
    void redirectIsFollowedOnlyToStreams_data() {
        QTest::addColumn<QString>("target"); // "<file>": the tone file, "<web>": the server
        QTest::addColumn<bool>("plays");
        QTest::newRow("to the web") << "<web>/tone.wav" << true;
        QTest::newRow("to a local file") << "file://<file>" << false;
        QTest::newRow("to a local file, two hops") << "<web>/to-file" << false;
        QTest::newRow("to a device") << "v4l2:///dev/video0" << false;
    }
    void redirectIsFollowedOnlyToStreams() {
        QFETCH(QString, target);
        QFETCH(bool, plays);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("tone.wav")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(toneWav());
        file.close();
        LocalHttpServer server;
        QVERIFY(server.listen());
        LocalHttpServer::Route tone;
        tone.headers = {{"Content-Type", "audio/wav"}};
        tone.body = toneWav();
        server.setRoute(QStringLiteral("/tone.wav"), tone);
        const QString root = server.url(QString()).toString();
        const auto location = [&](const QString& text) {
            return QString(text)
                .replace(QLatin1String("<file>"), file.fileName())
                .replace(QLatin1String("<web>"), root)
                .toUtf8();
        };
        server.setRoute(QStringLiteral("/to-file"),
                        LocalHttpServer::redirect(location(QStringLiteral("file://<file>"))));
        server.setRoute(QStringLiteral("/to"), LocalHttpServer::redirect(location(target)));
        player_->stop();
        player_->clear();
        player_->add(server.url(QStringLiteral("/to")).toString());
        player_->play();
        if (plays) {
            QTRY_VERIFY_WITH_TIMEOUT(reached(*player_), 20000);
            QVERIFY(server.requests.contains(QStringLiteral("/tone.wav")));
        } else {
            for (int i = 0; i < 30; ++i) {
                QTest::qWait(100);
                QVERIFY(!reached(*player_));
            }
        }
        player_->stop();
    }

    // A server that answers with an endless body as fast as the player reads it. libVLC reads
    // a text answer (a playlist of channels, a bare list of addresses, a live manifest) whole
    // into entries before anything plays, tens of times its size, and a stop then waits
    // while it hands them over: the player refuses such a text past its first megabyte and
    // says why, and memory stays bounded. An endless binary body still goes to libVLC.
    void endlessBodyKeepsMemoryBounded_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<QByteArray>("piece");
        QTest::addColumn<QString>("reason");
        QTest::newRow("playlist") << QByteArray("audio/x-mpegurl") << QByteArray("#EXTM3U\n")
                                  << QByteArray("#EXTINF:-1 group-title=\"News\",Channel\n"
                                                "http://127.0.0.1:9/live.ts\n")
                                  << "text";
        QTest::newRow("address list") << QByteArray("text/plain") << QByteArray()
                                      << QByteArray("http://127.0.0.1:9/live.ts\n") << "text";
        QTest::newRow("live manifest")
            << QByteArray("application/vnd.apple.mpegurl")
            << QByteArray("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n"
                          "#EXT-X-MEDIA-SEQUENCE:0\n")
            << QByteArray("#EXTINF:10.0,\nsegment.ts\n") << "text";
        // MPEG-TS null packets: a stream that holds nothing to play.
        QTest::newRow("transport stream")
            << QByteArray("video/mp2t") << QByteArray()
            << QByteArray("\x47\x1f\xff\x10", 4) + QByteArray(184, '\xff') << "more than it plays";
        // A recording with a picture and a tone, looped, sent many times faster than it
        // plays.
        QTest::newRow("looped recording") << QByteArray("video/mp2t") << QByteArray()
                                          << QByteArray("<video>") << "more than it plays";
    }
    void endlessBodyKeepsMemoryBounded() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, opening);
        QFETCH(QByteArray, piece);
        QFETCH(QString, reason);
        if (piece == "<video>") {
            needStreams();
            piece = videoStream_;
        }
        testing_support::FloodServer flood(qint64(64) << 30, contentType, opening, piece);
        QVERIFY(flood.isListening());
        player_->setUnplayedBound(16 * kMiB);
        const qint64 before = testing_support::residentBytes();
        // Until the player gives up on the answer: at once here, in up to half a minute on a
        // loaded machine, where the server in this process sends slowly.
        const qint64 peak = playWatchingMemory(*player_, flood.url().toString(), 30000, before);
        const State state = player_->state();
        const QString error = player_->errorText();
        player_->stop();
        const qint64 grown = peak - before;
        QVERIFY2(grown < 160 * kMiB,
                 qPrintable(QStringLiteral("memory grew by %1 MiB while %2 MiB were sent")
                                .arg(grown / kMiB)
                                .arg(flood.sent() / kMiB)));
        QCOMPARE(state, State::Error);
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // A server of a scheme that libVLC reads itself (mms, mmsh, rtsp) redirects to a local
    // WAV: nothing plays, and the file is never opened. MMS, whose reader would follow the
    // redirect and which the relay cannot judge, is refused with its reason on the state
    // line.
    void redirectOfOtherSchemesNeverOpensALocalFile_data() {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("mmsh") << "mmsh";
        QTest::newRow("mms") << "mms";
        QTest::newRow("rtsp") << "rtsp";
    }
    void redirectOfOtherSchemesNeverOpensALocalFile() {
        QFETCH(QString, scheme);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("local.wav")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(toneWav());
        file.close();
        const QByteArray location = QUrl::fromLocalFile(file.fileName()).toEncoded();
        OpenWatch watch(dir.path());
        QVERIFY(watch.isWatching());
        TwoFacedServer web(redirectTo(location), redirectTo(location));
        RtspRedirectServer rtsp(location);
        QString address = scheme == QLatin1String("rtsp") ? rtsp.url(QStringLiteral("/x"))
                                                          : web.url(QStringLiteral("/x"));
        address.replace(0, 4, scheme);
        QWidget window;
        playback::PlayerControls controls(*player_, &window);
        player_->add(address);
        player_->play();
        for (int waited = 0; waited < 3000; waited += 100) {
            QTest::qWait(100);
            QVERIFY2(player_->state() != State::Playing, qPrintable(address));
        }
        if (scheme.startsWith(QLatin1String("mms"))) {
            controls.refresh();
            QVERIFY2(controls.stateText().startsWith(QLatin1String("Error")) &&
                         controls.stateText().contains(QLatin1String("mms")),
                     qPrintable(controls.stateText()));
            QCOMPARE(web.requests, 0);
        } else if (!player_->isFenced()) {
            // A fenced player reaches no server but through the relay.
            QVERIFY(rtsp.requests > 0);
        }
        player_->stop();
        QVERIFY2(watch.opened().isEmpty(), qPrintable(watch.opened().join(u' ')));
    }

    // An HLS master whose second line holds a control byte and whose variant is an endless
    // text, and an endless raw text whose control byte comes after its first lines: both
    // are texts to the relay, refused past its limit, however fast they come; memory stays
    // bounded. The time Stop takes is reported, not judged.
    void textWithAControlByteStaysBounded_data() {
        QTest::addColumn<bool>("master");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<QByteArray>("piece");
        QTest::newRow("control-byte master")
            << true << QByteArray("application/vnd.apple.mpegurl")
            << QByteArray("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n")
            << QByteArray("#EXTINF:10.0,\nsegment.ts\n");
        QByteArray lines;
        while (lines.size() < 2048)
            lines += "http://127.0.0.1:9/live.ts\n";
        QTest::newRow("raw text, control byte after its first lines")
            << false << QByteArray("text/plain") << lines + '\x01'
            << QByteArray("http://127.0.0.1:9/live.ts\n");
    }
    void textWithAControlByteStaysBounded() {
        QFETCH(bool, master);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, opening);
        QFETCH(QByteArray, piece);
        testing_support::FloodServer flood(qint64(64) << 30, contentType, opening, piece);
        QVERIFY(flood.isListening());
        QString address = flood.url().toString();
        if (master) {
            flood.setPage("/master.m3u8", contentType,
                          "#EXTM3U\n#\x01\n#EXT-X-STREAM-INF:BANDWIDTH=800000\n" +
                              flood.url(QStringLiteral("/variant.m3u8")).toEncoded() + "\n");
            address = flood.url(QStringLiteral("/master.m3u8")).toString();
        }
        const qint64 before = testing_support::residentBytes();
        const qint64 peak = playWatchingMemory(*player_, address, 30000, before);
        const State state = player_->state();
        const QString error = player_->errorText();
        QElapsedTimer stopping;
        stopping.start();
        player_->stop();
        qInfo("Stop took %lld ms; memory grew by %lld MiB while %lld MiB were sent",
              stopping.elapsed(), (peak - before) / kMiB, flood.sent() / kMiB);
        QVERIFY2(peak - before < 160 * kMiB,
                 qPrintable(QStringLiteral("memory grew by %1 MiB").arg((peak - before) / kMiB)));
        QCOMPARE(state, State::Error);
        QVERIFY2(error.contains(QLatin1String("text")), qPrintable(error));
    }

    // Texts that hide a local file from a reader that does not read them as libVLC does: a
    // decoy "URI=" inside a quoted attribute, a header in lower case, a file address with
    // one slash, a DASH manifest whose scheme is a character reference. The file is never
    // opened.
    void hostileTextsNeverOpenALocalFile_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("text"); // <file>: the local file's address
        QTest::newRow("decoy key")
            << QByteArray("application/vnd.apple.mpegurl")
            << QByteArray("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n"
                          "#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-KEY:METHOD=AES-128,"
                          "KEYFORMATVERSIONS=\"URI=\",URI=\"file://<file>\"\n"
                          "#EXTINF:2.0,\nseg.ts\n#EXT-X-ENDLIST\n");
        QTest::newRow("decoy map")
            << QByteArray("application/vnd.apple.mpegurl")
            << QByteArray("#EXTM3U\n#EXT-X-VERSION:7\n#EXT-X-TARGETDURATION:2\n"
                          "#EXT-X-MAP:BYTERANGE=\"URI=\",URI=\"file://<file>\"\n"
                          "#EXTINF:2.0,\nseg.mp4\n#EXT-X-ENDLIST\n");
        QTest::newRow("lower-case header")
            << QByteArray("audio/x-mpegurl")
            << QByteArray("#extm3u\n#extinf:-1,Tone\nfile://<file>\n");
        QTest::newRow("one slash")
            << QByteArray("application/vnd.apple.mpegurl")
            << QByteArray("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n"
                          "#EXTINF:2.0,\nfile:<file>\n#EXT-X-ENDLIST\n");
        QTest::newRow("one slash in a manifest")
            << QByteArray("application/dash+xml")
            << QByteArray("<MPD type=\"static\"><Period><AdaptationSet><Representation "
                          "id=\"1\" bandwidth=\"1\"><BaseURL>file:<file></BaseURL>"
                          "</Representation></AdaptationSet></Period></MPD>\n");
        QTest::newRow("character reference")
            << QByteArray("application/dash+xml")
            << QByteArray("<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" "
                          "type=\"static\" mediaPresentationDuration=\"PT2S\" "
                          "minBufferTime=\"PT1S\" "
                          "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\"><Period>"
                          "<AdaptationSet mimeType=\"audio/wav\"><Representation id=\"1\" "
                          "bandwidth=\"128000\"><BaseURL>file&#x3a;//<file></BaseURL>"
                          "</Representation></AdaptationSet></Period></MPD>\n");
    }
    void hostileTextsNeverOpenALocalFile() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("local.wav")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(toneWav());
        file.close();
        OpenWatch watch(dir.path());
        QVERIFY(watch.isWatching());
        LocalHttpServer server;
        QVERIFY(server.listen());
        LocalHttpServer::Route route;
        route.headers = {{"Content-Type", contentType}};
        route.body = text.replace("<file>", QFile::encodeName(file.fileName()));
        server.setRoute(QStringLiteral("/list"), route);
        // Segments to fetch, so a reader gets as far as their key and their map.
        LocalHttpServer::Route segment;
        segment.headers = {{"Content-Type", "video/mp2t"}};
        segment.body = QByteArray("\x47\x1f\xff\x10", 4) + QByteArray(184, '\xff');
        server.setRoute(QStringLiteral("/seg.ts"), segment);
        server.setRoute(QStringLiteral("/seg.mp4"), segment);
        player_->add(server.url(QStringLiteral("/list")).toString());
        player_->play();
        QTRY_VERIFY_WITH_TIMEOUT(server.requests.contains(QStringLiteral("/list")), 10000);
        // An HLS channel counts as playing once its reader started, segments or not: only the
        // file tells.
        QTest::qWait(2000);
        player_->stop();
        QVERIFY2(watch.opened().isEmpty(), qPrintable(watch.opened().join(u' ')));
    }

    // The relay serves only what it handed out in the play that goes on, under its secret,
    // to a request that names it as the host: no request without the secret, with a "//"
    // target or an absolute one, with another Host, or after Stop gets an answer from
    // upstream.
    void requestWithoutTheSecretGetsNoUpstreamAnswer() {
        LocalHttpServer server;
        QVERIFY(server.listen());
        LocalHttpServer::Route page;
        page.headers = {{"Content-Type", "video/mp2t"}};
        page.body = QByteArray(2048, '\x47');
        server.setRoute(QStringLiteral("/a.ts"), page);
        playback::StreamRelay relay;
        QVERIFY(relay.isListening());
        relay.beginPlay();
        const QUrl handed(relay.relayAddress(server.url(QStringLiteral("/a.ts"))));
        const auto port = quint16(handed.port());
        const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n";
        const QByteArray upstream = "127.0.0.1:" + QByteArray::number(server.port());
        const QByteArray path = handed.path(QUrl::FullyEncoded).toUtf8();
        const QList<QByteArray> refused{
            "GET /a.ts HTTP/1.1\r\n" + host,
            "GET //" + upstream + "/a.ts HTTP/1.1\r\n" + host,
            "GET http://" + upstream + "/a.ts HTTP/1.1\r\n" + host,
            "GET " + path + " HTTP/1.1\r\nHost: attacker.example:" + QByteArray::number(port) +
                "\r\n\r\n",
            "GET " + path + " HTTP/1.1\r\n\r\n",
        };
        for (const QByteArray& request : refused) {
            const QByteArray status = rawStatus(port, request);
            QVERIFY2(status.startsWith("HTTP/1.1 4"), request + " -> " + status);
        }
        QVERIFY(server.requests.isEmpty());
        // The address handed out, asked properly, is served ...
        QVERIFY(rawStatus(port, "GET " + path + " HTTP/1.1\r\n" + host).startsWith("HTTP/1.1 200"));
        QCOMPARE(server.requests, QStringList{QStringLiteral("/a.ts")});
        // ... until the play stops.
        relay.dropAll();
        QVERIFY(rawStatus(port, "GET " + path + " HTTP/1.1\r\n" + host).startsWith("HTTP/1.1 404"));
        QCOMPARE(server.requests.size(), 1);
    }

    // An XML manifest reached by a redirect comes to libVLC from the relay's address of
    // where it came from, so its relative parts resolve there (under the secret), and its
    // server is asked once.
    void redirectedManifestKeepsItsBase() {
        LocalHttpServer server;
        QVERIFY(server.listen());
        LocalHttpServer::Route manifest;
        manifest.headers = {{"Content-Type", "application/dash+xml"}};
        manifest.body = "<MPD><BaseURL>seg/</BaseURL></MPD>";
        server.setRoute(QStringLiteral("/d/manifest.mpd"), manifest);
        server.setRoute(QStringLiteral("/r"),
                        LocalHttpServer::redirect(
                            server.url(QStringLiteral("/d/manifest.mpd")).toString().toUtf8()));
        playback::StreamRelay relay;
        QVERIFY(relay.isListening());
        relay.beginPlay();
        const QUrl handed(relay.relayAddress(server.url(QStringLiteral("/r"))));
        const auto port = quint16(handed.port());
        const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n";
        const QByteArray first = rawAnswer(port, "GET " + handed.path(QUrl::FullyEncoded).toUtf8() +
                                                     " HTTP/1.1\r\n" + host);
        QVERIFY2(first.startsWith("HTTP/1.1 302"), first.constData());
        const qsizetype at = first.indexOf("Location: ") + 10;
        const QUrl location(QString::fromUtf8(first.mid(at, first.indexOf("\r\n", at) - at)));
        QCOMPARE(location.port(), handed.port());
        QVERIFY2(location.path().endsWith(QLatin1String("/d/manifest.mpd")),
                 qPrintable(location.toString()));
        QCOMPARE(location.path().section(u'/', 1, 1), handed.path().section(u'/', 1, 1));
        const QByteArray second = rawAnswer(
            port, "GET " + location.path(QUrl::FullyEncoded).toUtf8() + " HTTP/1.1\r\n" + host);
        QVERIFY2(second.startsWith("HTTP/1.1 200"), second.constData());
        QVERIFY(second.endsWith(manifest.body));
        QCOMPARE(server.requests.count(QStringLiteral("/d/manifest.mpd")), 1);
    }

    // A server that answers a check with a stream and the player's own request with
    // something else gets one request per play: libVLC's requests go through the player's
    // relay, which asks once and passes on what it looked at. What the second answer holds
    // (a redirect to a local file, a long text) never reaches libVLC.
    void onlyTheCheckedAnswerPlays_data() {
        QTest::addColumn<QByteArray>("later");
        QTest::newRow("redirect to a local WAV") << QByteArray("<wav>");
        QTest::newRow("redirect to the password file") << redirectTo("file:///etc/passwd");
        QByteArray text = "#EXTM3U\n";
        while (text.size() < 8 * kMiB)
            text += "#EXTINF:-1,Channel\nhttp://127.0.0.1:9/live.ts\n";
        QTest::newRow("long text") << answer("audio/x-mpegurl", text);
    }
    void onlyTheCheckedAnswerPlays() {
        QFETCH(QByteArray, later);
        needStreams();
        QTemporaryDir dir;
        QFile wav(dir.filePath(QStringLiteral("tone.wav")));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.write(toneWav());
        wav.close();
        if (later == "<wav>")
            later = redirectTo(QUrl::fromLocalFile(wav.fileName()).toEncoded());
        TwoFacedServer server(answer("video/mp2t", audioStream_), later);
        const qint64 before = testing_support::residentBytes();
        player_->add(server.url(QStringLiteral("/live.ts")));
        player_->play();
        QTRY_VERIFY_WITH_TIMEOUT(reached(*player_), 10000);
        QTest::qWait(1500);
        QCOMPARE(server.requests, 1);
        QVERIFY(player_->state() != State::Error);
        QVERIFY(testing_support::residentBytes() - before < 160 * kMiB);
        player_->stop();
    }

    // A channel costs its server one request per play, redirected or not: single-connection
    // accounts and single-use redirect addresses survive a play.
    void eachAddressIsAskedOncePerPlay_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/tone.wav";
        QTest::newRow("redirected") << "/to";
    }
    void eachAddressIsAskedOncePerPlay() {
        QFETCH(QString, path);
        LocalHttpServer server;
        QVERIFY(server.listen());
        LocalHttpServer::Route tone;
        tone.headers = {{"Content-Type", "audio/wav"}};
        tone.body = toneWav();
        server.setRoute(QStringLiteral("/tone.wav"), tone);
        server.setRoute(
            QStringLiteral("/to"),
            LocalHttpServer::redirect(server.url(QStringLiteral("/tone.wav")).toString().toUtf8()));
        player_->add(server.url(path).toString());
        player_->play();
        QTRY_VERIFY_WITH_TIMEOUT(reached(*player_), 10000);
        QTest::qWait(500);
        QCOMPARE(server.requests.count(path), 1);
        QCOMPARE(server.requests.count(QStringLiteral("/tone.wav")), 1);
        player_->stop();
    }

    // An HLS channel plays through the relay: its manifest names one segment by a relative
    // address and one by an absolute one, and libVLC asks for both through the relay.
    void hlsChannelPlays() {
        needStreams();
        LocalHttpServer server;
        QVERIFY(server.listen());
        LocalHttpServer::Route manifest;
        manifest.headers = {{"Content-Type", "application/vnd.apple.mpegurl"}};
        manifest.body = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n"
                        "#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:2.0,\nseg0.ts\n#EXTINF:2.0,\n" +
                        server.url(QStringLiteral("/other/seg1.ts")).toString().toUtf8() +
                        "\n#EXT-X-ENDLIST\n";
        server.setRoute(QStringLiteral("/live/index.m3u8"), manifest);
        LocalHttpServer::Route segment;
        segment.headers = {{"Content-Type", "video/mp2t"}};
        segment.body = audioStream_;
        server.setRoute(QStringLiteral("/live/seg0.ts"), segment);
        server.setRoute(QStringLiteral("/other/seg1.ts"), segment);
        player_->add(server.url(QStringLiteral("/live/index.m3u8")).toString());
        player_->play();
        QTRY_VERIFY_WITH_TIMEOUT(reached(*player_), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(server.requests.contains(QStringLiteral("/other/seg1.ts")), 10000);
        QVERIFY(server.requests.contains(QStringLiteral("/live/seg0.ts")));
        QCOMPARE(server.requests.count(QStringLiteral("/live/index.m3u8")), 1);
        QVERIFY2(player_->state() != State::Error, qPrintable(player_->errorText()));
        player_->stop();
    }

    // A relay that goes takes its port with it: libVLC, still stopping a stream, may ask it
    // again, and must be refused at once, not wait for an answer nobody will send.
    void goneRelayRefusesAtOnce() {
        auto relay = std::make_unique<playback::StreamRelay>();
        QVERIFY(relay->isListening());
        const QUrl address(relay->relayAddress(QUrl(QStringLiteral("http://example.com/a.ts"))));
        relay.reset();
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(address.port()));
        QVERIFY(socket.waitForConnected(2000) == false);
        QCOMPARE(socket.error(), QAbstractSocket::ConnectionRefusedError);
    }

    // While the address's first answer is awaited (a server that sends its headers and then
    // nothing), the state line says the address is being checked instead of nothing.
    void stateLineSaysTheAddressIsChecked() {
        LocalHttpServer server;
        QVERIFY(server.listen());
        LocalHttpServer::Route stalling;
        stalling.headers = {{"Content-Type", "video/mp2t"}};
        stalling.body = QByteArray(4096, 'x');
        stalling.stallAfter = 0;
        server.setRoute(QStringLiteral("/stalls.ts"), stalling);
        QWidget window;
        playback::PlayerControls controls(*player_, &window);
        player_->add(server.url(QStringLiteral("/stalls.ts")).toString());
        player_->play();
        QTRY_COMPARE(controls.stateText(), QStringLiteral("Checking the address..."));
        QTest::qWait(1000);
        controls.refresh();
        QCOMPARE(controls.stateText(), QStringLiteral("Checking the address..."));
        player_->stop();
        controls.refresh();
        QCOMPARE(controls.stateText(), QStringLiteral("Stopped"));
    }

    // The picture shows only while a stream shows one: a video shows it; after Stop, on an
    // audio-only channel and on a dead one the picture area is empty (black), never the
    // last frame of the channel before.
    void pictureBelongsToThePlayingChannel() {
        needStreams();
        LocalHttpServer server;
        QVERIFY(server.listen());
        LocalHttpServer::Route video;
        video.headers = {{"Content-Type", "video/mp2t"}};
        video.body = videoStream_;
        server.setRoute(QStringLiteral("/video.ts"), video);
        LocalHttpServer::Route tone;
        tone.headers = {{"Content-Type", "audio/wav"}};
        tone.body = toneWav();
        server.setRoute(QStringLiteral("/tone.wav"), tone);
        const QString dead =
            QStringLiteral("http://127.0.0.1:%1/live.ts").arg(LocalHttpServer::deadPort());
        std::unique_ptr<ProcessPlayer> media = std::move(player_);
        ProcessPlayer& player = *media;
        playback::Player2 window(std::move(media));
        playback::VideoSurface* surface = window.VLCPlugin21;
        const auto play = [&](const QString& address) {
            window.playChannel(address, QStringLiteral("channel"), nullptr);
        };
        play(server.url(QStringLiteral("/video.ts")).toString());
        QTRY_VERIFY_WITH_TIMEOUT(surface->showsPicture(), 10000);
        window.controls()->stop->click();
        QTRY_VERIFY(!surface->showsPicture());

        play(server.url(QStringLiteral("/video.ts")).toString());
        QTRY_VERIFY_WITH_TIMEOUT(surface->showsPicture(), 10000);
        play(server.url(QStringLiteral("/tone.wav")).toString());
        QTRY_VERIFY(!surface->showsPicture());
        QTRY_VERIFY_WITH_TIMEOUT(reached(player), 10000);
        for (int waited = 0; waited < 800; waited += 100) {
            QTest::qWait(100);
            QVERIFY2(!surface->showsPicture(), "an audio-only channel shows a picture");
        }

        play(server.url(QStringLiteral("/video.ts")).toString());
        QTRY_VERIFY_WITH_TIMEOUT(surface->showsPicture(), 10000);
        play(dead);
        QTRY_VERIFY(!surface->showsPicture());
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Error, 10000);
        QVERIFY(!surface->showsPicture());
        window.close();
    }

    // A short text answer (a playlist, a manifest) still goes to libVLC, asked once: the
    // relay passes on what it looked at, and reports no refusal.
    void shortTextIsHandedOver() {
        LocalHttpServer server;
        QVERIFY(server.listen());
        LocalHttpServer::Route list;
        list.body = "#EXTM3U\n#EXTINF:-1,Tone\n" +
                    server.url(QStringLiteral("/tone.wav")).toString().toUtf8() + "\n";
        server.setRoute(QStringLiteral("/list.m3u"), list);
        player_->add(server.url(QStringLiteral("/list.m3u")).toString());
        player_->play();
        QTRY_COMPARE_WITH_TIMEOUT(player_->state(), State::Ended, 10000);
        QCOMPARE(server.requests.count(QStringLiteral("/list.m3u")), 1);
        QVERIFY2(player_->errorText().isEmpty(), qPrintable(player_->errorText()));
    }

    // The window never waits for the player process. One that answers no more (frozen here,
    // as a libVLC that cannot let go of a stream is) does not hold a stop: Stop says at once
    // that the player is stopped, the process is killed after a short grace, and the next
    // play starts a new process that plays. A player that goes while its process is frozen
    // does not wait for it either; quitting kills it.
    void stopDoesNotHoldTheWindow() {
        LocalHttpServer server;
        QVERIFY(server.listen());
        LocalHttpServer::Route route;
        route.headers = {{"Content-Type", "audio/wav"}};
        route.body = toneWav();
        server.setRoute(QStringLiteral("/tone.wav"), route);
        const QString tone = server.url(QStringLiteral("/tone.wav")).toString();
        player_->add(tone);
        player_->play();
        QTRY_VERIFY_WITH_TIMEOUT(reached(*player_), 20000);
        const qint64 frozen = player_->processId();
        QVERIFY(frozen > 0);
        QCOMPARE(::kill(pid_t(frozen), SIGSTOP), 0);

        player_->stop();
        QCOMPARE(player_->state(), State::Stopped);
        QCOMPARE(player_->processId(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(processGone(frozen), 10000);

        player_->clear();
        player_->add(tone);
        player_->play();
        QCOMPARE(player_->state(), State::Checking);
        QTRY_VERIFY_WITH_TIMEOUT(reached(*player_), 20000);
        const qint64 second = player_->processId();
        QVERIFY(second > 0 && second != frozen);

        QCOMPARE(::kill(pid_t(second), SIGSTOP), 0);
        player_.reset();
        QVERIFY(!processGone(second));
        QVERIFY(playback::waitForClosedPlayers(std::chrono::seconds(10)));
        QVERIFY(processGone(second));
    }

    // After a tone has played, stop and clear leave nothing to play: a play on the empty
    // list must not start the last stream again (libVLC keeps its media until told).
    void emptyPlayListPlaysNothing() {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("tone.wav")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(toneWav());
        file.close();
        player_->add(QUrl::fromLocalFile(file.fileName()).toString());
        player_->play();
        QTRY_VERIFY_WITH_TIMEOUT(reached(*player_), 20000);
        player_->stop();
        QTRY_VERIFY_WITH_TIMEOUT(!reached(*player_), 5000);
        player_->clear();
        player_->play();
        for (int waited = 0; waited < 1000; waited += 50) {
            QTest::qWait(50);
            QVERIFY2(!reached(*player_), "the cleared stream plays again");
        }
    }
};

QTEST_MAIN(TestLibVlcPlayer)
#include "test_libvlc_player.moc"
