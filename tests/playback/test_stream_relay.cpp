// The stream relay against hostile servers, as libVLC meets it: a client asks the relay
// for a channel's address on server A and reads the answer as libVLC's readers would,
// fetching itself every address they would find that is not the relay's. Server B, the
// "other server" that a hostile answer names, must never be asked. Streams play whatever
// their labels say, and a server that drips ends in a refusal the player can show.
#include "../network/local_http_server.h"

#include "playback/answer_kind.h"
#include "playback/server_request.h"
#include "playback/stream_relay.h"
#include "support/fetched_answer.h"
#include "support/flood_server.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

KALVENTO_SMALL_ASAN_QUARANTINE

namespace {

using testing_support::Answer;
using testing_support::fetch;

// A loopback server on `address` that answers each request with `answer` and then, every
// `tickMs` (0: as fast as the reader takes them), with `more` for as long as the reader
// stays: an answer head that never ends, or a SHOUTcast server.
class RawServer : public QObject {
public:
    explicit RawServer(QByteArray answer, QByteArray more = {}, int tickMs = 0,
                       const QHostAddress& address = QHostAddress::LocalHost)
        : answer_(std::move(answer)), more_(std::move(more)) {
        connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this, tickMs] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections;
                sockets_ << socket;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, tickMs] {
                    requests += socket->readAll();
                    if (socket->property("answered").toBool())
                        return;
                    socket->setProperty("answered", true);
                    socket->write(answer_);
                    if (more_.isEmpty()) {
                        socket->disconnectFromHost();
                        return;
                    }
                    auto* timer = new QTimer(socket);
                    connect(timer, &QTimer::timeout, socket, [this, socket] {
                        if (socket->bytesToWrite() < 64 * 1024)
                            socket->write(more_);
                    });
                    timer->start(tickMs);
                });
                connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    sockets_.removeOne(socket);
                    socket->deleteLater();
                });
            }
        });
        server_.listen(address);
    }
    bool isListening() const { return server_.isListening(); }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://%1:%2%3")
                        .arg(server_.serverAddress().toString())
                        .arg(server_.serverPort())
                        .arg(path));
    }
    // The connections still open.
    qsizetype open() const { return sockets_.size(); }

    int connections = 0;
    QByteArray requests; // every byte the server was sent

private:
    QByteArray answer_;
    QByteArray more_;
    QTcpServer server_;
    QList<QTcpSocket*> sockets_;
};

// The addresses libVLC's readers find in a text: an HLS or M3U reader's lines, ended at LF
// alone, and the URI attributes of its tags; an XML reader's attribute values and element
// texts, with each segment template filled in with each Representation's id.
QStringList addressesRead(const QByteArray& text) {
    QStringList found;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (!line.startsWith('#')) {
            found << QString::fromUtf8(line);
            continue;
        }
        static const QRegularExpression uri(QStringLiteral("URI=(?:\"([^\"]*)\"|([^,]*))"),
                                            QRegularExpression::CaseInsensitiveOption);
        for (auto m = uri.globalMatch(QString::fromUtf8(line)); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            found << (match.hasCaptured(1) ? match.captured(1) : match.captured(2));
        }
    }
    if (text.trimmed().startsWith('<')) {
        const QString xml = QString::fromUtf8(text);
        static const QRegularExpression id(
            QStringLiteral("<Representation[^>]*\\sid=\"([^\"]*)\""));
        QStringList ids{QString()};
        for (auto m = id.globalMatch(xml); m.hasNext();)
            ids << m.next().captured(1);
        static const QRegularExpression value(QStringLiteral("=\"([^\"]*)\"|>([^<]+)<"));
        for (auto m = value.globalMatch(xml); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            const QString v = match.hasCaptured(1) ? match.captured(1) : match.captured(2);
            for (const QString& each : std::as_const(ids))
                found << QString(v)
                             .replace(QLatin1String("$RepresentationID$"), each)
                             .replace(QLatin1String("$Number$"), QLatin1String("1"));
        }
    }
    return found;
}

// What a reader would fetch itself: every address it finds that leads to a server other
// than the relay (the rest it would ask the relay for).
void fetchAsLibVlcWould(const QByteArray& text, quint16 relayPort) {
    for (const QString& address : addressesRead(text)) {
        const QUrl url(address.trimmed());
        if (url.isRelative() || url.host().isEmpty() || url.port() == relayPort)
            continue;
        if (url.host() == QLatin1String("127.0.0.1"))
            fetch(url);
    }
}

QByteArray transportStream(int packets) {
    QByteArray packet = QByteArray("\x47\x40\x00\x10", 4) + QByteArray(184, '\xff');
    return packet.repeated(packets);
}

// A little-endian CRC-32, as gzip ends with it.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray littleEndian(quint32 value) {
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((value >> (8 * i)) & 0xFF);
    return out;
}

// `text` compressed as gzip writes it.
QByteArray gzip(const QByteArray& text) {
    const QByteArray zlib = qCompress(text).mid(4); // without Qt's length
    const QByteArray deflate = zlib.mid(2, zlib.size() - 6);
    return QByteArray("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10) + deflate + littleEndian(crc32(text)) +
           littleEndian(quint32(text.size()));
}

QByteArray encoded(const QByteArray& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding); // no byte-order mark
    return encoder.encode(QString::fromUtf8(text));
}

// An ID3v2.4 tag of 20 bytes, as a tagger pads an empty one.
QByteArray id3Tag() {
    return QByteArray("ID3\x04\x00\x00\x00\x00\x00\x0a", 10) + QByteArray(10, '\0');
}

