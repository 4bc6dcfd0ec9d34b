// The player process as the editor sees it: what it says is read strictly, it gets an
// environment the editor chose, and whatever a hostile server makes libVLC do in it (crash,
// grow without end, start a program) ends only the play: the editor runs on, in the Error
// state, its memory where it was, and the next Play plays. The hostile servers listen on two
// loopback ports: the channel's server A and another server B.
#include "../network/local_http_server.h"
#include "libvlc_test_media.h"

#include "playback/player_connection.h"
#include "playback/player_controls.h"
#include "playback/player_report.h"
#include "playback/process_player.h"
#include "player_fence/box.h"
#include "player_fence/memory_group.h"
#include "support/flood_server.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

using libvlc_test_media::makePlayer;
using libvlc_test_media::processGone;
using libvlc_test_media::toneWav;
using playback::PlayerReport;
using playback::ProcessPlayer;
using State = playback::MediaPlayer::State;

KALVENTO_LIBVLC_ASAN_OPTIONS

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// A stand-in for the player process: a shell script that says `lines` (printf's format) and
// then waits, whatever it is told.
QString fakePlayer(const QTemporaryDir& dir, const QByteArray& lines) {
    const QString path = dir.filePath(QStringLiteral("fake-player"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\nprintf '" + lines + "'\nexec /bin/sleep 60\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A program that leaves a marker file in its folder if anything runs it.
void plantProgram(const QTemporaryDir& dir, const QString& name) {
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho \"$0\" >> '" + QFile::encodeName(dir.filePath("ran")) + "'\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool reached(const ProcessPlayer& player) {
    return player.state() == State::Playing || player.state() == State::Ended;
}

LocalHttpServer::Route page(const QByteArray& type, const QByteArray& body) {
    LocalHttpServer::Route route;
    route.headers = {{"Content-Type", type}};
    route.body = body;
    return route;
}

// `bytes` compressed as gzip writes them.
QByteArray gzip(const QByteArray& bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, 6, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// A SHOUTcast v1 radio on 127.0.0.1: "ICY 200 OK", its icy- lines, then MPEG audio, looped
// and sent at twice its rate for as long as the listener stays.
class IcyServer : public QObject {
public:
    explicit IcyServer(QByteArray audio) : audio_(std::move(audio)) {
        connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (socket->property("answered").toBool())
                        return;
                    socket->setProperty("answered", true);
                    ++requests;
                    socket->write("ICY 200 OK\r\nicy-notice1: <BR>This stream requires "
                                  "Winamp<BR>\r\nicy-name: Tone radio\r\nicy-genre: Test\r\n"
                                  "icy-pub: 0\r\nicy-br: 64\r\ncontent-type:audio/mpeg\r\n\r\n");
                    auto* sent = new qsizetype(0);
                    auto* timer = new QTimer(socket);
                    connect(socket, &QObject::destroyed, socket, [sent] { delete sent; });
                    const auto more = [this, socket, sent](qsizetype bytes) {
                        for (qsizetype done = 0; done < bytes;) {
                            const qsizetype at = *sent % audio_.size();
                            const qsizetype piece = std::min(bytes - done, audio_.size() - at);
                            socket->write(audio_.mid(at, piece));
                            *sent += piece;
                            done += piece;
                        }
                    };
                    more(16 * 1024); // two seconds at once, as radio servers send a burst
                    connect(timer, &QTimer::timeout, socket, [more] { more(1600); });
                    timer->start(100);
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        server_.listen(QHostAddress::LocalHost);
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/;stream.nsv").arg(server_.serverPort()));
    }
    int requests = 0;

private:
    QByteArray audio_;
    QTcpServer server_;
};

} // namespace

class TestPlayerProcess : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProcessPlayer> player_;
    LocalHttpServer serverA_;

    QString addressA(const QString& path) const { return serverA_.url(path).toString(); }
    void play(const QString& address) {
        player_->stop();
        player_->clear();
        player_->add(address);
        player_->play();
    }

private slots:
    void initTestCase() {
        QVERIFY(serverA_.listen());
        serverA_.setRoute(QStringLiteral("/tone.wav"), page("audio/wav", toneWav()));
    }
    void init() {
        player_ = makePlayer();
        if (!player_)
            QSKIP("the player process was not built");
    }
    void cleanup() {
        player_.reset();
        QVERIFY(playback::waitForClosedPlayers(std::chrono::seconds(30)));
    }

    // Only the protocol's own lines are reports: a word, a state, a flag or a count it does
    // not know, a control byte, or a line or a text past its length is none.
    void reportsAreReadStrictly_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        QTest::newRow("fence whole") << QByteArray("fence 1 1 1 ") << true;
        QTest::newRow("fence refused") << QByteArray("fence 0 1 1 no user namespace") << true;
        QTest::newRow("ready") << QByteArray("ready") << true;
        QTest::newRow("failed") << QByteArray("failed libVLC cannot start") << true;
        QTest::newRow("state") << QByteArray("state buffering") << true;
        QTest::newRow("picture") << QByteArray("picture 1") << true;
        QTest::newRow("counts") << QByteArray("counts 1048576 25") << true;
        QTest::newRow("log, non-ASCII") << QByteArray("log HTTP 404 – İstanbul") << true;
        QTest::newRow("log at its longest") << "log " + QByteArray(400, 'x') << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("unknown word") << QByteArray("exec /bin/sh") << false;
        QTest::newRow("ready with more") << QByteArray("ready now") << false;
        QTest::newRow("state in capitals") << QByteArray("state Playing") << false;
        QTest::newRow("state the editor keeps") << QByteArray("state checking") << false;
        QTest::newRow("picture 2") << QByteArray("picture 2") << false;
        QTest::newRow("negative count") << QByteArray("counts -1 2") << false;
        QTest::newRow("one count") << QByteArray("counts 1") << false;
        QTest::newRow("three counts") << QByteArray("counts 1 2 3") << false;
        QTest::newRow("count past 18 digits") << "counts " + QByteArray(19, '9') + " 1" << false;
        QTest::newRow("fence without flags") << QByteArray("fence 1 1") << false;
        QTest::newRow("fence flag x") << QByteArray("fence 1 x 1 why") << false;
        QTest::newRow("log without text") << QByteArray("log") << false;
        QTest::newRow("log with a control byte") << QByteArray("log a\x1b[2Jb") << false;
        QTest::newRow("log with CR") << QByteArray("log a\rb") << false;
        QTest::newRow("log past its length") << "log " + QByteArray(401, 'x') << false;
        QTest::newRow("line past its length") << "fence 1 1 1 " + QByteArray(1100, 'x') << false;
    }
    void reportsAreReadStrictly() {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        QCOMPARE(PlayerReport::parse(line).has_value(), valid);
    }

    // The process gets the display, the runtime folder, the locale and the home folder; no
    // proxy settings, no preloaded library, and an empty PATH: libVLC starts its proxy
    // lookup and its decompressors by name.
    void environmentIsChosen() {
        QProcessEnvironment editor;
        editor.insert(QStringLiteral("PATH"), QStringLiteral("/home/u/bin:/usr/bin"));
        editor.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
        editor.insert(QStringLiteral("XAUTHORITY"), QStringLiteral("/home/u/.Xauthority"));
        editor.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/1000"));
        editor.insert(QStringLiteral("HOME"), QStringLiteral("/home/u"));
        editor.insert(QStringLiteral("LANG"), QStringLiteral("tr_TR.UTF-8"));
        editor.insert(QStringLiteral("LC_ALL"), QStringLiteral("tr_TR.UTF-8"));
        editor.insert(QStringLiteral("http_proxy"), QStringLiteral("http://proxy:3128"));
        editor.insert(QStringLiteral("HTTPS_PROXY"), QStringLiteral("http://proxy:3128"));
        editor.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral("/tmp/evil.so"));
        editor.insert(QStringLiteral("VLC_PLUGIN_PATH"), QStringLiteral("/tmp/plugins"));
        const QProcessEnvironment chosen = playback::PlayerConnection::environment(editor);
        QStringList names = chosen.keys();
        names.sort();
        QCOMPARE(names, QStringList({"DISPLAY", "HOME", "LANG", "LC_ALL", "PATH", "XAUTHORITY",
                                     "XDG_RUNTIME_DIR"}));
        QCOMPARE(chosen.value(QStringLiteral("PATH"), QStringLiteral("unset")), QString());
        QCOMPARE(chosen.value(QStringLiteral("LANG")), QStringLiteral("tr_TR.UTF-8"));
    }

    // The process's standard error is a pipe this side drains and bounds, never the editor's:
    // a process that floods it goes on being heard, and keeps only its last bytes. It starts
    // in a session of its own (no terminal of the editor's to push input into) and holds
    // none of the editor's descriptors.
    void processIsCutOffFromTheEditor() {
        const int planted = ::fcntl(STDIN_FILENO, F_DUPFD, 300); // no close-on-exec
        QVERIFY(planted >= 300);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fake-player"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n"
                   "fds=$(/bin/ls /proc/$$/fd | /usr/bin/tr '\\n' ' ')\n"
                   "session=$(/usr/bin/cut -d' ' -f6 /proc/$$/stat)\n"
                   "/usr/bin/head -c 8388608 /dev/zero | /usr/bin/tr '\\0' x >&2\n"
                   "echo last words >&2\n"
                   "printf 'fence 1 1 1 \\nready\\nlog %s\\nlog %s %s %s\\nstate playing\\n' "
                   "\"$fds\" \"$(/bin/readlink /proc/$$/fd/2)\" \"$session\" \"$$\"\n"
                   "exec /bin/sleep 60\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        playback::PlayerConnection::Launch launch;
        launch.program = path;
        launch.openNetwork = true;
        playback::PlayerConnection connection(launch);
        QStringList logs;
        bool playing = false;
        connection.onReport = [&](const PlayerReport& report) {
            if (report.kind == PlayerReport::Kind::Log)
                logs << report.text;
            playing = playing || report.kind == PlayerReport::Kind::State;
        };
        QTRY_VERIFY_WITH_TIMEOUT(playing, 30000);
        ::close(planted);
        QCOMPARE(logs.size(), 2);
        QVERIFY2(!logs.at(0).split(QLatin1Char(' ')).contains(QString::number(planted)),
                 qPrintable(logs.at(0)));
        const QStringList facts = logs.at(1).split(QLatin1Char(' '));
        QCOMPARE(facts.size(), 3);
        QVERIFY2(facts.at(0).startsWith(QLatin1String("pipe:")), qPrintable(logs.at(1)));
        // The session's leader: the process itself, or in the box the box's first process.
        QVERIFY2(facts.at(1) == facts.at(2) || facts.at(1) == QLatin1String("1"),
                 qPrintable(logs.at(1)));
        QTRY_VERIFY(connection.errorTail().endsWith("xxlast words\n"));
        QCOMPARE(connection.errorTail().size(), playback::PlayerConnection::kKeptErrorBytes);
    }

    // A process that breaks the protocol is killed, and the play ends in the Error state as
    // for a process that stopped: a word it does not know, a line that never ends, a
    // control byte in a text.
    void brokenProtocolEndsTheProcess_data() {
        QTest::addColumn<QByteArray>("lines");
        QTest::newRow("unknown word") << QByteArray("fence 1 1 1 \\nready\\nrun /bin/sh\\n");
        QTest::newRow("endless line")
            << QByteArray("fence 1 1 1 \\nready\\nlog ") + QByteArray(4096, 'x');
        QTest::newRow("control byte") << QByteArray("fence 1 1 1 \\nready\\nlog a\\033b\\n");
    }
    void brokenProtocolEndsTheProcess() {
        QFETCH(QByteArray, lines);
        QTemporaryDir dir;
        ProcessPlayer player(fakePlayer(dir, lines));
        player.add(QStringLiteral("rtsp://127.0.0.1:9/x"));
        player.play();
        const qint64 pid = player.processId();
        QVERIFY(pid > 0);
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Error, 10000);
        QCOMPARE(player.errorText(), QStringLiteral("the player stopped"));
        QVERIFY(!player.showsPicture());
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), 10000);
    }

    // The state line's note says in plain words what the play lacks: the parts of the box the
    // kernel did not give, and the machine's network that a channel the relay does not carry
    // keeps. A fenced relayed or local play is "Playing" alone; a box that could not be made
    // whole plays nothing and says why.
    void stateLineSaysWhatTheBoxLacks_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QStringList>("lacks"); // what the player says it lacks
        QTest::addColumn<bool>("networkKept");
        QTest::addColumn<QString>("failure"); // the state line of a play that cannot play
        const QString local = QStringLiteral("file:///dev/null");
        const QString rtsp = QStringLiteral("rtsp://127.0.0.1:9/x");
        QTest::newRow("whole") << local << QByteArray("fence 1 1 1 \\nready\\nstate playing")
                               << QStringList() << false << QString();
        QTest::newRow("no network namespace")
            << local << QByteArray("fence 0 1 1 user namespaces are refused\\nstate playing")
            << QStringList{"its own network"} << false << QString();
        QTest::newRow("no Landlock")
            << local << QByteArray("fence 1 0 0 no Landlock\\nstate playing")
            << QStringList{"the file rules", "the ban on starting programs"} << false << QString();
        QTest::newRow("rtsp, whole")
            << rtsp << QByteArray("fence 0 1 1 there is no door\\nstate playing") << QStringList()
            << true << QString();
        QTest::newRow("rtsp, no Landlock")
            << rtsp << QByteArray("fence 0 0 1 no Landlock\\nstate playing")
            << QStringList{"the file rules"} << true << QString();
        QTest::newRow("box not made whole")
            << local
            << QByteArray("fence 0 1 1 \\nfailed cannot play: the player\\047s own network cannot "
                          "be made: the fence\\047s loopback cannot be brought up")
            << QStringList() << false
            << "Error: cannot play: the player's own network cannot be made: the fence's "
               "loopback cannot be brought up";
    }
    void stateLineSaysWhatTheBoxLacks() {
        QFETCH(QString, address);
        QFETCH(QByteArray, lines);
        QFETCH(QStringList, lacks);
        QFETCH(bool, networkKept);
        QFETCH(QString, failure);
        // What this machine does not give comes first.
        QStringList missing;
        if (!player_fence::boxRefusal().empty())
            missing << QStringLiteral("the bubblewrap box");
        if (!player_fence::MemoryGroup::make(kMiB))
            missing << QStringLiteral("one memory bound for all its processes");
        missing << lacks;
        QStringList notes;
        if (!missing.isEmpty())
            notes << "the system gives the player only part of its box; it lacks " +
                         missing.join(QStringLiteral(", "));
        if (networkKept)
            notes << QStringLiteral("this kind of channel keeps the machine's network");
        const QString shown = !failure.isEmpty() ? failure
                              : notes.isEmpty()
                                  ? QStringLiteral("Playing")
                                  : "Playing (" + notes.join(QStringLiteral("; ")) + ")";
        QTemporaryDir dir;
        ProcessPlayer player(fakePlayer(dir, lines + "\\n"));
        QWidget window;
        playback::PlayerControls controls(player, &window);
        player.add(address);
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(controls.stateText(), shown, 10000);
        const qint64 pid = player.processId();
        player.stop();
        controls.refresh();
        QCOMPARE(controls.stateText(), QStringLiteral("Stopped"));
        // Killed a short grace after Stop (it does not listen), not at the test's end.
        if (pid > 0)
            QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), 10000);
    }

    // The play's memory is bounded as a whole: what a process the player started holds counts
    // (here a grandchild that keeps 200 MiB), and past the bound the play ends saying why.
    // Stopped, no process of the play is left.
    void memoryOfTheWholePlayIsBounded() {
        // A size of this run's own, by which its grandchild is known among the machine's.
        const QByteArray size = QByteArray::number(200 * kMiB + ::getpid() % 4096);
        QTemporaryDir dir;
        ProcessPlayer player(
            fakePlayer(dir, "fence 1 1 1 \\nready\\nstate playing\\n'; { /usr/bin/head -c " + size +
                                " /dev/zero; /bin/sleep 60; } | /usr/bin/tail -c " + size +
                                " > /dev/null & printf '"));
        player.setMemoryBound(64 * kMiB);
        player.add(QStringLiteral("file:///dev/null"));
        player.play();
        const qint64 pid = player.processId();
        QVERIFY(pid > 0);
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Error, 20000);
        QVERIFY2(player.errorText().startsWith(QLatin1String("the stream takes ever more memory")),
                 qPrintable(player.errorText()));
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), 10000);
        const auto grandchildLeft = [&size] {
            for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
                QFile command(QStringLiteral("/proc/%1/cmdline").arg(entry));
                if (command.open(QIODevice::ReadOnly) &&
                    command.readAll().contains("tail\0-c\0" + size))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!grandchildLeft(), 10000);
    }

    // A player process that dies (a crash, or killed from outside) is the Error state, "the
    // player stopped", with the picture cleared; the next Play starts a new process that
    // plays.
    void deadProcessIsAnErrorAndTheNextPlayPlays_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("kill -9") << int(SIGKILL);
        QTest::newRow("segmentation fault") << int(SIGSEGV);
        QTest::newRow("abort") << int(SIGABRT);
    }
    void deadProcessIsAnErrorAndTheNextPlayPlays() {
        QFETCH(int, signal);
        QWidget window;
        playback::PlayerControls controls(*player_, &window);
        play(addressA(QStringLiteral("/tone.wav")));
        QTRY_VERIFY_WITH_TIMEOUT(reached(*player_), 20000);
        const qint64 pid = player_->processId();
        QCOMPARE(::kill(pid_t(pid), signal), 0);
        QTRY_COMPARE_WITH_TIMEOUT(controls.stateText(), QStringLiteral("Error: the player stopped"),
                                  10000);
        QVERIFY(!player_->showsPicture());
        QVERIFY(processGone(pid));
        play(addressA(QStringLiteral("/tone.wav")));
        QTRY_VERIFY_WITH_TIMEOUT(reached(*player_), 20000);
        QVERIFY(player_->processId() != pid);
    }

    // Channels that libVLC alone plays play here too, made by libVLC from a tone: a
    // SHOUTcast v1 radio ("ICY 200 OK"), an HLS address that redirects to a transport stream
    // and an M3U one that redirects to MP3 (libVLC reads each target by its own name), an
    // HLS playlist sent gzip-encoded by a server that ignores the relay's wish. Each plays
    // (seconds of sound) and is still playing a moment later, not "Ended".
    void channelsThatLibVlcPlaysPlay_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("SHOUTcast v1 radio") << "icy";
        QTest::newRow("/live.m3u8 redirects to /stream.ts") << "m3u8 to ts";
        QTest::newRow("/radio.m3u redirects to /stream.mp3") << "m3u to mp3";
        QTest::newRow("HLS playlist sent with Content-Encoding: gzip") << "gzip";
        QTest::newRow("ffmpeg's DASH, its start tag over several lines") << "dash";
        QTest::newRow("HLS with WebVTT subtitles") << "subtitles";
    }
    void channelsThatLibVlcPlaysPlay() {
        QFETCH(QString, kind);
        // Some twenty seconds of the tone, as a radio keeps sending.
        const QByteArray mp3 =
            testing_support::mpegAudio(QStringLiteral(KALVENTO_MAKE_TEST_STREAM), toneWav(), 30000)
                .repeated(10);
        const QByteArray ts = libvlc_test_media::transportStream(false).repeated(10);
        if (mp3.isEmpty() || ts.size() < 10 * 188)
            QSKIP("libVLC cannot make the test streams here");
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setRoute(QStringLiteral("/stream.ts"), page("video/mp2t", ts));
        server.setRoute(QStringLiteral("/stream.mp3"), page("audio/mpeg", mp3));
        IcyServer radio(mp3);
        QString address;
        if (kind == "icy") {
            address = radio.url().toString();
        } else if (kind == "m3u8 to ts") {
            server.setRoute(QStringLiteral("/live.m3u8"), LocalHttpServer::redirect("/stream.ts"));
            address = server.url(QStringLiteral("/live.m3u8")).toString();
        } else if (kind == "m3u to mp3") {
            server.setRoute(QStringLiteral("/radio.m3u"), LocalHttpServer::redirect("/stream.mp3"));
            address = server.url(QStringLiteral("/radio.m3u")).toString();
        } else if (kind == "dash") {
            // Made by "ffmpeg -f dash" from a test picture: 8 s of 96x64 video in four segments.
            const QDir dash(qEnvironmentVariable("KALVENTO_TEST_DATA") +
                            QStringLiteral("/data/dash"));
            const QStringList files = dash.entryList(QDir::Files);
            if (!files.contains(QStringLiteral("manifest.mpd")))
                QSKIP("KALVENTO_TEST_DATA names no test folder (run through ctest)");
            for (const QString& name : files) {
                QFile file(dash.filePath(name));
                QVERIFY(file.open(QIODevice::ReadOnly));
                server.setRoute(QLatin1Char('/') + name,
                                page(name.endsWith(QLatin1String(".mpd")) ? "application/dash+xml"
                                                                          : "video/mp4",
                                     file.readAll()));
            }
            address = server.url(QStringLiteral("/manifest.mpd")).toString();
        } else if (kind == "subtitles") {
            const QByteArray hls = "application/vnd.apple.mpegurl";
            server.setRoute(QStringLiteral("/master.m3u8"),
                            page(hls, "#EXTM3U\n#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\","
                                      "NAME=\"English\",DEFAULT=YES,AUTOSELECT=YES,LANGUAGE=\"en\","
                                      "URI=\"subs.m3u8\"\n"
                                      "#EXT-X-STREAM-INF:BANDWIDTH=200000,SUBTITLES=\"subs\"\n"
                                      "video.m3u8\n"));
            const QByteArray media = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:20\n"
                                     "#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:20.0,\n";
            server.setRoute(QStringLiteral("/video.m3u8"),
                            page(hls, media + "stream.ts\n#EXT-X-ENDLIST\n"));
            server.setRoute(QStringLiteral("/subs.m3u8"),
                            page(hls, media + "subs.vtt\n#EXT-X-ENDLIST\n"));
            server.setRoute(QStringLiteral("/subs.vtt"),
                            page("text/vtt", "WEBVTT\n\n00:00:00.000 --> 00:00:20.000\nHello\n"));
            address = server.url(QStringLiteral("/master.m3u8")).toString();
        } else {
            LocalHttpServer::Route playlist =
                page("application/vnd.apple.mpegurl",
                     gzip("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:20\n"
                          "#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:20.0,\nstream.ts\n#EXT-X-ENDLIST\n"));
            playlist.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
            server.setRoute(QStringLiteral("/index.m3u8"), playlist);
            address = server.url(QStringLiteral("/index.m3u8")).toString();
        }
        play(address);
        QTRY_VERIFY2_WITH_TIMEOUT(player_->state() == State::Playing,
                                  qPrintable(QStringLiteral("state %1: %2")
                                                 .arg(int(player_->state()))
                                                 .arg(player_->errorText())),
                                  20000);
        QTest::qWait(1500);
        QVERIFY2(player_->state() == State::Playing, qPrintable(QStringLiteral("state %1: %2")
                                                                    .arg(int(player_->state()))
                                                                    .arg(player_->errorText())));
        if (kind == "icy")
            QVERIFY2(radio.requests <= 2, qPrintable(QString::number(radio.requests)));
        player_->stop();
    }

    // A player process that asks the relay for more than it reads (here: the test, with the
    // address and secret the process got) is ended by the watchdog, whatever it says of its
    // playing, and the editor's memory stays where it was.
    void processHoldingRequestsIsStopped() {
        QTemporaryDir dir;
        // It says it plays, whatever it is told.
        ProcessPlayer player(
            fakePlayer(dir, "fence 1 1 1 \\nready\\nstate playing\\ncounts 1 1\\n"));
        QByteArray list = "#EXTM3U\n";
        while (list.size() < 512 * 1024)
            list += "#EXTINF:-1,Channel\nhttp://127.0.0.1:9/live/channel.ts\n";
        serverA_.setRoute(QStringLiteral("/list.m3u"), page("audio/x-mpegurl", list));
        player.add(addressA(QStringLiteral("/list.m3u")));
        player.play();
        const QUrl relayed(player.handedAddress());
        QCOMPARE(relayed.host(), QStringLiteral("127.0.0.1"));
        const QByteArray request =
            "GET " + relayed.path(QUrl::FullyEncoded).toUtf8() +
            " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(relayed.port()) + "\r\n\r\n";
        const qint64 before = testing_support::residentBytes();
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < 64; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->setReadBufferSize(1);
            socket->connectToHost(QHostAddress::LocalHost, quint16(relayed.port()));
            QVERIFY(socket->waitForConnected(5000));
            socket->write(request);
            held.push_back(std::move(socket));
        }
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Error, 20000);
        QVERIFY2(player.errorText().contains(QLatin1String("requests open")),
                 qPrintable(player.errorText()));
        QVERIFY(testing_support::residentBytes() - before < 100 * kMiB);
    }

    // The 185-byte DASH manifest that crashed libVLC's adaptive module in the editor: the
    // editor runs on, the play ends in the Error state, and the next Play plays.
    void crashingManifestEndsOnlyThePlay() {
        serverA_.setRoute(QStringLiteral("/crash.mpd"),
                          page("application/dash+xml",
                               "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\">"
                               "<Period><AdaptationSet><Representation id=\"1\" bandwidth=\"1\">"
                               "<BaseURL>x</BaseURL></Representation></AdaptationSet></Period>"
                               "</MPD>"));
        const qint64 before = testing_support::residentBytes();
        play(addressA(QStringLiteral("/crash.mpd")));
        QTRY_COMPARE_WITH_TIMEOUT(player_->state(), State::Error, 30000);
        qInfo("the manifest ended in: %s", qPrintable(player_->errorText()));
        QVERIFY(testing_support::residentBytes() - before < 100 * kMiB);
        play(addressA(QStringLiteral("/tone.wav")));
        QTRY_VERIFY_WITH_TIMEOUT(reached(*player_), 20000);
    }

    // An HLS master on A whose audio rendition hides, behind a lone CR inside a quoted
    // attribute, an endless variant on B: whatever libVLC makes of it, the play ends in the
    // Error state or says what was refused, the editor's memory stays within 100 MiB of where it
    // was, and Stop ends the process. A fenced process reaches nothing of B.
    void runawayVariantEndsInError() {
        testing_support::FloodServer serverB(qint64(64) << 30, "application/vnd.apple.mpegurl",
                                             "#EXTM3U\n#EXT-X-TARGETDURATION:10\n",
                                             "#EXTINF:10.0,\nsegment.ts\n");
        QVERIFY(serverB.isListening());
        serverA_.setRoute(
            QStringLiteral("/master.m3u8"),
            page("application/vnd.apple.mpegurl",
                 "#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"x\r#\",DEFAULT=YES,"
                 "AUTOSELECT=YES,URI=\"" +
                     serverB.url(QStringLiteral("/endless.m3u8")).toEncoded() +
                     "\"\n#EXT-X-STREAM-INF:BANDWIDTH=1000,AUDIO=\"a\"\nvariant.m3u8\n"));
        serverA_.setRoute(QStringLiteral("/variant.m3u8"),
                          page("application/vnd.apple.mpegurl",
                               "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\nseg.ts\n"));
        player_->setMemoryBound(512 * kMiB);
        const qint64 before = testing_support::residentBytes();
        qint64 peak = before;
        play(addressA(QStringLiteral("/master.m3u8")));
        const qint64 pid = player_->processId();
        // The relay may judge the rendition itself (a text past its bound) while libVLC goes
        // on with the variant: the play then says why beside its state instead of failing.
        const auto ended = [this] {
            return player_->state() == State::Error || !player_->errorText().isEmpty();
        };
        for (int waited = 0; waited < 60000 && !ended(); waited += 100) {
            QTest::qWait(100);
            peak = std::max(peak, testing_support::residentBytes());
        }
        for (int waited = 0; waited < 3000; waited += 100) { // memory after the refusal too
            QTest::qWait(100);
            peak = std::max(peak, testing_support::residentBytes());
        }
        const bool fenced = player_->isFenced();
        QVERIFY2(ended(), qPrintable(QStringLiteral("state %1").arg(int(player_->state()))));
        qInfo("ended in: %s; B sent %lld MiB; the editor grew by %lld MiB",
              qPrintable(player_->errorText()), serverB.sent() / kMiB, (peak - before) / kMiB);
        player_->stop();
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), 10000);
        QVERIFY2(peak - before < 100 * kMiB,
                 qPrintable(QStringLiteral("memory grew by %1 MiB").arg((peak - before) / kMiB)));
        // B is reached only through the relay, which cuts its endless text off at the text
        // bound (what lies in the sockets' buffers aside); libVLC reading B itself would
        // take it up to the memory bound.
        if (fenced)
            QVERIFY2(serverB.sent() < 16 * kMiB,
                     qPrintable(QStringLiteral("B sent %1 MiB").arg(serverB.sent() / kMiB)));
    }

    // A `proxy`, an `xzcat` and a `bzcat` planted first on the editor's PATH never run:
    // neither libVLC's proxy lookup (for every address it opens) nor its decompression
    // filters (fed an xz or a bzip2 answer) find them.
    void noProgramStarts_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("xz") << QByteArray("\xfd"
                                          "7zXZ\0\0\x04\xe6\xd6\xb4\x46",
                                          12) +
                                   QByteArray(4096, '\x5a');
        QTest::newRow("bzip2") << QByteArray("BZh91AY&SY") + QByteArray(4096, '\x5a');
    }
    void noProgramStarts() {
        QFETCH(QByteArray, body);
        QTemporaryDir programs;
        for (const char* name : {"proxy", "xzcat", "bzcat"})
            plantProgram(programs, QString::fromLatin1(name));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(programs.path()) + ':' + path);
        serverA_.setRoute(QStringLiteral("/packed"), page("application/octet-stream", body));
        play(addressA(QStringLiteral("/packed")));
        QTRY_VERIFY_WITH_TIMEOUT(serverA_.requests.contains(QStringLiteral("/packed")), 10000);
        QTest::qWait(3000);
        play(QStringLiteral("rtsp://127.0.0.1:%1/x").arg(LocalHttpServer::deadPort()));
        QTest::qWait(2000);
        qputenv("PATH", path);
        QFile ran(programs.filePath(QStringLiteral("ran")));
        QVERIFY2(!ran.exists(), ran.open(QIODevice::ReadOnly) ? ran.readAll().constData() : "");
    }
};

QTEST_MAIN(TestPlayerProcess)
#include "test_player_process.moc"
