// What the stream relay takes for a text (read whole, limited, rewritten) and what for a
// stream (passed on): an answer libVLC reads as a playlist is a text wherever its control
// bytes fall.
#include "../network/local_http_server.h"

#include "playback/answer_kind.h"
#include "playback/stream_bytes.h"
#include "playback/stream_relay.h"
#include "support/fetched_answer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using playback::AnswerKind;

namespace {

using testing_support::Answer;

// Asks for an address of the relay as libVLC does, without following a redirect.
Answer fetch(const QUrl& url) {
    // The tests below read the status line and body of the relay's own answer; passing false keeps
    // a redirect as that answer instead of the place it points to.
    return testing_support::fetch(url, false);
}

// A loopback server that answers with a body's first `piece` bytes, then, after a pause,
// the rest: a server whose first write is short.
class PausingServer : public QObject {
public:
    // Every connection gets the same head and the same split body. The type, body and piece are
    // copied into the handlers by value, so they stay valid after the constructor's arguments are
    // gone.
    PausingServer(const QByteArray& type, const QByteArray& body, qsizetype piece) {
        // One signal can stand for several waiting connections, so the loop takes connections
        // until none is left.
        connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [=, this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // The handler's context is the socket itself, so the connection ends when the
                // socket is deleted.
                connect(socket, &QTcpSocket::readyRead, socket, [=] {
                    // A request can arrive over several reads. The "answered" property on the
                    // socket makes only the first readyRead send an answer; later ones return at
                    // once.
                    if (socket->property("answered").toBool())
                        return;
                    socket->setProperty("answered", true);
                    // Content-Length announces the whole body while only its first `piece` bytes
                    // go now. A client that trusts the length has to wait for the rest, and the
                    // relay sees a short first read. For example, piece 4 sends only the four size
                    // bytes of the first MP4 box.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type +
                                  "\r\nContent-Length: " + QByteArray::number(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body.left(piece));
                    // The rest follows 300 ms later. The timer's context is the socket, so the
                    // timer is dropped if the socket is deleted first.
                    QTimer::singleShot(300, socket, [=] {
                        socket->write(body.mid(piece));
                        // Disconnecting right after the write is allowed: Qt's socket writes out
                        // pending bytes before closing, and the close ends the body together with
                        // "Connection: close".
                        socket->disconnectFromHost();
                    });
                });
                // Each socket frees itself once the peer or this side has closed.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Port 0 (the default) lets the system pick a free port, which url() reads back.
        server_.listen(QHostAddress::LocalHost);
    }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }

private:
    // The lambdas above capture `this`, so connections are served only while this object lives.
    QTcpServer server_;
};

// The first boxes of an MP4 file as ffmpeg writes it (a 32-byte "ftyp"), then its media.
QByteArray ffmpegMp4(const QByteArray& brand) {
    // The ftyp box is 8 header bytes plus brand (4), minor version (4), brand again (4) and
    // "isomiso2avc1" (12), which makes 32. The brand must therefore be four bytes, which is why
    // "f4v " carries a trailing space. An 8-byte "free" box follows, then an "mdat" header and
    // 4096 filler bytes.
    return QByteArray("\0\0\0\x20"
                      "ftyp",
                      8) +
           brand + QByteArray("\0\0\x02\0", 4) + brand + "isomiso2avc1" +
           QByteArray("\0\0\0\x08"
                      "free\0\0\x10\x08mdat",
                      16) +
           QByteArray(4096, '\x11');
}

// An ADTS frame of `length` bytes (AAC LC, 44.1 kHz, stereo), silent.
QByteArray adtsFrame(int length) {
    // A 7-byte header template. Only bytes 3 to 5 are rewritten below, where the 13-bit frame
    // length is split as 2 + 8 + 3 bits.
    QByteArray frame("\xFF\xF1\x50\x80\x00\x1F\xFC", 7);
    // The top two bits of the length go into the low bits of byte 3, and 0x80 is kept. For length
    // 300, 300 >> 11 is 0, so byte 3 is 0x80.
    frame[3] = char(0x80 | ((length >> 11) & 3));
    // The middle eight bits go into byte 4. For 300 this is 300 >> 3 = 37.
    frame[4] = char((length >> 3) & 0xFF);
    // The low three bits go into the top of byte 5, and its low five bits stay set. For 300 this
    // is (300 & 7) = 4, 4 << 5 = 0x80, and with 0x1F the byte is 0x9F.
    frame[5] = char(((length & 7) << 5) | 0x1F);
    // The length counts the header, so `length` must be at least 7. The frame is padded with
    // length − 7 zero bytes, which makes it exactly `length` bytes; 300 gives 293 zeros.
    return frame + QByteArray(length - 7, '\0');
}

} // namespace

// QTest data columns and QFETCH need AnswerKind known as a metatype.
Q_DECLARE_METATYPE(AnswerKind)