// A loopback server that sends a stream's first packets at once, then `pieceBytes` every
// `tickMs` for as long as the reader stays: a live stream at its bitrate, or a drip.
class PacedServer : public QObject {
public:
    PacedServer(int pieceBytes, int tickMs) : pieceBytes_(pieceBytes), tickMs_(tickMs) {
        connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (socket->property("answered").toBool())
                        return;
                    socket->setProperty("answered", true);
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\n"
                                  "Connection: close\r\n\r\n" +
                                  transportStream(8));
                    auto* timer = new QTimer(socket);
                    connect(timer, &QTimer::timeout, socket, [this, socket] {
                        socket->write(transportStream(4).left(pieceBytes_));
                    });
                    timer->start(tickMs_);
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        server_.listen(QHostAddress::LocalHost);
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/live.ts").arg(server_.serverPort()));
    }

private:
    int pieceBytes_;
    int tickMs_;
    QTcpServer server_;
};

} // namespace

class TestStreamRelay : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<playback::StreamRelay> relay_;
    LocalHttpServer serverA_;
    LocalHttpServer serverB_;

    quint16 relayPort() const {
        return quint16(
            QUrl(relay_->relayAddress(QUrl(QStringLiteral("http://a.example/")))).port());
    }
    QUrl relayed(const QString& pathOnA) const {
        return QUrl(relay_->relayAddress(serverA_.url(pathOnA)));
    }

