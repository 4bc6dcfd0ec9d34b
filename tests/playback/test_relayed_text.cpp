// The texts the player's stream relay hands to libVLC: an M3U text (an HLS manifest) names
// only relay addresses afterwards, and any other text that names a non-web address is
// refused.
#include "playback/relayed_text.h"

#include <QTest>

namespace {

// Stands for the relay: a web address becomes "R(<address>)", any other "REFUSED".
QByteArray relayed(const QUrl& url) {
    return playback::isWebStreamAddress(url) ? "R(" + url.toEncoded() + ")" : "REFUSED";
}

} // namespace

class TestRelayedText : public QObject {
    Q_OBJECT

private slots:
    void textsAsLibVlcGetsThem_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected"); // "-" refused
        QTest::newRow("relative segment")
            << QByteArray("#EXTM3U\r\n#EXTINF:2,\r\nseg0.ts\r\n")
            << QByteArray("#EXTM3U\r\n#EXTINF:2,\r\nR(https://cdn.example/live/seg0.ts)\r\n");
        QTest::newRow("absolute path and absolute address")
            << QByteArray("#EXTM3U\n/a/1.ts\nhttp://other.example:8080/2.ts?t=1\n")
            << QByteArray("#EXTM3U\nR(https://cdn.example/a/1.ts)\n"
                          "R(http://other.example:8080/2.ts?t=1)\n");
        QTest::newRow("key and media attributes")
            << QByteArray("#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,URI=\"key.bin\",IV=0x1\n"
                          "#EXT-X-MEDIA:TYPE=AUDIO,URI=\"file:///etc/passwd\"\n")
            << QByteArray("#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,URI=\"R(https://cdn.example/"
                          "live/key.bin)\",IV=0x1\n#EXT-X-MEDIA:TYPE=AUDIO,URI=\"REFUSED\"\n");
        QTest::newRow("local and device entries")
            << QByteArray(
                   "\xEF\xBB\xBF#EXTM3U\n#EXTINF:-1,A\nfile:///etc/passwd\nv4l2:///dev/video0\n")
            << QByteArray("#EXTM3U\n#EXTINF:-1,A\nREFUSED\nREFUSED\n");
        QTest::newRow("manifest of web addresses")
            << QByteArray("<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\"><BaseURL>https://cdn."
                          "example/d/</BaseURL></MPD>")
            << QByteArray("<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\"><BaseURL>https://cdn."
                          "example/d/</BaseURL></MPD>");
        QTest::newRow("manifest naming a local file")
            << QByteArray("<MPD><BaseURL>file:///home/</BaseURL></MPD>") << QByteArray("-");
        QTest::newRow("address list naming a device")
            << QByteArray("http://a.example/1.ts\ndvb://frequency=1\n") << QByteArray("-");
    }
    void textsAsLibVlcGetsThem() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QString refusal;
        const std::optional<QByteArray> result = playback::relayedText(
            text, QUrl(QStringLiteral("https://cdn.example/live/index.m3u8")), relayed, &refusal);
        if (expected == "-") {
            QVERIFY(!result);
            QVERIFY(!refusal.isEmpty());
            return;
        }
        QVERIFY2(result, qPrintable(refusal));
        QCOMPARE(*result, expected);
    }
};

QTEST_MAIN(TestRelayedText)
#include "test_relayed_text.moc"