class TestAnswerKind : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the bytes received so far, whether they are the whole answer, and the kind
    // answerKind must report for them.
    void kindFromTheFirstBytes_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<AnswerKind>("kind");
        // 600 bytes of plain text. The rows below use it to place a control byte late (at byte
        // 600) or early (at byte 3), and expect opposite verdicts.
        const QByteArray endless(600, 'x');
        // Once a playlist header has been seen, a control byte later on does not turn the answer
        // into a stream.
        QTest::newRow("HLS master, control byte on its second line")
            << QByteArray("#EXTM3U\n#\x01\n") << false << AnswerKind::Text;
        // A UTF-8 byte order mark and leading blanks are skipped, and the header is matched
        // without regard to case.
        QTest::newRow("lower-case header after a BOM and blanks")
            << QByteArray("\xEF\xBB\xBF \r\n#extm3u\x02") << false << AnswerKind::Text;
        QTest::newRow("header after a vertical tab and a form feed")
            << QByteArray("\v\f#EXTM3U\n") << false << AnswerKind::Text;
        QTest::newRow("HLS tag first")
            << QByteArray("#EXT-X-VERSION:3\x01") << false << AnswerKind::Text;
        QTest::newRow("PLS") << QByteArray("[Playlist]\n\x05") << false << AnswerKind::Text;
        QTest::newRow("XML") << QByteArray("<?xml\x01") << false << AnswerKind::Text;
        QTest::newRow("DASH") << QByteArray("<mpd \x7f") << false << AnswerKind::Text;
        QTest::newRow("ASX") << QByteArray("<ASX\x01") << false << AnswerKind::Text;
        QTest::newRow("SMIL") << QByteArray("<smil>\x01") << false << AnswerKind::Text;
        // The explicit length 6 keeps the NUL bytes, which the char* constructor would stop at.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE#\0E\0", 6) << false << AnswerKind::Text;
        // "#EX" can still grow into a playlist tag, so with more bytes to come no verdict is given
        // yet.
        QTest::newRow("a beginning that may become a playlist")
            << QByteArray("  #EX") << false << AnswerKind::Undecided;
        // The same start with a control byte after it settles it as a stream.
        QTest::newRow("which it does not")
            << QByteArray("  #EX\x01") << false << AnswerKind::Stream;
        QTest::newRow("MPEG-TS") << QByteArray("\x47\x40\x00\x10", 4) << false
                                 << AnswerKind::Stream;
        // A leading '<' alone does not make a markup text when control bytes follow.
        QTest::newRow("ASF after a tag-like byte")
            << QByteArray("<\x00\x01", 3) << false << AnswerKind::Stream;
        // "hello" is Undecided while more may come, but Text once the answer is known to be whole,
        // as the next row shows.
        QTest::newRow("text, not yet enough")
            << QByteArray("hello") << false << AnswerKind::Undecided;
        QTest::newRow("short text, whole") << QByteArray("hello") << true << AnswerKind::Text;
        QTest::newRow("raw text, control byte late")
            << endless + '\x01' << false << AnswerKind::Text;
        QTest::newRow("raw text, control byte early")
            << QByteArray("abc\x01") + endless << false << AnswerKind::Stream;
        // A form feed does not count like \x01: the same position gives Text instead of Stream.
        QTest::newRow("raw text, form feed early")
            << QByteArray("abc\f") + endless << false << AnswerKind::Text;
        // libVLC's M3U reader takes a list by its content: comment lines, then an address.
        QTest::newRow("address list, control byte after")
            << QByteArray("#list\n\nhttp://b.example/a.ts\n\x01") << false << AnswerKind::Text;
        // A list may begin directly with an address, without any comment lines before it.
        QTest::newRow("address first, control byte after")
            << QByteArray("rtsp://b.example/a\n\x01\x02") << false << AnswerKind::Text;
        // A comment line with a control byte leaves the verdict open until the next line shows
        // whether an address follows.
        QTest::newRow("comment with a control byte, the next line yet to come")
            << QByteArray("#\x01 x\n") << false << AnswerKind::Undecided;
        // Here the next line is no address, so the answer is a stream.
        QTest::newRow("comment with a control byte, then no address")
            << QByteArray("#\x01 x\n\x02"
                          "abc")
            << false << AnswerKind::Stream;
        QTest::newRow("an address after a NUL, where the list reader gives up")
            << QByteArray("#\0\nhttp://b.example/a.ts\n", 25) << false << AnswerKind::Stream;
        // "http:/" can still become an address, so the answer is Undecided rather than Stream.
        QTest::newRow("address list whose scheme is cut off")
            << QByteArray("#\x01\nhttp:/") << false << AnswerKind::Undecided;
        // A markup comment before the manifest does not hide that the answer is a text.
        QTest::newRow("XML comment before the manifest")
            << QByteArray("<!-- made by a packager -->\x01") << false << AnswerKind::Text;
    }
    // Runs once for each row above and compares only the kind.
    void kindFromTheFirstBytes() {
        QFETCH(QByteArray, start);
        QFETCH(bool, whole);
        QFETCH(AnswerKind, kind);
        QCOMPARE(playback::answerKind(start, whole), kind);
    }

    // The bytes judge where they and the labels (type, address) disagree: a stream of a
    // known format plays whatever its labels say, compressed and wide Unicode bodies are
    // refused naming which, and what follows tags is judged as it stands.
    void judgedByTheBytes_data() {
        // The third argument tells judgeAnswer whether the answer came under a playlist's type or
        // name.
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("labelled");
        QTest::addColumn<AnswerKind>("kind");
        // The refusal is matched as a part of the message, so each row names only the part that
        // matters.
        QTest::addColumn<QString>("refusal");      // what the refusal names; "" none
        // The rows give a type here only when they are labelled. Unlabelled streams keep their own
        // type, which shows as an empty mediaType.
        QTest::addColumn<QByteArray>("mediaType"); // the type it goes on with
        // The number of bytes of ID3 tags found before the content.
        QTest::addColumn<int>("tagBytes");

        // A 188-byte packet: 4 header bytes and 184 filler bytes.
        const QByteArray packet = QByteArray("\x47\x40\x00\x10", 4) + QByteArray(184, '\xff');
        // 4 header bytes plus 413 zeros make a 417-byte frame.
        const QByteArray mp3Frame = "\xFF\xFB\x90\x64" + QByteArray(413, '\0'); // 128 kb/s
        // Three 300-byte frames back to back, 900 bytes in all.
        QByteArray adts;
        for (int i = 0; i < 3; ++i)
            adts += adtsFrame(300);
        const QByteArray tag = QByteArray("ID3\x04\x00\x00\x00\x00\x00\x0a", 10) +
                               QByteArray(10, '\0'); // 20 bytes, as taggers pad
        // A master playlist, used after ID3 tags to show that the tags are stepped over before the
        // text is judged.
        const QByteArray master = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nv.m3u8\n";
        const QByteArray none;

        // Labelled as a playlist, the transport stream is still passed on as a stream, under
        // video/mp2t in place of its label.
        QTest::newRow("MPEG-TS labelled a playlist")
            << packet.repeated(4) << false << true << AnswerKind::Stream << QString()
            << QByteArray("video/mp2t") << 0;
        QTest::newRow("MPEG-TS, unlabelled, keeps its type")
            << packet.repeated(4) << false << false << AnswerKind::Stream << QString() << none << 0;
        // Two packets (376 bytes) are not yet enough to decide while more may come. Four packets
        // (752 bytes) decide, and so does a single packet once the answer is whole.
        QTest::newRow("MPEG-TS, two packets so far")
            << packet.repeated(2) << false << true << AnswerKind::Undecided << QString() << none
            << 0;
        QTest::newRow("MPEG-TS, one packet, whole") << packet << true << true << AnswerKind::Stream
                                                    << QString() << QByteArray("video/mp2t") << 0;
        // 'G' is the first byte of each packet above. A whole short text that starts with it stays
        // a text.
        QTest::newRow("a short text that begins with a G, whole")
            << QByteArray("Group/seg.ts\nhttp://127.0.0.1:2/x.ts\n") << true << true
            << AnswerKind::Text << QString() << none << 0;
        // Each packet follows 4 extra bytes, which makes 192-byte units.
        QTest::newRow("M2TS") << (QByteArray(4, '\0') + packet).repeated(4) << false << true
                              << AnswerKind::Stream << QString() << QByteArray("video/mp2t") << 0;
        // The explicit length 24 keeps the NUL bytes of the box.
        QTest::newRow("MP4") << QByteArray("\0\0\0\x18"
                                           "ftypisom\0\0\0\0isomiso2",
                                           24)
                             << false << true << AnswerKind::Stream << QString()
                             << QByteArray("video/mp4") << 0;
        QTest::newRow("fragmented MP4")
            << QByteArray("\0\0\0\x10"
                          "styp"
                          "msdh\0\0\0\0"
                          "\0\0\0\x08"
                          "moof",
                          24)
            << false << true << AnswerKind::Stream << QString() << QByteArray("video/mp4") << 0;
        // Three 417-byte frames in a row, which makes 1251 bytes.
        QTest::newRow("MPEG audio") << mp3Frame.repeated(3) << false << true << AnswerKind::Stream
                                    << QString() << QByteArray("audio/mpeg") << 0;
        // The filler 'U' holds no control byte, so the verdict rests on the frame headers alone.
        QTest::newRow("MPEG audio whose frames hold no control byte")
            << ("\xFF\xFB\x90\x64" + QByteArray(413, 'U')).repeated(3) << false << true
            << AnswerKind::Stream << QString() << QByteArray("audio/mpeg") << 0;
        QTest::newRow("ADTS AAC") << adts << false << true << AnswerKind::Stream << QString()
                                  << QByteArray("audio/aac") << 0;
        QTest::newRow("AC-3") << QByteArray("\x0B\x77\x12\x34\x56") << false << true
                              << AnswerKind::Stream << QString() << QByteArray("audio/ac3") << 0;
        QTest::newRow("WAVE") << QByteArray("RIFF\x24\x08\0\0WAVEfmt ", 16) << false << true
                              << AnswerKind::Stream << QString() << QByteArray("audio/wav") << 0;
        QTest::newRow("FLAC") << QByteArray("fLaC\0\0\0\x22\x10\x00", 10) << false << true
                              << AnswerKind::Stream << QString() << QByteArray("audio/flac") << 0;
        QTest::newRow("Ogg") << QByteArray("OggS\0\x02\0\0", 8) << false << true
                             << AnswerKind::Stream << QString() << QByteArray("audio/ogg") << 0;
        QTest::newRow("ID3 tag, then MPEG audio")
            << tag + mp3Frame.repeated(3) << false << true << AnswerKind::Stream << QString()
            << QByteArray("audio/mpeg") << 0;
        // Unlabelled and whole, the single 20-byte tag is counted in tagBytes and the playlist
        // behind it is judged as text.
        QTest::newRow("ID3 tag, then a playlist")
            << tag + master << true << false << AnswerKind::Text << QString() << none << 20;
        // Two tags in a row count 40 bytes.
        QTest::newRow("two ID3 tags, then a playlist")
            << tag + tag + master << true << true << AnswerKind::Text << QString() << none << 40;
        // Only 15 of the 20 tag bytes have come, so the answer is Undecided and no tag bytes are
        // counted yet.
        QTest::newRow("ID3 tag not yet whole")
            << tag.left(15) << false << false << AnswerKind::Undecided << QString() << none << 0;
        // A compressed body behind a tag is refused like one without a tag, and the refusal names
        // the format.
        QTest::newRow("ID3 tag, then gzip")
            << tag + QByteArray("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10) << false << false
            << AnswerKind::Text << QString("gzip") << none << 0;
        QTest::newRow("gzip") << QByteArray("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10) << false << true
                              << AnswerKind::Text << QString("gzip") << none << 0;
        QTest::newRow("xz") << QByteArray("\xFD\x37\x7A\x58\x5A\0\0\x04", 8) << false << false
                            << AnswerKind::Text << QString("xz") << none << 0;
        QTest::newRow("bzip2") << QByteArray("BZh91AY&SY\x01\x02") << false << false
                               << AnswerKind::Text << QString("bzip2") << none << 0;
        QTest::newRow("zstd") << QByteArray("\x28\xB5\x2F\xFD\x04\0", 6) << false << true
                              << AnswerKind::Text << QString("zstd") << none << 0;
        QTest::newRow("zlib") << QByteArray("\x78\x9C\x01\x02", 4) << false << false
                              << AnswerKind::Text << QString("zlib") << none << 0;
        // Judged by its first bytes, this box reads as zlib, so it is refused even though "ftyp"
        // follows.
        QTest::newRow("an MP4 box whose size begins as a zlib header")
            << QByteArray("\x08\x1D\0\0"
                          "ftypisom",
                          12)
            << false << true << AnswerKind::Text << QString("zlib") << none << 0;
        // A whole text that starts with the same letters is not refused.
        QTest::newRow("a text that begins as bzip2 would")
            << QByteArray("BZh.m3u8\n") << true << true << AnswerKind::Text << QString() << none
            << 0;
        // Wide Unicode without a byte order mark is refused, and the message names the encoding.
        QTest::newRow("UTF-16LE without a byte-order mark")
            << QByteArray("<\0M\0P\0D\0 \0", 10) << false << true << AnswerKind::Text
            << QString("UTF-16LE without a byte-order mark") << none << 0;
        QTest::newRow("UTF-16BE without a byte-order mark, unlabelled")
            << QByteArray("\0<\0M\0P\0D\0 ", 10) << false << false << AnswerKind::Text
            << QString("UTF-16BE without") << none << 0;
        QTest::newRow("UTF-32LE without a byte-order mark")
            << QByteArray("<\0\0\0M\0\0\0", 8) << false << false << AnswerKind::Text
            << QString("UTF-32LE without") << none << 0;
        QTest::newRow("UTF-32BE without a byte-order mark")
            << QByteArray("\0\0\0<\0\0\0M", 8) << false << true << AnswerKind::Text
            << QString("UTF-32BE without") << none << 0;
        QTest::newRow("UTF-16LE with its mark")
            << QByteArray("\xFF\xFE#\0E\0", 6) << false << true << AnswerKind::Text
            << QString("is in UTF-16LE") << none << 0;
        // The four size bytes look like a UTF-32BE mark, but "moof" follows. The bytes are then
        // taken as an MP4 box, a stream under video/mp4.
        QTest::newRow("an MP4 box whose size begins as a UTF-32BE mark")
            << QByteArray("\0\0\xFE\xFFmoof\0\0\0\x10mfhd", 16) << false << true
            << AnswerKind::Stream << QString() << QByteArray("video/mp4") << 0;
        // With only "mo" after the mark, both readings are still open, so the answer is Undecided.
        QTest::newRow("a UTF-32BE mark, and no more yet")
            << QByteArray("\0\0\xFE\xFFmo", 6) << false << true << AnswerKind::Undecided
            << QString() << none << 0;
        // A character after the mark makes it UTF-32BE text, and the answer is refused.
        QTest::newRow("a UTF-32BE mark before a character")
            << QByteArray("\0\0\xFE\xFF\0\0\0#", 8) << false << false << AnswerKind::Text
            << QString("is in UTF-32BE") << none << 0;
        // Each frame is 4 + 308 = 312 bytes. Its first two bytes read as a UTF-16LE mark, and the
        // expected verdict is a refusal rather than a stream.
        QTest::newRow("MPEG-1 Layer I audio, which begins as a UTF-16LE mark")
            << (QByteArray("\xFF\xFE\x90\x00", 4) + QByteArray(308, '\0')).repeated(3) << false
            << true << AnswerKind::Text << QString("is in UTF-16LE") << none << 0;
        // A frame header followed by a space and 600 'x' bytes, taken whole, counts as text.
        QTest::newRow("Latin-1 text that begins as an MPEG audio header")
            << "\xFF\xFB\x90\x64 " + QByteArray(600, 'x') << true << true << AnswerKind::Text
            << QString() << none << 0;
        // Bytes 4 to 8 spell "ftyp" as an MP4 box would, yet the whole answer stays a text.
        QTest::newRow("a playlist whose first bytes are also a box size")
            << QByteArray("#EXTftyp\n#EXTM3U\n") << true << true << AnswerKind::Text << QString()
            << none << 0;
        // With control bytes and no known format, the label decides: labelled gives Text here,
        // unlabelled gives Stream in the next row.
        QTest::newRow("labelled, control bytes, no known format")
            << QByteArray("#EXTM3U\n#\x01\n") << false << true << AnswerKind::Text << QString()
            << none << 0;
        QTest::newRow("unlabelled, control bytes, no known format")
            << QByteArray("\0\0\0\x18"
                          "abcdefgh",
                          12)
            << false << false << AnswerKind::Stream << QString() << none << 0;
    }
    // Each row is checked on kind, refusal, media type and tag bytes together.
    void judgedByTheBytes() {
        QFETCH(QByteArray, start);
        QFETCH(bool, whole);
        QFETCH(bool, labelled);
        QFETCH(AnswerKind, kind);
        QFETCH(QString, refusal);
        QFETCH(QByteArray, mediaType);
        QFETCH(int, tagBytes);
        const playback::AnswerJudgement judgement = playback::judgeAnswer(start, whole, labelled);
        QCOMPARE(judgement.kind, kind);
        // An empty refusal column demands no refusal at all; otherwise the message only has to
        // contain the given words.
        if (refusal.isEmpty())
            QVERIFY2(judgement.refusal.isEmpty(), qPrintable(judgement.refusal));
        else
            QVERIFY2(judgement.refusal.contains(refusal), qPrintable(judgement.refusal));
        QCOMPARE(judgement.mediaType, mediaType);
        // tagBytes is cast to qsizetype so that both sides of the comparison have the same type.
        QCOMPARE(judgement.tagBytes, qsizetype(tagBytes));
    }

    // Streams of the forms that servers send, whatever type or name they come under, and
    // the texts among them: judged once enough of their first bytes came (a first piece of
    // four bytes of an MP4 box is no UTF-32 text), passed as streams when they do not read
    // as text (subtitles, formats the relay does not know), texts where libVLC would read
    // them as lists.
    void streamsAndTextsOfEveryForm_data() {
        // Rows give the bytes so far, whether they are whole, the label, and the expected kind and
        // media type.
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QByteArray>("label"); // "": none, "type", "name" (a playlist's)
        QTest::addColumn<AnswerKind>("kind");
        QTest::addColumn<QByteArray>("mediaType");

        // The first boxes of files and segments as ffmpeg writes them.
        const QByteArray mp4 = QByteArray("\0\0\0\x20"
                                          "ftypisom\0\0\x02\0isomiso2avc1mp41"
                                          "\0\0\0\x08"
                                          "free\0\0\x07\x4cmdat",
                                          48);
        // 32 bytes, the same layout as the MP4 start with brand "3gp6".
        const QByteArray threeGp = QByteArray("\0\0\0\x20"
                                              "ftyp3gp6\0\0\x01\0"
                                              "3gp6isomiso2avc1",
                                              32);
        // 32 bytes, with brand "f4v " (trailing space) to keep the four-byte width.
        const QByteArray f4v = QByteArray("\0\0\0\x20"
                                          "ftypf4v \0\0\x02\0"
                                          "f4v isomiso2avc1",
                                          32);
        // A 32-byte "styp" box, the start of a segment.
        const QByteArray styp = QByteArray("\0\0\0\x20"
                                           "stypmsdh\0\0\0\0msdhmsixdashcmfc",
                                           32);
        // 20 explicit bytes plus 24 zeros, 44 bytes in all.
        const QByteArray sidx = QByteArray("\0\0\0\x2C"
                                           "sidx\x01\0\0\0\0\0\0\x01\0\0\x28\0",
                                           20) +
                                QByteArray(24, '\0');
        const QByteArray video("video/mp4");
        // A box header is 8 bytes. With 4, 5 or 7 of them the answer is Undecided, even under a
        // playlist type.
        for (const int piece : {4, 5, 7}) {
            const QByteArray name = QByteArray::number(piece) + " bytes so far";
            QTest::newRow("MP4, " + name) << mp4.left(piece) << false << QByteArray()
                                          << AnswerKind::Undecided << QByteArray();
            QTest::newRow("3GP under a playlist type, " + name)
                << threeGp.left(piece) << false << QByteArray("type") << AnswerKind::Undecided
                << QByteArray();
            QTest::newRow("fMP4 segment, styp, " + name)
                << styp.left(piece) << false << QByteArray() << AnswerKind::Undecided
                << QByteArray();
            QTest::newRow("fMP4 segment, sidx, " + name)
                << sidx.left(piece) << false << QByteArray() << AnswerKind::Undecided
                << QByteArray();
        }
        // At 8 bytes the box header is complete and the answer is a stream, still with no type
        // given since it is unlabelled.
        QTest::newRow("MP4, 8 bytes")
            << mp4.left(8) << false << QByteArray() << AnswerKind::Stream << QByteArray();
        // Under a playlist name the answer still plays as a stream, with video/mp4 replacing the
        // label.
        QTest::newRow("MP4 under a playlist name")
            << mp4 << false << QByteArray("name") << AnswerKind::Stream << video;
        QTest::newRow("3GP") << threeGp << false << QByteArray("type") << AnswerKind::Stream
                             << video;
        // F4V is unlabelled here, so the stream keeps its own type and mediaType stays empty.
        QTest::newRow("F4V") << f4v << false << QByteArray() << AnswerKind::Stream << QByteArray();
        QTest::newRow("fMP4 segment, styp")
            << styp << false << QByteArray("type") << AnswerKind::Stream << video;
        QTest::newRow("fMP4 segment, sidx")
            << sidx << false << QByteArray("type") << AnswerKind::Stream << video;

        // Subtitles that an HLS or DASH channel names.
        const QByteArray cues = "\n\n00:00:00.000 --> 00:00:02.000\nhttp://b.example/x.ts\n";
        // The cue lines contain an address line, yet WebVTT is passed on as a stream.
        QTest::newRow("WebVTT") << "WEBVTT" + cues << true << QByteArray() << AnswerKind::Stream
                                << QByteArray();
        QTest::newRow("WebVTT of HLS, behind a byte order mark")
            << "\xEF\xBB\xBFWEBVTT\nX-TIMESTAMP-MAP=MPEGTS:900000,LOCAL:00:00:00.000" + cues
            << false << QByteArray() << AnswerKind::Stream << QByteArray();
        QTest::newRow("WebVTT with a title") << "WEBVTT - Captions" + cues << true << QByteArray()
                                             << AnswerKind::Stream << QByteArray();
        // Under a playlist type, WebVTT gets text/vtt.
        QTest::newRow("WebVTT under a playlist type")
            << "WEBVTT" + cues << true << QByteArray("type") << AnswerKind::Stream
            << QByteArray("text/vtt");
        // Under a playlist name, the same bytes are judged as text.
        QTest::newRow("WebVTT under a playlist name, read as a list by it")
            << "WEBVTT" + cues << true << QByteArray("name") << AnswerKind::Text << QByteArray();
        // "WEBVT" may still become "WEBVTT", so no verdict is given yet.
        QTest::newRow("the start of WebVTT") << QByteArray("WEBVT") << false << QByteArray()
                                             << AnswerKind::Undecided << QByteArray();
        // "WEBVTTS" is not the WebVTT header, so the whole answer is a text.
        QTest::newRow("a word that begins as WebVTT")
            << QByteArray("WEBVTTS\nx.ts\n") << true << QByteArray() << AnswerKind::Text
            << QByteArray();

        // Formats the relay does not know, their first bytes as ffmpeg writes them.
        const QByteArray octets("application/octet-stream");
        // 600 bytes of 'U' after each head, so there are enough bytes to decide and none of them
        // is a control byte.
        const QByteArray tail(600, '\x55');
        const QList<std::pair<const char*, QByteArray>> unknown{
            {"AIFF", QByteArray("FORM\0\0\x0c\xae"
                                "AIFFCOMM\0\0\0\x12\0\x01\0\0",
                                24)},
            {"DTS", QByteArray("\x7f\xfe\x80\x01\xfc\x3c\x75\xb0\x36\xc0\x01\x38", 12)},
            {"raw H.264", QByteArray("\0\0\0\x01\x67\xf4\0\x0a\x91\x9b\x28\x8f", 12)},
            {"raw HEVC", QByteArray("\0\0\0\x01\x40\x01\x0c\x01\xff\xff\x04\x08", 12)},
            {"MXF", QByteArray("\x06\x0e\x2b\x34\x02\x05\x01\x01\x0d\x01\x02\x01", 12)},
            {"WavPack", QByteArray("wvpk\x16\x05\0\0\x10\x04\0\0", 12)},
        };
        // Each format gets three rows: under a playlist type it is a stream sent as
        // application/octet-stream, unlabelled it is a stream with its own type, and under a
        // playlist name it is judged as text.
        for (const auto& [name, head] : unknown) {
            QTest::newRow(QByteArray(name) + " under a playlist type")
                << head + tail << false << QByteArray("type") << AnswerKind::Stream << octets;
            QTest::newRow(QByteArray(name) + ", unlabelled")
                << head + tail << false << QByteArray() << AnswerKind::Stream << QByteArray();
            QTest::newRow(QByteArray(name) + " under a playlist name")
                << head + tail << false << QByteArray("name") << AnswerKind::Text << QByteArray();
        }
        // Under a playlist type, a list of addresses with a control byte is still a text.
        QTest::newRow("a list of addresses with a control byte, under a playlist type")
            << QByteArray("http://b.example/x.ts\n\x01\n") << true << QByteArray("type")
            << AnswerKind::Text << QByteArray();
        // A form feed between address lines keeps the answer a text.
        QTest::newRow("a playlist with a form feed, under a playlist type")
            << QByteArray("/live/a.ts\n\f\n/live/b.ts\n") << true << QByteArray("type")
            << AnswerKind::Text << QByteArray();
    }
    void streamsAndTextsOfEveryForm() {
        QFETCH(QByteArray, start);
        QFETCH(bool, whole);
        QFETCH(QByteArray, label);
        QFETCH(AnswerKind, kind);
        QFETCH(QByteArray, mediaType);
        // Any label counts as labelled, and only "name" sets the fourth argument.
        const playback::AnswerJudgement judgement =
            playback::judgeAnswer(start, whole, !label.isEmpty(), label == "name");
        // No row in this set is refused.
        QVERIFY2(judgement.refusal.isEmpty(), qPrintable(judgement.refusal));
        QCOMPARE(judgement.kind, kind);
        QCOMPARE(judgement.mediaType, mediaType);
    }

    // Through the relay: a server whose first piece of a body is a few bytes of an MP4 box
    // is waited for, and its stream plays.
    void relayWaitsForTheFirstBytes_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("piece");
        // A 32-byte styp box followed by 4096 filler bytes.
        const QByteArray segment = QByteArray("\0\0\0\x20"
                                              "stypmsdh\0\0\0\0msdhmsixdashcmfc",
                                              32) +
                                   QByteArray(4096, '\x11');
        // The same first pieces as above, now sent by a server that pauses after them.
        for (const int piece : {4, 5, 7}) {
            const QByteArray n = ", first piece " + QByteArray::number(piece) + " bytes";
            QTest::newRow("MP4" + n) << QByteArray("video/mp4") << ffmpegMp4("isom") << piece;
            QTest::newRow("3GP" + n) << QByteArray("video/3gpp") << ffmpegMp4("3gp6") << piece;
            // F4V arrives under an HLS playlist type, yet must pass as a stream.
            QTest::newRow("F4V under a playlist type" + n)
                << QByteArray("application/x-mpegurl") << ffmpegMp4("f4v ") << piece;
            QTest::newRow("fMP4 segment" + n)
                << QByteArray("video/iso.segment") << segment << piece;
        }
    }
    void relayWaitsForTheFirstBytes() {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        QFETCH(int, piece);
        // The body reaches the relay in two writes, 300 ms apart.
        PausingServer server(type, body, piece);
        playback::StreamRelay relay;
        // Without a listening relay, no address of it can be fetched.
        QVERIFY(relay.isListening());
        // beginPlay comes before an address of the relay is fetched, in every relay test here.
        relay.beginPlay();
        const Answer answer = fetch(QUrl(relay.relayAddress(server.url(QStringLiteral("/media")))));
        // On failure, the message shows the relay's refusal next to the status line.
        QVERIFY2(answer.status().contains(" 200 "),
                 answer.status() + " " + relay.refusal().toUtf8());
        // The whole body must arrive unchanged, including the part sent after the pause.
        QCOMPARE(answer.body, body);
    }

    // Through the relay: subtitles of an HLS channel (master, subtitle playlist, WebVTT file)
    // reach libVLC as the server wrote them; formats the relay does not know play under a
    // playlist's type; ffmpeg's DASH manifest, its start tag written over several lines,
    // under the types servers give it.
    void relayPassesWhatLibVlcAlonePlays() {
        // Every answer below is served by this one server; the relay fetches each path from it.
        LocalHttpServer server;
        QVERIFY(server.listen());
        // Each route gets one Content-Type header and a fixed body.
        const auto route = [&](const QString& path, const QByteArray& type,
                               const QByteArray& body) {
            LocalHttpServer::Route r;
            r.headers = {{"Content-Type", type}};
            r.body = body;
            server.setRoute(path, r);
        };
        const QByteArray hls("application/vnd.apple.mpegurl");
        // The subtitle URI in the master is relative ("subs/en.m3u8").
        route(QStringLiteral("/master.m3u8"), hls,
              "#EXTM3U\n#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"English\","
              "DEFAULT=YES,AUTOSELECT=YES,LANGUAGE=\"en\",URI=\"subs/en.m3u8\"\n"
              "#EXT-X-STREAM-INF:BANDWIDTH=200000,SUBTITLES=\"subs\"\nvideo.m3u8\n");
        route(QStringLiteral("/subs/en.m3u8"), hls,
              "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXT-X-PLAYLIST-TYPE:VOD\n"
              "#EXTINF:10.0,\nsubs.vtt\n#EXT-X-ENDLIST\n");
        const QByteArray vtt = "WEBVTT\nX-TIMESTAMP-MAP=MPEGTS:900000,LOCAL:00:00:00.000\n\n"
                               "00:00:00.000 --> 00:00:02.000\nFirst line\n\n"
                               "00:00:02.000 --> 00:00:04.000 align:start\n<i>Second</i> line\n";
        route(QStringLiteral("/subs/subs.vtt"), "text/vtt", vtt);

        playback::StreamRelay relay;
        relay.beginPlay();
        // The master is fetched through the relay, and the URI inside it is read back.
        const Answer master =
            fetch(QUrl(relay.relayAddress(server.url(QStringLiteral("/master.m3u8")))));
        // uri + 5 skips the 5 characters of `URI="`. The length runs from there to the closing
        // quote.
        const qsizetype uri = master.body.indexOf("URI=\"");
        QVERIFY2(uri >= 0, master.head + master.body);
        const QByteArray subtitles =
            master.body.mid(uri + 5, master.body.indexOf('"', uri + 5) - uri - 5);
        // The URI is fetched as it stands, so the test expects the relay to have put a full
        // address there.
        const Answer list = fetch(QUrl::fromEncoded(subtitles));
        // The subtitle playlist has six lines, and splitting at its final newline adds an empty
        // seventh.
        const QList<QByteArray> lines = list.body.split('\n');
        QCOMPARE(lines.size(), 7);
        QVERIFY2(lines[4].endsWith("/subs/subs.vtt"), list.body);
        const Answer cues = fetch(QUrl::fromEncoded(lines[4]));
        QVERIFY2(cues.status().contains(" 200 "), cues.status() + " " + relay.refusal().toUtf8());
        // The WebVTT file has to arrive byte for byte as served.
        QCOMPARE(cues.body, vtt);

        // An AIFF file under an HLS type, longer than a text may be.
        const QByteArray aiff = QByteArray("FORM\0\x18\0\x2e"
                                           "AIFFCOMM\0\0\0\x12\0\x01\0\0",
                                           24) +
                                QByteArray(1536 * 1024, '\x55');
        // The body is 24 + 1536 × 1024 = 1572888 bytes, served under an HLS type.
        route(QStringLiteral("/radio"), hls, aiff);
        const Answer stream = fetch(QUrl(relay.relayAddress(server.url(QStringLiteral("/radio")))));
        QVERIFY2(stream.status().contains(" 200 "),
                 stream.status() + " " + relay.refusal().toUtf8());
        // Under a playlist type, the unknown format goes out as application/octet-stream.
        QCOMPARE(stream.header("Content-Type"), QByteArray("application/octet-stream"));
        // The whole 1.5 MiB body must arrive unchanged.
        QVERIFY(stream.body == aiff);

        // ffmpeg's manifest, as "ffmpeg -f dash -single_file 1" writes it.
        const QByteArray manifest =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<MPD xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
            "\txmlns=\"urn:mpeg:dash:schema:mpd:2011\"\n"
            "\txmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
            "\txsi:schemaLocation=\"urn:mpeg:DASH:schema:MPD:2011 http://standards.iso.org/ittf/"
            "PubliclyAvailableStandards/MPEG-DASH_schema_files/DASH-MPD.xsd\"\n"
            "\tprofiles=\"urn:mpeg:dash:profile:isoff-live:2011\"\n"
            "\ttype=\"static\"\n"
            "\tmediaPresentationDuration=\"PT2.0S\"\n"
            "\tmaxSegmentDuration=\"PT1.0S\"\n"
            "\tminBufferTime=\"PT4.0S\">\n"
            "\t<Period id=\"0\" start=\"PT0.0S\">\n"
            "\t\t<AdaptationSet id=\"0\" contentType=\"video\" startWithSAP=\"1\">\n"
            "\t\t\t<Representation id=\"0\" mimeType=\"video/mp4\" codecs=\"avc1.f4000a\" "
            "bandwidth=\"14180\" width=\"64\" height=\"48\" sar=\"1:1\">\n"
            "\t\t\t\t<BaseURL>m-stream0.mp4</BaseURL>\n"
            "\t\t\t\t<SegmentList timescale=\"1000000\" duration=\"2000000\" "
            "startNumber=\"1\">\n"
            "\t\t\t\t\t<Initialization range=\"0-813\" />\n"
            "\t\t\t\t\t<SegmentURL mediaRange=\"814-3544\" indexRange=\"814-865\" />\n"
            "\t\t\t\t</SegmentList>\n\t\t\t</Representation>\n\t\t</AdaptationSet>\n"
            "\t</Period>\n</MPD>\n";
        // The same manifest is served under four types, and each must reach the client whole.
        for (const char* type :
             {"application/dash+xml", "text/xml", "text/plain", "application/octet-stream"}) {
            // The same path is routed again for each type, and beginPlay is called again before
            // every fetch.
            route(QStringLiteral("/dash/m.mpd"), type, manifest);
            relay.beginPlay();
            const Answer answer =
                fetch(QUrl(relay.relayAddress(server.url(QStringLiteral("/dash/m.mpd")))));
            QVERIFY2(answer.status().contains(" 200 "),
                     type + (" " + answer.status()) + " " + relay.refusal().toUtf8());
            // In the manifest the MPD start tag spans several lines, and it must still pass
            // unchanged.
            QCOMPARE(answer.body, manifest);
        }
    }

    // A mark counts only where what follows it could be that encoding's text: an MP4 box's
    // size can spell a UTF-32 mark, its type then spells no character.
    void wideEncodings_data() {
        // Each row gives bytes, the wide encoding expected ("" for none) and whether a byte order
        // mark was found.
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<bool>("marked");
        // The four size bytes read as a UTF-32BE mark, but "moof" spells no character, so no
        // encoding is reported.
        QTest::newRow("an MP4 box of 65279 bytes")
            << QByteArray("\0\0\xFE\xFFmoof\0\0\0\x10", 12) << QByteArray() << false;
        QTest::newRow("a UTF-32BE mark, then a character")
            << QByteArray("\0\0\xFE\xFF\0\0\0#", 8) << QByteArray("UTF-32BE") << true;
        // A mark with nothing after it still counts as UTF-32BE.
        QTest::newRow("a UTF-32BE mark alone")
            << QByteArray("\0\0\xFE\xFF", 4) << QByteArray("UTF-32BE") << true;
        // As UTF-32LE, the next unit would be a surrogate, which is no character. The bytes are
        // then read as UTF-16LE with its mark.
        QTest::newRow("a UTF-32LE mark, then a surrogate")
            << QByteArray("\xFF\xFE\0\0\x00\xD8\0\0", 8) << QByteArray("UTF-16LE") << true;
        QTest::newRow("a UTF-32LE mark, then a character")
            << QByteArray("\xFF\xFE\0\0#\0\0\0", 8) << QByteArray("UTF-32LE") << true;
        // Without a mark, the encoding is found from the pattern of NUL bytes, and marked is
        // false.
        QTest::newRow("UTF-16BE without a mark")
            << QByteArray("\0#\0E\0X\0T", 8) << QByteArray("UTF-16BE") << false;
    }
    // wasMarked starts as the opposite of the expected value, so a result not written by
    // wideEncodingOf fails the comparison. It is checked only when an encoding was found.
    void wideEncodings() {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, encoding);
        QFETCH(bool, marked);
        bool wasMarked = !marked;
        QCOMPARE(playback::wideEncodingOf(start, &wasMarked), encoding);
        if (!encoding.isEmpty())
            QCOMPARE(wasMarked, marked);
    }

    // Types are matched without regard to case, and parameters such as charset are ignored. The
    // ASX type counts as a playlist while the ASF type does not. Names are judged by their
    // extension, also without regard to case.
    void playlistTypesAndNames() {
        QVERIFY(playback::isPlaylistType("application/vnd.apple.mpegurl"));
        QVERIFY(playback::isPlaylistType("Audio/X-MpegURL; charset=utf-8"));
        QVERIFY(playback::isPlaylistType("application/dash+xml"));
        QVERIFY(playback::isPlaylistType("audio/x-scpls"));
        QVERIFY(playback::isPlaylistType("video/x-ms-asx"));
        QVERIFY(!playback::isPlaylistType("video/mp2t"));
        QVERIFY(!playback::isPlaylistType("audio/mpeg"));
        QVERIFY(!playback::isPlaylistType("video/x-ms-asf"));
        QVERIFY(playback::hasPlaylistName(QStringLiteral("/live/INDEX.M3U8")));
        QVERIFY(playback::hasPlaylistName(QStringLiteral("/a/list.pls")));
        QVERIFY(!playback::hasPlaylistName(QStringLiteral("/live/seg.ts")));
    }
};

// The test class is declared in this .cpp file with Q_OBJECT, so its moc output is included below.
QTEST_MAIN(TestAnswerKind)
#include "test_answer_kind.moc"