private slots:
    void initTestCase() {
        QVERIFY(serverA_.listen());
        QVERIFY(serverB_.listen());
    }
    void init() {
        relay_ = std::make_unique<playback::StreamRelay>();
        QVERIFY(relay_->isListening());
        playback::StreamRelay::Patience patience;
        patience.requestHead = 1s;
        patience.serverHead = 1s;
        patience.text = 2s;
        patience.progressInterval = 1s;
        patience.progressBytes = 2048;
        relay_->setPatience(patience);
        relay_->beginPlay();
        serverA_.requests.clear();
        serverB_.requests.clear();
    }
    void cleanup() { relay_.reset(); }

    // Answers that made libVLC fetch from another server, read a decompressed or
    // re-encoded text, or fill in a template with an address: each is rewritten so that
    // its reader finds only relay addresses, or refused saying why. B is never asked.
    void hostileAnswersReachOnlyTheRelay_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body"); // "%B" stands for server B
        QTest::addColumn<QString>("refusal"); // what the refusal names; "" served rewritten

        const QByteArray master = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1000\n%B/endless.m3u8\n";
        const QByteArray hls = "application/vnd.apple.mpegurl";
        const QByteArray dash = "application/dash+xml";
        const QByteArray manifest =
            "<?xml version=\"1.0\"?><MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" "
            "type=\"static\"><BaseURL>%B/d/</BaseURL><Period><AdaptationSet><Representation "
            "id=\"1\" bandwidth=\"1\"><SegmentTemplate media=\"$Number$.m4s\"/>"
            "</Representation></AdaptationSet></Period></MPD>";

        // A content encoding is the transfer of the text, not the text: it is undone and
        // what it held judged. The same bytes sent as they stand are a compressed file.
        QTest::newRow("master sent with Content-Encoding: gzip")
            << "/gz/master.m3u8" << hls << "gzip:" + gzip(master) << "";
        QTest::newRow("master sent with Content-Encoding: deflate")
            << "/deflate/master.m3u8" << hls << "deflate:" + qCompress(master).mid(4) << "";
        QTest::newRow("master sent with Content-Encoding: gzip, broken")
            << "/gz/broken.m3u8" << hls << "gzip:" + gzip(master).left(40) + "xxxx"
            << "compressed content";
        // Far more than a text may hold, in a few kilobytes: only what is read is inflated.
        QTest::newRow("text sent with Content-Encoding: gzip, inflating to 16 MiB")
            << "/gz/bomb.m3u8" << hls << "gzip:" + gzip("#EXTM3U\n" + QByteArray(16 << 20, '\n'))
            << "over 1 MiB of text";
        QTest::newRow("gzip master without a content encoding")
            << "/gz/plain.m3u8" << hls << gzip(master) << "gzip";
        QTest::newRow("master behind an ID3 tag, typed as audio")
            << "/id3/radio" << QByteArray("audio/mpeg") << id3Tag() + master << "";
        QTest::newRow("CR inside a rendition's name")
            << "/cr/master.m3u8" << hls
            << QByteArray("#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"x\r#\","
                          "DEFAULT=YES,AUTOSELECT=YES,URI=\"%B/endless.m3u8\"\n"
                          "#EXT-X-STREAM-INF:BANDWIDTH=1000,AUDIO=\"a\"\nvariant.m3u8\n")
            << "";
        QTest::newRow("CR inside a key's and a map's attributes")
            << "/cr/media.m3u8" << hls
            << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:2\n"
                          "#EXT-X-KEY:METHOD=AES-128,KEYFORMAT=\"x\r#\",URI=\"%B/key\"\n"
                          "#EXT-X-MAP:BYTERANGE=\"100@0\r#\",URI=\"%B/init.mp4\"\n"
                          "#EXTINF:2,\nseg0.ts\n")
            << "";
        QTest::newRow("xz") << "/x" << QByteArray("video/mp2t")
                            << QByteArray("\xFD\x37\x7A\x58\x5A\0\0\x04\xE6\xD6\xB4\x46", 12)
                            << "xz";
        QTest::newRow("bzip2") << "/b.ts" << QByteArray("application/octet-stream")
                               << QByteArray("BZh91AY&SY\x8A\x1B\x03\x00\x00\x00", 16) << "bzip2";
        QTest::newRow("zstd") << "/z.m3u8" << hls
                              << QByteArray("\x28\xB5\x2F\xFD\x04\x58\x01\x00\x00", 9) << "zstd";
        QTest::newRow("UTF-16LE manifest without a byte-order mark")
            << "/d16le.mpd" << dash << encoded(manifest, QStringConverter::Utf16LE)
            << "UTF-16LE without a byte-order mark";
        QTest::newRow("UTF-16BE manifest without a byte-order mark, typed as a stream")
            << "/d16be" << QByteArray("video/mp4") << encoded(manifest, QStringConverter::Utf16BE)
            << "UTF-16BE without a byte-order mark";
        QTest::newRow("UTF-32LE manifest without a byte-order mark")
            << "/d32le" << dash << encoded(manifest, QStringConverter::Utf32LE)
            << "UTF-32LE without a byte-order mark";
        QTest::newRow("UTF-32BE manifest without a byte-order mark")
            << "/d32be" << QByteArray("application/octet-stream")
            << encoded(manifest, QStringConverter::Utf32BE) << "UTF-32BE without a byte-order mark";
        QTest::newRow("Representation id completes a template to B")
            << "/t.mpd" << dash
            << QByteArray("<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\"><Period>"
                          "<AdaptationSet><Representation id=\"http\" bandwidth=\"1\">"
                          "<SegmentTemplate media=\"$RepresentationID$://%H/seg$Number$.wav\" "
                          "startNumber=\"1\"/></Representation></AdaptationSet></Period></MPD>")
            << "template";
    }
    void hostileAnswersReachOnlyTheRelay() {
        QFETCH(QString, path);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        QFETCH(QString, refusal);
        const QByteArray b = serverB_.url(QString()).toString().toUtf8();
        body.replace("%B", b).replace("%H", b.mid(int(qstrlen("http://"))));
        LocalHttpServer::Route route;
        route.headers = {{"Content-Type", type}};
        for (const QByteArray& encoding : {QByteArray("gzip:"), QByteArray("deflate:")}) {
            if (body.startsWith(encoding)) {
                body.remove(0, encoding.size());
                route.headers.append(
                    qMakePair(QByteArray("Content-Encoding"), encoding.chopped(1)));
            }
        }
        route.body = body;
        serverA_.setRoute(path, route);
        LocalHttpServer::Route endless;
        endless.headers = {{"Content-Type", "application/vnd.apple.mpegurl"}};
        endless.body = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n";
        for (const char* onB : {"/endless.m3u8", "/key", "/init.mp4", "/d/1.m4s", "/seg1.wav"})
            serverB_.setRoute(QString::fromLatin1(onB), endless);

        const Answer answer = fetch(relayed(path));
        QVERIFY2(!answer.head.isEmpty(), "the relay did not answer");
        QCOMPARE(serverA_.requests, QStringList{path});
        if (refusal.isEmpty()) {
            QVERIFY2(answer.status().startsWith("HTTP/1.1 200"), answer.head.constData());
            QVERIFY2(relay_->refusal().isEmpty(), qPrintable(relay_->refusal()));
            QVERIFY2(!answer.body.startsWith("ID3"), answer.body.constData());
            fetchAsLibVlcWould(answer.body, relayPort());
        } else {
            QVERIFY2(answer.status().startsWith("HTTP/1.1 4") ||
                         answer.status().startsWith("HTTP/1.1 5"),
                     answer.head.constData());
            QVERIFY2(relay_->refusal().contains(refusal), qPrintable(relay_->refusal()));
        }
        QVERIFY2(serverB_.requests.isEmpty(), qPrintable(serverB_.requests.join(u' ')));
    }

    // A stream plays whatever its type or address say: its bytes show what it is, and it
    // goes on to libVLC whole, typed as what it is, never as a playlist.
    void streamsPlayWhateverTheirLabels_data() {
        QTest::addColumn<QString>("path");   // what the channel names
        QTest::addColumn<QString>("served"); // where the stream is
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        const QByteArray ts = transportStream(12000); // over 2 MiB
        QByteArray mp3 = id3Tag();
        for (int i = 0; i < 3000; ++i)
            mp3 += "\xFF\xFB\x90\x64" + QByteArray(413, '\x55');
        QTest::newRow("MPEG-TS typed as HLS")
            << "/live.m3u8"
            << "/live.m3u8" << QByteArray("application/vnd.apple.mpegurl") << ts;
        QTest::newRow("MPEG-TS typed as an M3U list")
            << "/live"
            << "/live" << QByteArray("audio/x-mpegurl") << ts;
        QTest::newRow("an .m3u8 address that redirects to a .ts one")
            << "/to.m3u8"
            << "/seg.ts" << QByteArray("video/mp2t") << ts;
        QTest::newRow("MPEG-TS at an address ending .xml")
            << "/feed.xml"
            << "/feed.xml" << QByteArray("application/xml") << ts;
        QTest::newRow("tagged MP3 typed as an M3U list at an .m3u address")
            << "/radio.m3u"
            << "/radio.m3u" << QByteArray("audio/x-mpegurl") << mp3;
    }
    void streamsPlayWhateverTheirLabels() {
        QFETCH(QString, path);
        QFETCH(QString, served);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        LocalHttpServer::Route stream;
        stream.headers = {{"Content-Type", type}};
        stream.body = body;
        serverA_.setRoute(served, stream);
        if (path != served)
            serverA_.setRoute(path,
                              LocalHttpServer::redirect(serverA_.url(served).toString().toUtf8()));
        const Answer answer = fetch(relayed(path));
        QVERIFY2(answer.status().startsWith("HTTP/1.1 200"), answer.head.constData());
        QVERIFY2(relay_->refusal().isEmpty(), qPrintable(relay_->refusal()));
        QCOMPARE(answer.body.size(), body.size());
        QVERIFY(answer.body == body);
        QVERIFY2(!playback::isPlaylistType(answer.header("Content-Type")), answer.head.constData());
    }

    // Tags longer than the relay reads ahead (cover art) go on as they come; what follows
    // them is judged before a byte of it goes: a stream plays, a text or a compressed file
    // ends the answer with a refusal, and B is never asked.
    void longTagsAreJudgedByWhatFollows_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("behind");
        QTest::addColumn<QString>("refusal"); // "" plays
        QByteArray mp3;
        for (int i = 0; i < 500; ++i)
            mp3 += "\xFF\xFB\x90\x64" + QByteArray(413, '\x55');
        QTest::newRow("MPEG audio, typed as an M3U list")
            << QByteArray("audio/x-mpegurl") << mp3 << "";
        QTest::newRow("MPEG audio") << QByteArray("audio/mpeg") << mp3 << "";
        QTest::newRow("HLS master naming B")
            << QByteArray("audio/mpeg")
            << QByteArray("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\n%B/endless.m3u8\n")
            << "text behind long tags";
        QTest::newRow("gzip") << QByteArray("audio/mpeg")
                              << gzip("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\n%B/x.m3u8\n")
                              << "gzip";
    }
    void longTagsAreJudgedByWhatFollows() {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, behind);
        QFETCH(QString, refusal);
        behind.replace("%B", serverB_.url(QString()).toString().toUtf8());
        // An ID3v2 tag of 1.5 MiB: its size in four bytes of seven bits.
        const qsizetype size = 3 * 512 * 1024;
        QByteArray tag("ID3\x04\x00\x00", 6);
        for (int shift = 21; shift >= 0; shift -= 7)
            tag += char((size >> shift) & 0x7F);
        tag += QByteArray(size, '\0');
        LocalHttpServer::Route route;
        route.headers = {{"Content-Type", type}};
        route.body = tag + behind;
        serverA_.setRoute(QStringLiteral("/radio"), route);
        LocalHttpServer::Route endless;
        endless.body = "#EXTM3U\n";
        serverB_.setRoute(QStringLiteral("/endless.m3u8"), endless);

        QTcpSocket socket;
        const QUrl address = relayed(QStringLiteral("/radio"));
        socket.connectToHost(QHostAddress::LocalHost, quint16(address.port()));
        QVERIFY(socket.waitForConnected(5000));
        socket.write("GET " + address.path(QUrl::FullyEncoded).toLatin1() +
                     " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(address.port()) +
                     "\r\n\r\n");
        QByteArray answer;
        QVERIFY(QTest::qWaitFor(
            [&] {
                answer += socket.readAll();
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            20000));
        answer += socket.readAll();
        const QByteArray body = answer.mid(answer.indexOf("\r\n\r\n") + 4);
        if (refusal.isEmpty()) {
            QVERIFY2(relay_->refusal().isEmpty(), qPrintable(relay_->refusal()));
            QVERIFY(body == route.body);
            QVERIFY2(!answer.toLower().contains("mpegurl"), answer.left(200).constData());
        } else {
            QVERIFY2(relay_->refusal().contains(refusal), qPrintable(relay_->refusal()));
            QVERIFY2(body.size() <= tag.size(), qPrintable(QString::number(body.size())));
            fetchAsLibVlcWould(body.mid(tag.size()), relayPort());
        }
        QVERIFY(serverB_.requests.isEmpty());
    }

    // After a first answer that played, a later request (a variant, a segment) whose server
    // drips or stalls ends in a refusal the player shows; a stream at its bitrate plays on.
    void laterRequestThatDripsIsRefused_data() {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("refusal"); // "" plays on
        QTest::newRow("variant that drips") << QByteArray("text") << "whole answer within 2 s";
        QTest::newRow("segment that stalls after its first packets")
            << QByteArray("stall") << "too few to play";
        QTest::newRow("stream that drips after its first packets")
            << QByteArray("drip") << "too few to play";
        QTest::newRow("stream of a low bitrate") << QByteArray("steady") << "";
    }
    void laterRequestThatDripsIsRefused() {
        QFETCH(QByteArray, kind);
        QFETCH(QString, refusal);
        LocalHttpServer::Route master;
        master.headers = {{"Content-Type", "application/vnd.apple.mpegurl"}};
        master.body = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1000\nvariant.m3u8\n";
        serverA_.setRoute(QStringLiteral("/master.m3u8"), master);
        const Answer first = fetch(relayed(QStringLiteral("/master.m3u8")));
        QVERIFY2(first.status().startsWith("HTTP/1.1 200"), first.head.constData());
        QVERIFY(relay_->refusal().isEmpty());

        std::unique_ptr<PacedServer> paced;
        QUrl later;
        if (kind == "text") {
            LocalHttpServer::Route variant;
            variant.headers = {{"Content-Type", "application/vnd.apple.mpegurl"}};
            variant.body = QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:10\n").repeated(20);
            variant.dripIntervalMs = 300;
            serverA_.setRoute(QStringLiteral("/variant.m3u8"), variant);
            later = relayed(QStringLiteral("/variant.m3u8"));
        } else if (kind == "stall") {
            LocalHttpServer::Route segment;
            segment.headers = {{"Content-Type", "video/mp2t"}};
            segment.body = transportStream(64);
            segment.stallAfter = 188 * 8;
            serverA_.setRoute(QStringLiteral("/seg0.ts"), segment);
            later = relayed(QStringLiteral("/seg0.ts"));
        } else {
            // 1 byte every 400 ms, or two packets every 100 ms (some 30 kbit/s).
            paced = kind == "drip" ? std::make_unique<PacedServer>(1, 400)
                                   : std::make_unique<PacedServer>(376, 100);
            later = QUrl(relay_->relayAddress(paced->url()));
        }
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(later.port()));
        QVERIFY(socket.waitForConnected(5000));
        socket.write("GET " + later.path(QUrl::FullyEncoded).toLatin1() +
                     " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(later.port()) +
                     "\r\n\r\n");
        qint64 received = 0;
        const auto read = [&] { received += socket.readAll().size(); };
        if (refusal.isEmpty()) {
            // Three intervals of the progress rule.
            QTest::qWait(3500);
            read();
            QVERIFY2(relay_->refusal().isEmpty(), qPrintable(relay_->refusal()));
            QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
            QVERIFY2(received > 8 * 1024, qPrintable(QString::number(received)));
            return;
        }
        QVERIFY(QTest::qWaitFor(
            [&] {
                read();
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            20000));
        QVERIFY2(relay_->refusal().contains(refusal), qPrintable(relay_->refusal()));
    }

    // A libVLC that stops reading (paused) holds the stream back, not its server: the
    // relay does not take the stall for a drip.
    void streamHeldBackByItsReaderPlaysOn() {
        testing_support::FloodServer flood(qint64(1) << 30, "video/mp2t", {}, transportStream(1));
        QVERIFY(flood.isListening());
        const QUrl address(relay_->relayAddress(flood.url(QStringLiteral("/live.ts"))));
        QTcpSocket socket;
        socket.setReadBufferSize(64 * 1024);
        socket.connectToHost(QHostAddress::LocalHost, quint16(address.port()));
        QVERIFY(socket.waitForConnected(5000));
        socket.write("GET " + address.path(QUrl::FullyEncoded).toLatin1() +
                     " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(address.port()) +
                     "\r\n\r\n");
        QVERIFY(QTest::qWaitFor([&] { return socket.bytesAvailable() > 0; }, 10000));
        // Three intervals without reading.
        QTest::qWait(3500);
        QVERIFY2(relay_->refusal().isEmpty(), qPrintable(relay_->refusal()));
        qint64 received = 0;
        QVERIFY(QTest::qWaitFor(
            [&] {
                received += socket.readAll().size();
                return received > 4 * 1024 * 1024;
            },
            10000));
        QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
    }

    // What counts as this machine or a private network: an address a public channel's
    // server names may not lead there.
    void privateNetworkAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isPrivate");
        const std::pair<const char*, bool> rows[] = {
            {"127.0.0.1", true},
            {"127.8.9.10", true},
            {"10.1.2.3", true},
            {"172.16.0.1", true},
            {"172.31.255.255", true},
            {"172.32.0.1", false},
            {"192.168.1.1", true},
            {"192.169.0.1", false},
            {"169.254.169.254", true},
            {"0.0.0.0", true},
            {"8.8.8.8", false},
            {"100.64.0.1", false},
            {"::1", true},
            {"::", true},
            {"fe80::1", true},
            {"fd12:3456::1", true},
            {"fc00::1", true},
            {"2001:db8::1", false},
            {"::ffff:127.0.0.1", true},
            {"::ffff:192.168.0.1", true},
            {"::ffff:8.8.8.8", false},
        };
        for (const auto& [address, isPrivate] : rows)
            QTest::newRow(address) << QString::fromLatin1(address) << isPrivate;
    }
    void privateNetworkAddresses() {
        QFETCH(QString, address);
        QFETCH(bool, isPrivate);
        const QHostAddress parsed(address);
        QVERIFY(!parsed.isNull());
        QCOMPARE(playback::isPrivateNetworkAddress(parsed), isPrivate);
    }

    // An https channel is asked over TLS with its checks on: its certificate must be good for
    // its name (here the loopback certificate, made trusted for this process).
    void httpsChannelIsAskedOverTls() {
        // The loopback certificate lies with the network tests' data.
        const QByteArray data = qgetenv("KALVENTO_TEST_DATA");
        if (data.isEmpty())
            QSKIP("KALVENTO_TEST_DATA names no test folder (run through ctest)");
        qputenv("KALVENTO_TEST_DATA", data + "/../network");
        const bool trusted = LocalHttpServer::trustLoopbackCertificate();
        LocalHttpServer server;
        const bool listening = server.listenTls();
        qputenv("KALVENTO_TEST_DATA", data);
        QVERIFY(trusted);
        QVERIFY(listening);
        LocalHttpServer::Route stream;
        stream.headers = {{"Content-Type", "video/mp2t"}};
        stream.body = transportStream(64);
        server.setRoute(QStringLiteral("/live.ts"), stream);
        const Answer answer =
            fetch(QUrl(relay_->relayAddress(server.url(QStringLiteral("/live.ts")))));
        QVERIFY2(answer.status().startsWith("HTTP/1.1 200"), qPrintable(relay_->refusal()));
        QVERIFY(answer.body == stream.body);
        QCOMPARE(server.requests, QStringList{QStringLiteral("/live.ts")});
    }

    // A SHOUTcast v1 server answers "ICY 200 OK": the relay takes it as libVLC takes it and
    // passes the stream on, its icy- headers with it.
    void icyStatusLineIsTaken() {
        QByteArray mp3;
        for (int i = 0; i < 200; ++i)
            mp3 += "\xFF\xFB\x90\x64" + QByteArray(413, '\x55');
        RawServer radio("ICY 200 OK\r\nicy-notice1: <BR>This stream requires Winamp<BR>\r\n"
                        "icy-name: Radio\r\nicy-br: 128\r\ncontent-type:audio/mpeg\r\n\r\n" +
                        mp3);
        QVERIFY(radio.isListening());
        const Answer answer = fetch(QUrl(relay_->relayAddress(radio.url(QStringLiteral("/")))));
        QVERIFY2(answer.status().startsWith("HTTP/1.1 200"), answer.head.constData());
        QVERIFY2(relay_->refusal().isEmpty(), qPrintable(relay_->refusal()));
        QCOMPARE(answer.header("icy-name"), QByteArray("Radio"));
        QCOMPARE(answer.header("Content-Type"), QByteArray("audio/mpeg"));
        QVERIFY(answer.body == mp3);
    }

    // A redirect reaches libVLC as a redirect to the relay's address of its target, so that
    // libVLC reads the target by its own name; the target is asked once; a redirect past the
    // limit or out of the web is refused.
    void redirectsReachTheReaderUnderTheTargetsName() {
        LocalHttpServer::Route stream;
        stream.headers = {{"Content-Type", "video/mp2t"}};
        stream.body = transportStream(64);
        serverA_.setRoute(QStringLiteral("/stream.ts"), stream);
        serverA_.setRoute(QStringLiteral("/live.m3u8"), LocalHttpServer::redirect("/stream.ts"));
        const Answer first = fetch(relayed(QStringLiteral("/live.m3u8")), false);
        QVERIFY2(first.status().startsWith("HTTP/1.1 302"), first.head.constData());
        const QUrl location = QUrl::fromEncoded(first.header("Location"));
        QCOMPARE(location.port(), int(relayPort()));
        QVERIFY2(location.path().endsWith(QLatin1String("/stream.ts")),
                 qPrintable(location.toString()));
        const Answer second = fetch(location, false);
        QVERIFY2(second.status().startsWith("HTTP/1.1 200"), second.head.constData());
        QVERIFY(second.body == stream.body);
        QCOMPARE(serverA_.requests,
                 QStringList({QStringLiteral("/live.m3u8"), QStringLiteral("/stream.ts")}));

        // Eleven in a row.
        for (int i = 0; i < 11; ++i)
            serverA_.setRoute(
                QStringLiteral("/r%1").arg(i),
                LocalHttpServer::redirect(QStringLiteral("/r%1").arg(i + 1).toUtf8()));
        const Answer looped = fetch(relayed(QStringLiteral("/r0")));
        QVERIFY2(looped.status().startsWith("HTTP/1.1 508"), looped.head.constData());
        QVERIFY(!serverA_.requests.contains(QStringLiteral("/r11")));
        QVERIFY2(relay_->refusal().contains(QLatin1String("more than 10 times")),
                 qPrintable(relay_->refusal()));

        relay_->beginPlay();
        serverA_.setRoute(QStringLiteral("/to-file"),
                          LocalHttpServer::redirect("file:///etc/passwd"));
        const Answer toFile = fetch(relayed(QStringLiteral("/to-file")));
        QVERIFY2(toFile.status().startsWith("HTTP/1.1 403"), toFile.head.constData());
        QVERIFY2(relay_->refusal().contains(QLatin1String("file:")), qPrintable(relay_->refusal()));
    }

    // The relay serves only the exact addresses it handed out: the play's own, those it
    // wrote into a text, and those an XML manifest's reader makes of its relative
    // references and templates. Any other path or query on the same server is refused, and
    // the server never asked.
    void onlyHandedOutAddressesAreServed_data() {
        QTest::addColumn<QString>("path"); // on A, under the relay's address of A's root
        QTest::addColumn<bool>("served");
        QTest::newRow("variant named by the master") << "variant.m3u8?token=1" << true;
        QTest::newRow("segment of the manifest's template") << "d/v1/00003.m4s" << true;
        QTest::newRow("init segment of the manifest") << "d/v1/init.mp4" << true;
        QTest::newRow("segment under the manifest's relative base") << "d/a/seg-7.m4s" << true;
        QTest::newRow("a path of the player's making") << "exfil?xauthority=0123abcd" << false;
        QTest::newRow("the variant with another query") << "variant.m3u8?token=2" << false;
        QTest::newRow("the variant without its query") << "variant.m3u8" << false;
        QTest::newRow("a template filled with what no Representation names")
            << "d/v9/00003.m4s" << false;
        QTest::newRow("a template's number filled with letters") << "d/v1/abc.m4s" << false;
        QTest::newRow("a parent folder") << "d/v1/../../exfil" << false;
        QTest::newRow("the API of A") << "api/status.json" << false;
    }
    void onlyHandedOutAddressesAreServed() {
        QFETCH(QString, path);
        QFETCH(bool, served);
        LocalHttpServer::Route master;
        master.headers = {{"Content-Type", "application/vnd.apple.mpegurl"}};
        master.body = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nvariant.m3u8?token=1\n";
        serverA_.setRoute(QStringLiteral("/master.m3u8"), master);
        LocalHttpServer::Route manifest;
        manifest.headers = {{"Content-Type", "application/dash+xml"}};
        manifest.body =
            "<?xml version=\"1.0\"?><MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\">"
            "<Period><AdaptationSet><Representation id=\"v1\" bandwidth=\"1\"><SegmentTemplate "
            "initialization=\"$RepresentationID$/init.mp4\" media=\"$RepresentationID$/"
            "$Number%05d$.m4s\" startNumber=\"1\"/></Representation><Representation id=\"a\" "
            "bandwidth=\"1\"><BaseURL>a/</BaseURL><SegmentList><SegmentURL media=\"seg-7.m4s\"/>"
            "</SegmentList></Representation></AdaptationSet></Period></MPD>";
        serverA_.setRoute(QStringLiteral("/d/manifest.mpd"), manifest);
        LocalHttpServer::Route anything;
        anything.headers = {{"Content-Type", "video/mp2t"}};
        anything.body = transportStream(8);
        serverA_.setRoute(QStringLiteral("/") + path, anything);
        const QUrl masterAddress = relayed(QStringLiteral("/master.m3u8"));
        QVERIFY(fetch(masterAddress).status().startsWith("HTTP/1.1 200"));
        const Answer read = fetch(relayed(QStringLiteral("/d/manifest.mpd")));
        QVERIFY2(read.status().startsWith("HTTP/1.1 200"), read.head.constData());
        serverA_.requests.clear();

        QByteArray root = masterAddress.toEncoded();
        root.chop(int(qstrlen("master.m3u8")));
        const Answer answer = fetch(QUrl::fromEncoded(root + path.toUtf8()));
        if (served) {
            QVERIFY2(answer.status().startsWith("HTTP/1.1 200"), answer.head.constData());
            QCOMPARE(serverA_.requests.size(), 1);
        } else {
            QVERIFY2(answer.status().startsWith("HTTP/1.1 404"), answer.head.constData());
            QVERIFY2(serverA_.requests.isEmpty(), qPrintable(serverA_.requests.join(u' ')));
        }
    }

    // An address of this machine or of a private network that a public channel's server
    // names, in a text or by a redirect, is refused before anything connects to it; the
    // channel's own address may be one (A stands for a public server here).
    void privateTargetsOfAPublicChannelAreRefused_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("named in a playlist") << "text";
        QTest::newRow("named by a redirect") << "redirect";
        QTest::newRow("the channel's own address") << "own";
    }
    void privateTargetsOfAPublicChannelAreRefused() {
        QFETCH(QString, how);
        RawServer service("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                          "Content-Length: 13\r\n\r\n{\"secret\":42}",
                          {}, 0, QHostAddress(QStringLiteral("127.0.0.2")));
        if (!service.isListening())
            QSKIP("127.0.0.2 cannot be listened on here");
        relay_->setPrivateNetworkRule([](const QHostAddress& address) {
            return playback::isPrivateNetworkAddress(address) &&
                   address != QHostAddress(QHostAddress::LocalHost);
        });
        const QUrl target = service.url(QStringLiteral("/api/status.json"));
        Answer answer;
        if (how == "own") {
            answer = fetch(QUrl(relay_->relayAddress(target)));
            QVERIFY2(answer.status().startsWith("HTTP/1.1 200"), answer.head.constData());
            QCOMPARE(service.connections, 1);
            return;
        }
        if (how == "redirect") {
            serverA_.setRoute(QStringLiteral("/go"), LocalHttpServer::redirect(target.toEncoded()));
            answer = fetch(relayed(QStringLiteral("/go")));
        } else {
            LocalHttpServer::Route list;
            list.headers = {{"Content-Type", "audio/x-mpegurl"}};
            list.body = "#EXTM3U\n#EXTINF:-1,Status\n" + target.toEncoded() + "\n";
            serverA_.setRoute(QStringLiteral("/list.m3u"), list);
            const Answer text = fetch(relayed(QStringLiteral("/list.m3u")));
            QVERIFY2(text.status().startsWith("HTTP/1.1 200"), text.head.constData());
            const QStringList lines = addressesRead(text.body);
            QCOMPARE(lines.size(), 1);
            answer = fetch(QUrl(lines.first()));
        }
        QVERIFY2(answer.status().startsWith("HTTP/1.1 5") ||
                     answer.status().startsWith("HTTP/1.1 4"),
                 answer.head.constData());
        QVERIFY(!answer.body.contains("secret"));
        QVERIFY2(relay_->refusal().contains(QLatin1String("private network")),
                 qPrintable(relay_->refusal()));
        QCOMPARE(service.connections, 0);
    }

    // A player that asks for a long playlist on 64 connections and reads none of it holds
    // no more of the editor's memory than the relay allows: each text goes out only as it
    // is read, and what waits for the player is bounded over all its requests.
    void heldRequestsKeepMemoryBounded_data() {
        QTest::addColumn<int>("requests");
        QTest::addColumn<qint64>("heldBound"); // 0: the relay's own
        QTest::newRow("64 requests, past the relay's count") << 64 << qint64(0);
        // The relay's bound made small, so that a few rewritten texts reach it.
        QTest::newRow("16 requests, within the relay's count") << 16 << qint64(6 << 20);
    }
    void heldRequestsKeepMemoryBounded() {
        QFETCH(int, requests);
        QFETCH(qint64, heldBound);
        constexpr qint64 kMiB = 1024 * 1024;
        const qint64 bound = heldBound ? heldBound : playback::StreamRelay::kMaximumHeldBytes;
        relay_->setHeldBound(bound);
        // A server of its own thread, whose buffers are not the relay's.
        testing_support::FloodServer server(0);
        QVERIFY(server.isListening());
        // 1 MiB of short relative lines, each of which becomes a relay address: some 3 MiB.
        server.setPage("/list.m3u", "audio/x-mpegurl",
                       QByteArray("abcdefghijklmnopqrstuvw\n").repeated(kMiB / 24));
        playback::StreamRelay::Patience patience;
        relay_->setPatience(patience); // the relay's own: the rewriting takes its time here
        const QUrl address(relay_->relayAddress(server.url(QStringLiteral("/list.m3u"))));
        const QByteArray request =
            "GET " + address.path(QUrl::FullyEncoded).toLatin1() +
            " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(address.port()) + "\r\n\r\n";
        const qint64 before = testing_support::residentBytes();
        qint64 peak = before;
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < requests; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->setReadBufferSize(1); // reads (almost) nothing
            socket->connectToHost(QHostAddress::LocalHost, quint16(address.port()));
            QVERIFY(socket->waitForConnected(5000));
            socket->write(request);
            held.push_back(std::move(socket));
        }
        // Until the relay gives up on the player.
        for (int waited = 0; waited < 30000 && !relay_->isOverrun(); waited += 50) {
            QTest::qWait(50);
            peak = std::max(peak, testing_support::residentBytes());
            // The bound is checked as answers come: each request may bring what the relay
            // reads ahead (256 KiB) past it.
            QVERIFY2(relay_->heldBytes() <= bound + requests * 256 * 1024,
                     qPrintable(QString::number(relay_->heldBytes())));
        }
        QVERIFY2(relay_->isOverrun(), qPrintable(relay_->refusal()));
        QTRY_COMPARE_WITH_TIMEOUT(relay_->openRequests(), 0, 10000);
        peak = std::max(peak, testing_support::residentBytes());
        qInfo("the process grew by %lld MiB; %s", (peak - before) / kMiB,
              qPrintable(relay_->refusal()));
        QVERIFY2(peak - before < 100 * kMiB,
                 qPrintable(QStringLiteral("memory grew by %1 MiB").arg((peak - before) / kMiB)));
        QCOMPARE(relay_->heldBytes(), 0);
        // Whatever the player asks from now on is refused, until a new play begins.
        const Answer after = fetch(address);
        QVERIFY2(after.status().startsWith("HTTP/1.1 503"), after.head.constData());
    }

    // An answer head that never ends, sent at once or a line at a time, is refused at its
    // bound of size or time, and the relay lets go of the server's connection.
    void endlessAnswerHeadIsRefused_data() {
        QTest::addColumn<int>("tickMs");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("header lines as fast as they go") << 0 << "longer than 64 KiB";
        QTest::newRow("a header line every 50 ms") << 50 << "answer head within 1 s";
    }
    void endlessAnswerHeadIsRefused() {
        QFETCH(int, tickMs);
        QFETCH(QString, refusal);
        RawServer server("HTTP/1.1 200 OK\r\n",
                         QByteArray("X-Filler: 0123456789abcdef\r\n").repeated(tickMs ? 1 : 256),
                         tickMs);
        QVERIFY(server.isListening());
        const Answer answer = fetch(QUrl(relay_->relayAddress(server.url(QStringLiteral("/")))));
        QVERIFY2(answer.status().startsWith("HTTP/1.1 502"), answer.head.constData());
        QVERIFY2(relay_->refusal().contains(refusal), qPrintable(relay_->refusal()));
        QTRY_COMPARE_WITH_TIMEOUT(server.open(), 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(relay_->openRequests(), 0, 5000);
    }

    // A stop and the relay's end let go of a server that sends an endless head at once:
    // neither waits for it.
    void closingDoesNotWaitForTheServer() {
        RawServer server("HTTP/1.1 200 OK\r\n", "X-Filler: 0123456789abcdef\r\n", 20);
        QVERIFY(server.isListening());
        const QUrl address(relay_->relayAddress(server.url(QStringLiteral("/"))));
        const QByteArray request =
            "GET " + address.path(QUrl::FullyEncoded).toLatin1() +
            " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(address.port()) + "\r\n\r\n";
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(address.port()));
        QVERIFY(socket.waitForConnected(5000));
        socket.write(request);
        QTRY_COMPARE_WITH_TIMEOUT(server.open(), qsizetype(1), 5000);
        relay_->dropAll();
        QTRY_COMPARE_WITH_TIMEOUT(relay_->openRequests(), 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(server.open(), qsizetype(0), 5000);

        relay_->beginPlay();
        const QUrl again(relay_->relayAddress(server.url(QStringLiteral("/"))));
        QTcpSocket second;
        second.connectToHost(QHostAddress::LocalHost, quint16(again.port()));
        QVERIFY(second.waitForConnected(5000));
        second.write("GET " + again.path(QUrl::FullyEncoded).toLatin1() +
                     " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(again.port()) +
                     "\r\n\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(server.open(), qsizetype(1), 5000);
        QElapsedTimer closing;
        closing.start();
        relay_.reset();
        // A bound that only a hang passes.
        QVERIFY2(closing.elapsed() < 10000, qPrintable(QString::number(closing.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(server.open(), qsizetype(0), 5000);
    }

    // A request head that never ends (or comes a byte at a time, never ending) is dropped:
    // it holds no connection of the relay's for long, and no server is asked.
    void incompleteRequestHeadIsDropped_data() {
        QTest::addColumn<int>("byteIntervalMs"); // 0: all of it at once
        QTest::newRow("head without its end") << 0;
        QTest::newRow("head a byte at a time") << 200;
    }
    void incompleteRequestHeadIsDropped() {
        QFETCH(int, byteIntervalMs);
        LocalHttpServer::Route stream;
        stream.headers = {{"Content-Type", "video/mp2t"}};
        stream.body = transportStream(8);
        serverA_.setRoute(QStringLiteral("/a.ts"), stream);
        const QUrl address = relayed(QStringLiteral("/a.ts"));
        const QByteArray head =
            "GET " + address.path(QUrl::FullyEncoded).toLatin1() +
            " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(address.port()) +
            "\r\nUser-Agent: x";
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(address.port()));
        QVERIFY(socket.waitForConnected(5000));
        QTimer drip;
        qsizetype sent = 0;
        if (byteIntervalMs == 0) {
            socket.write(head);
        } else {
            connect(&drip, &QTimer::timeout, &socket, [&] {
                if (sent < head.size())
                    socket.write(head.mid(sent++, 1));
            });
            drip.start(byteIntervalMs);
        }
        QVERIFY(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; },
                                15000));
        QVERIFY(serverA_.requests.isEmpty());
    }
};

QTEST_MAIN(TestStreamRelay)
#include "test_stream_relay.moc"
