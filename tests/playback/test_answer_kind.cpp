// What the stream relay takes for a text (read whole, limited, rewritten) and what for a
// stream (passed on): an answer libVLC reads as a playlist is a text wherever its control
// bytes fall.
#include "playback/answer_kind.h"

#include <QTest>

using playback::AnswerKind;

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
