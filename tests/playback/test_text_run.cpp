// Telling a text answer (a playlist, a manifest) from a stream by its first bytes: the
// player refuses a text past its first megabyte, so a stream must never look like one.
#include "playback/text_run.h"

#include <QTest>

class TestTextRun : public QObject {
    Q_OBJECT

private slots:
    void tellsTextFromStreams_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("text");
        QTest::addColumn<int>("length"); // text bytes before the first that is not text

        QTest::newRow("playlist, CR LF, UTF-8 name")
            << QByteArray("#EXTM3U\r\n#EXTINF:-1 tvg-id=\"n\",\xc3\x91oticias\r\nhttp://h/a\r\n")
            << true << 54;
        QTest::newRow("byte order mark and a tab")
            << QByteArray("\xef\xbb\xbf#EXTM3U\n#EXTINF:-1\tx\n") << true << 24;
        QTest::newRow("8-bit code page") << QByteArray("Kan\xe8l\n") << true << 6;
        QTest::newRow("XML manifest")
            << QByteArray("<?xml version=\"1.0\"?>\n<MPD type=\"dynamic\">") << true << 42;
        QTest::newRow("MPEG-TS") << QByteArray("\x47\x40\x00\x10\x00\x00\xb0\x0d", 8) << false << 2;
        QTest::newRow("MP3 with its tag") << QByteArray("ID3\x04\x00\x00", 6) << false << 3;
        QTest::newRow("AAC frames") << QByteArray("\xff\xf1\x50\x80\x02\x1f\xfc") << false << 4;
        QTest::newRow("MP4") << QByteArray("\x00\x00\x00\x18"
                                           "ftypisom",
                                           12)
                             << false << 0;
        QTest::newRow("FLV") << QByteArray("FLV\x01\x05\x00", 6) << false << 3;
        QTest::newRow("delete byte") << QByteArray("abc\x7f") << false << 3;
        QTest::newRow("form feed between pages of a list")
            << QByteArray("a.ts\n\f\nb.ts\n") << true << 12;
        QTest::newRow("vertical tab") << QByteArray("a\vb") << false << 1;
    }
    void tellsTextFromStreams() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, text);
        QFETCH(int, length);
        playback::TextRun whole;
        QCOMPARE(whole.add(bytes), text);
        QCOMPARE(whole.length(), length);
        // Fed a byte at a time, as the network may hand it over, the same.
        playback::TextRun bytewise;
        for (const char byte : bytes)
            bytewise.add(QByteArrayView(&byte, 1));
        QCOMPARE(bytewise.isText(), text);
        QCOMPARE(bytewise.length(), length);
    }
};

QTEST_MAIN(TestTextRun)
#include "test_text_run.moc"
