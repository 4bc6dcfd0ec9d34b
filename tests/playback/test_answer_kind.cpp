// What the stream relay takes for a text (read whole, limited, rewritten) and what for a
// stream (passed on): an answer libVLC reads as a playlist is a text wherever its control
// bytes fall.
#include "playback/answer_kind.h"
#include "playback/stream_bytes.h"

#include <QTest>

using playback::AnswerKind;

namespace {

// An ADTS frame of `length` bytes (AAC LC, 44.1 kHz, stereo), silent.
QByteArray adtsFrame(int length) {
    QByteArray frame("\xFF\xF1\x50\x80\x00\x1F\xFC", 7);
    frame[3] = char(0x80 | ((length >> 11) & 3));
    frame[4] = char((length >> 3) & 0xFF);
    frame[5] = char(((length & 7) << 5) | 0x1F);
    return frame + QByteArray(length - 7, '\0');
}

} // namespace

Q_DECLARE_METATYPE(AnswerKind)

class TestAnswerKind : public QObject {
    Q_OBJECT

private slots:
    void kindFromTheFirstBytes_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<AnswerKind>("kind");
        const QByteArray endless(600, 'x');
        QTest::newRow("HLS master, control byte on its second line")
            << QByteArray("#EXTM3U\n#\x01\n") << false << AnswerKind::Text;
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
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE#\0E\0", 6) << false << AnswerKind::Text;
        QTest::newRow("a beginning that may become a playlist")
            << QByteArray("  #EX") << false << AnswerKind::Undecided;
        QTest::newRow("which it does not")
            << QByteArray("  #EX\x01") << false << AnswerKind::Stream;
        QTest::newRow("MPEG-TS") << QByteArray("\x47\x40\x00\x10", 4) << false
                                 << AnswerKind::Stream;
        QTest::newRow("ASF after a tag-like byte")
            << QByteArray("<\x00\x01", 3) << false << AnswerKind::Stream;
        QTest::newRow("text, not yet enough")
            << QByteArray("hello") << false << AnswerKind::Undecided;
        QTest::newRow("short text, whole") << QByteArray("hello") << true << AnswerKind::Text;
        QTest::newRow("raw text, control byte late")
            << endless + '\x01' << false << AnswerKind::Text;
        QTest::newRow("raw text, control byte early")
            << QByteArray("abc\x01") + endless << false << AnswerKind::Stream;
    }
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
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("labelled");
        QTest::addColumn<AnswerKind>("kind");
        QTest::addColumn<QString>("refusal");      // what the refusal names; "" none
        QTest::addColumn<QByteArray>("mediaType"); // the type it goes on with
        QTest::addColumn<int>("tagBytes");

        const QByteArray packet = QByteArray("\x47\x40\x00\x10", 4) + QByteArray(184, '\xff');
        const QByteArray mp3Frame = "\xFF\xFB\x90\x64" + QByteArray(413, '\0'); // 128 kb/s
        QByteArray adts;
        for (int i = 0; i < 3; ++i)
            adts += adtsFrame(300);
        const QByteArray tag = QByteArray("ID3\x04\x00\x00\x00\x00\x00\x0a", 10) +
                               QByteArray(10, '\0'); // 20 bytes, as taggers pad
        const QByteArray master = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nv.m3u8\n";
        const QByteArray none;

        QTest::newRow("MPEG-TS labelled a playlist")
            << packet.repeated(4) << false << true << AnswerKind::Stream << QString()
            << QByteArray("video/mp2t") << 0;
        QTest::newRow("MPEG-TS, unlabelled, keeps its type")
            << packet.repeated(4) << false << false << AnswerKind::Stream << QString() << none << 0;
        QTest::newRow("MPEG-TS, two packets so far")
            << packet.repeated(2) << false << true << AnswerKind::Undecided << QString() << none
            << 0;
        QTest::newRow("MPEG-TS, one packet, whole") << packet << true << true << AnswerKind::Stream
                                                    << QString() << QByteArray("video/mp2t") << 0;
        QTest::newRow("a short text that begins with a G, whole")
            << QByteArray("Group/seg.ts\nhttp://127.0.0.1:2/x.ts\n") << true << true
            << AnswerKind::Text << QString() << none << 0;
        QTest::newRow("M2TS") << (QByteArray(4, '\0') + packet).repeated(4) << false << true
                              << AnswerKind::Stream << QString() << QByteArray("video/mp2t") << 0;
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
        QTest::newRow("MPEG audio") << mp3Frame.repeated(3) << false << true << AnswerKind::Stream
                                    << QString() << QByteArray("audio/mpeg") << 0;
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
        QTest::newRow("ID3 tag, then a playlist")
            << tag + master << true << false << AnswerKind::Text << QString() << none << 20;
        QTest::newRow("two ID3 tags, then a playlist")
            << tag + tag + master << true << true << AnswerKind::Text << QString() << none << 40;
        QTest::newRow("ID3 tag not yet whole")
            << tag.left(15) << false << false << AnswerKind::Undecided << QString() << none << 0;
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
        QTest::newRow("an MP4 box whose size begins as a zlib header")
            << QByteArray("\x08\x1D\0\0"
                          "ftypisom",
                          12)
            << false << true << AnswerKind::Text << QString("zlib") << none << 0;
        QTest::newRow("a text that begins as bzip2 would")
            << QByteArray("BZh.m3u8\n") << true << true << AnswerKind::Text << QString() << none
            << 0;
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
        QTest::newRow("an MP4 box whose size begins as a UTF-32BE mark")
            << QByteArray("\0\0\xFE\xFFmoof\0\0\0\x10mfhd", 16) << false << true
            << AnswerKind::Stream << QString() << QByteArray("video/mp4") << 0;
        QTest::newRow("a UTF-32BE mark, and no more yet")
            << QByteArray("\0\0\xFE\xFFmo", 6) << false << true << AnswerKind::Undecided
            << QString() << none << 0;
        QTest::newRow("a UTF-32BE mark before a character")
            << QByteArray("\0\0\xFE\xFF\0\0\0#", 8) << false << false << AnswerKind::Text
            << QString("is in UTF-32BE") << none << 0;
        QTest::newRow("MPEG-1 Layer I audio, which begins as a UTF-16LE mark")
            << (QByteArray("\xFF\xFE\x90\x00", 4) + QByteArray(308, '\0')).repeated(3) << false
            << true << AnswerKind::Text << QString("is in UTF-16LE") << none << 0;
        QTest::newRow("Latin-1 text that begins as an MPEG audio header")
            << "\xFF\xFB\x90\x64 " + QByteArray(600, 'x') << true << true << AnswerKind::Text
            << QString() << none << 0;
        QTest::newRow("a playlist whose first bytes are also a box size")
            << QByteArray("#EXTftyp\n#EXTM3U\n") << true << true << AnswerKind::Text << QString()
            << none << 0;
        QTest::newRow("labelled, control bytes, no known format")
            << QByteArray("#EXTM3U\n#\x01\n") << false << true << AnswerKind::Text << QString()
            << none << 0;
        QTest::newRow("unlabelled, control bytes, no known format")
            << QByteArray("\0\0\0\x18"
                          "abcdefgh",
                          12)
            << false << false << AnswerKind::Stream << QString() << none << 0;
    }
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
        if (refusal.isEmpty())
            QVERIFY2(judgement.refusal.isEmpty(), qPrintable(judgement.refusal));
        else
            QVERIFY2(judgement.refusal.contains(refusal), qPrintable(judgement.refusal));
        QCOMPARE(judgement.mediaType, mediaType);
        QCOMPARE(judgement.tagBytes, qsizetype(tagBytes));
    }

    // A mark counts only where what follows it could be that encoding's text: an MP4 box's
    // size can spell a UTF-32 mark, its type then spells no character.
    void wideEncodings_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<bool>("marked");
        QTest::newRow("an MP4 box of 65279 bytes")
            << QByteArray("\0\0\xFE\xFFmoof\0\0\0\x10", 12) << QByteArray() << false;
        QTest::newRow("a UTF-32BE mark, then a character")
            << QByteArray("\0\0\xFE\xFF\0\0\0#", 8) << QByteArray("UTF-32BE") << true;
        QTest::newRow("a UTF-32BE mark alone")
            << QByteArray("\0\0\xFE\xFF", 4) << QByteArray("UTF-32BE") << true;
        QTest::newRow("a UTF-32LE mark, then a surrogate")
            << QByteArray("\xFF\xFE\0\0\x00\xD8\0\0", 8) << QByteArray("UTF-16LE") << true;
        QTest::newRow("a UTF-32LE mark, then a character")
            << QByteArray("\xFF\xFE\0\0#\0\0\0", 8) << QByteArray("UTF-32LE") << true;
        QTest::newRow("UTF-16BE without a mark")
            << QByteArray("\0#\0E\0X\0T", 8) << QByteArray("UTF-16BE") << false;
    }
    void wideEncodings() {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, encoding);
        QFETCH(bool, marked);
        bool wasMarked = !marked;
        QCOMPARE(playback::wideEncodingOf(start, &wasMarked), encoding);
        if (!encoding.isEmpty())
            QCOMPARE(wasMarked, marked);
    }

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

QTEST_MAIN(TestAnswerKind)
#include "test_answer_kind.moc"
