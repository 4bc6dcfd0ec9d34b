/*
 * Pins down how UTF8::Decode_UTF8, its line form decodeLine and the Convert_to_UTF8 pair treat raw
 * bytes, percent escapes, zero characters and bad UTF-8, using Qt Test tables. Each *_data slot
 * fills a table of input and expected text, and the slot of the same name without _data runs once
 * per row. decode checks both the QByteArray and QByteArrayView overloads against one table.
 * lineDecodingMatchesTheRoundTrip reuses that same table to require that decodeLine equals
 * decoding, encoding with To_UTF8 and reading back with From_UTF8. The remaining slots cover the
 * cut at the first zero character, text holding one character per byte, and the encoding and
 * reading functions on their own.
 */
#include "store/utf8.h"

#include <QTest>

namespace {

// Builds a QString one UTF-16 unit at a time, so rows can hold zero characters and lone units that
// a string literal would end early or could not spell; chars({u'a', 0, u'b'}) has length three.
QString chars(std::initializer_list<char16_t> units) {
    QString text;
    for (char16_t unit : units)
        text.append(QChar(unit));
    return text;
}

} // namespace

class TestUtf8 : public QObject {
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    // Shares decode's rows, so every decoding case is also checked against decodeLine.
    void lineDecodingMatchesTheRoundTrip_data() { decode_data(); }
    void lineDecodingMatchesTheRoundTrip();
    void lineDecodingCutsAtTheFirstNul_data();
    void lineDecodingCutsAtTheFirstNul();
    void decodeTakesTextHoldingOneCharacterPerByte();
    void toUtf8StopsAtNul_data();
    void toUtf8StopsAtNul();
    void fromUtf8();
};

void TestUtf8::decode_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("plain ascii") << QByteArray("Channel One") << QStringLiteral("Channel One");
    QTest::newRow("raw utf-8") << QByteArray("caf\xC3\xA9") << QStringLiteral(u"café");
    QTest::newRow("escaped utf-8") << QByteArray("caf%C3%A9") << QStringLiteral(u"café");
    QTest::newRow("escape lower case") << QByteArray("caf%c3%a9") << QStringLiteral(u"café");
    QTest::newRow("escaped percent") << QByteArray("50%25") << QStringLiteral("50%");
    QTest::newRow("mixed escapes and raw")
        << QByteArray("%C4%8Ce\xC5\xA1ka %2B") << QStringLiteral(u"Češka +");
    QTest::newRow("cyrillic raw") << QByteArray("\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB2\xD1\x8B\xD0\xB9")
                                  << QStringLiteral(u"Первый");
    QTest::newRow("four byte sequence")
        << QByteArray("%F0%9F%93%BA tv") << QStringLiteral(u"\U0001F4FA tv");
    // A trailing '%' with no hex digit after it decodes to a zero character rather than being
    // dropped or kept, and a single trailing digit gives that digit's value, so "50%4" ends in
    // U+0004.
    QTest::newRow("percent at the end") << QByteArray("50%") << (QStringLiteral("50") + QChar(0));
    QTest::newRow("percent and one digit at the end")
        << QByteArray("50%4") << (QStringLiteral("50") + QChar(4));
    QTest::newRow("percent and one letter at the end")
        << QByteArray("ab%z") << (QStringLiteral("ab") + QChar(0));
    // After '%', two characters are taken and the value is built only from the hex digits before
    // the first other character: "a%4zb" gives U+0004, "a%z4b" gives zero and swallows the 4, and
    // "%%41" gives zero and leaves the '1'.
    QTest::newRow("no hex digits") << QByteArray("a%zzb") << chars({u'a', 0, u'b'});
    QTest::newRow("one hex digit then other") << QByteArray("a%4zb") << chars({u'a', 4, u'b'});
    QTest::newRow("other then hex digit") << QByteArray("a%z4b") << chars({u'a', 0, u'b'});
    // Space, tab and line feed inside an escape are skipped and do not use up one of its two
    // characters; a carriage return is not skipped and counts as a non-hex character.
    QTest::newRow("blank before digit ignored") << QByteArray("a% 9b") << chars({u'a', 9, u'b'});
    QTest::newRow("tab after digit ignored") << QByteArray("a%4\tb") << chars({u'a', 4, u'b'});
    QTest::newRow("line feed ignored") << QByteArray("a%\n7b") << chars({u'a', 7, u'b'});
    QTest::newRow("carriage return stops") << QByteArray("a%\r7b") << chars({u'a', 0, u'b'});
    QTest::newRow("escape swallows a percent") << QByteArray("%%41") << chars({0, u'1'});
    // The store keeps no character Qt's SQLite driver would read back otherwise.
    QTest::newRow("U+FFFE raw") << QByteArray("\xEF\xBF\xBENews")
                                << chars({0xFFFD, u'N', u'e', u'w', u's'});
    QTest::newRow("U+FFFE escaped")
        << QByteArray("%EF%BF%BENews") << chars({0xFFFD, u'N', u'e', u'w', u's'});
    QTest::newRow("U+FFFF raw after text")
        << QByteArray("TV\xEF\xBF\xBF") << chars({u'T', u'V', 0xFFFD});
    // U+FEFF is kept after other text; only a leading one is dropped, as the row "leading mark
    // dropped before a bad byte" shows.
    QTest::newRow("U+FEFF raw kept inside") << QByteArray("a\xEF\xBB\xBF") << chars({u'a', 0xFEFF});
    // Here a zero character, escaped or raw, does not end the text; only decodeLine and To_UTF8
    // cut at it.
    QTest::newRow("escaped zero keeps the rest") << QByteArray("a%00b") << chars({u'a', 0, u'b'});
    QTest::newRow("raw zero byte") << QByteArray("a\0b", 3) << chars({u'a', 0, u'b'});
    QTest::newRow("lone latin-1 byte") << QByteArray("caf\xE9") << QStringLiteral(u"caf\uFFFD");
    QTest::newRow("escaped lone byte") << QByteArray("caf%E9!") << QStringLiteral(u"caf\uFFFD!");
    QTest::newRow("truncated sequence") << QByteArray("\xC3(") << QStringLiteral(u"\uFFFD(");
    // Escapes become bytes before UTF-8 is decoded, so an escaped lead byte and a raw continuation
    // byte join into one character.
    QTest::newRow("escape then raw continuation") << QByteArray("%C3\xA9") << QStringLiteral(u"é");
    // One U+FFFD per maximal ill-formed subsequence: a lead byte with the continuation bytes
    // that may follow it, up to the first that may not; any other bad byte alone.
    QTest::newRow("lone surrogate")
        << QByteArray("\xED\xA0\x80!") << chars({0xFFFD, 0xFFFD, 0xFFFD, u'!'});
    QTest::newRow("three-byte sequence cut short") << QByteArray("\xE1\x80"
                                                                 "A")
                                                   << chars({0xFFFD, u'A'});
    QTest::newRow("four-byte sequence cut short") << QByteArray("\xF0\x9F\x93"
                                                                "A")
                                                  << chars({0xFFFD, u'A'});
    QTest::newRow("escaped sequence cut short")
        << QByteArray("%F0%9F%93A") << chars({0xFFFD, u'A'});
    QTest::newRow("sequence cut short at the end")
        << QByteArray("TV\xF0\x9F") << chars({u'T', u'V', 0xFFFD});
    QTest::newRow("two sequences cut short")
        << QByteArray("\xE1\x80\xE1\x80") << chars({0xFFFD, 0xFFFD});
    // C0 never starts a sequence, so C0 and AF give two replacements; E0 needs A0 to BF next, so
    // E0, 80 and AF give three more, five in all.
    QTest::newRow("overlong forms")
        << QByteArray("\xC0\xAF\xE0\x80\xAF") << chars({0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD});
    // F4 may be followed only by 80 to 8F, so all four bytes are replaced one by one.
    QTest::newRow("above U+10FFFF")
        << QByteArray("\xF4\x90\x80\x80") << chars({0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD});
    // The cut-short E1 80 gives one U+FFFD, then a real U+FFFD follows, then U+FFFE is replaced:
    // three equal characters.
    QTest::newRow("cut short before U+FFFD and U+FFFE")
        << QByteArray("\xE1\x80\xEF\xBF\xBD\xEF\xBF\xBE") << chars({0xFFFD, 0xFFFD, 0xFFFD});
    QTest::newRow("four-byte character, then a stray byte")
        << QByteArray("\xF0\x9F\x93\xBA\x80") << QStringLiteral(u"\U0001F4FA\uFFFD");
    QTest::newRow("leading mark dropped before a bad byte") << QByteArray("\xEF\xBB\xBF\xE1\x80"
                                                                          "a")
                                                            << chars({0xFFFD, u'a'});
    // The zero byte ends the E1 sequence early, giving U+FFFD, and is kept; the 80 after it has no
    // lead byte and is replaced alone.
    QTest::newRow("zero byte inside bad bytes")
        << QByteArray("\xE1\0\x80", 3) << chars({0xFFFD, 0, 0xFFFD});
}

void TestUtf8::decode() {
    QFETCH(QByteArray, raw);
    QFETCH(QString, expected);
    const QString decoded = UTF8::Decode_UTF8(raw);
    QCOMPARE(decoded, expected);
    // The view overload must give exactly what the array overload gives for every row.
    QCOMPARE(UTF8::Decode_UTF8(QByteArrayView(raw)), expected);
}

// decodeLine must equal a write and a read: decode, encode with To_UTF8 (which stops at the first
// zero) and read back, so rows that hold a zero expect a cut here but not in decode.
void TestUtf8::lineDecodingMatchesTheRoundTrip() {
    QFETCH(QByteArray, raw);
    const QString roundTrip =
        Convert_to_UTF8::From_UTF8(Convert_to_UTF8::To_UTF8(UTF8::Decode_UTF8(raw)));
    QCOMPARE(UTF8::decodeLine(raw), roundTrip);
}

void TestUtf8::lineDecodingCutsAtTheFirstNul_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("expected");

    QTest::newRow("raw zero") << QByteArray("ab\0cd", 5) << QStringLiteral("ab");
    QTest::newRow("escaped zero") << QByteArray("ab%00cd") << QStringLiteral("ab");
    // The trailing '%' decodes to a zero character, so the line ends just before it.
    QTest::newRow("trailing percent")
        << QByteArray("#EXTINF:-1,News%") << QStringLiteral("#EXTINF:-1,News");
    QTest::newRow("zero first") << QByteArray("\0abc", 4) << QString();
    QTest::newRow("escape after the cut ignored")
        << QByteArray("a\0%C3%A9", 8) << QStringLiteral("a");
    // The lone C3 before the zero still yields its U+FFFD before the cut.
    QTest::newRow("truncated sequence before zero")
        << QByteArray("a\xC3\0b", 4) << QStringLiteral(u"a\uFFFD");
    QTest::newRow("no zero") << QByteArray("http://x/a%20b") << QStringLiteral("http://x/a b");
}

void TestUtf8::lineDecodingCutsAtTheFirstNul() {
    QFETCH(QByteArray, raw);
    QFETCH(QString, expected);
    QCOMPARE(UTF8::decodeLine(raw), expected);
    // The same expectations must hold for the round trip, so decodeLine and the path through
    // To_UTF8 cannot part ways.
    QCOMPARE(Convert_to_UTF8::From_UTF8(Convert_to_UTF8::To_UTF8(UTF8::Decode_UTF8(raw))),
             expected);
}

void TestUtf8::decodeTakesTextHoldingOneCharacterPerByte() {
    // The INI reader hands values over as one character per stored byte.
    const QString stored = QString::fromLatin1("caf\xC3\xA9 %C4%8C");
    QCOMPARE(UTF8::Decode_UTF8(stored), QStringLiteral(u"café Č"));
    QCOMPARE(UTF8::Decode_UTF8(QString()), QString());
}

void TestUtf8::toUtf8StopsAtNul_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ascii") << QStringLiteral("abc") << QByteArray("abc");
    QTest::newRow("non-ascii") << QStringLiteral(u"Češka")
                               << QByteArray("\xC4\x8C"
                                             "e\xC5\xA1ka");
    QTest::newRow("nul in the middle") << chars({u'a', u'b', 0, u'c'}) << QByteArray("ab");
    QTest::newRow("nul first") << chars({0, u'a'}) << QByteArray();
}

void TestUtf8::toUtf8StopsAtNul() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    const QByteArray bytes = Convert_to_UTF8::To_UTF8(text);
    QCOMPARE(bytes, expected);
    // Beyond matching the row, the encoded bytes must contain no zero byte at all.
    QVERIFY(!bytes.contains('\0'));
}

void TestUtf8::fromUtf8() {
    // A null and an empty array both give an empty string; a zero byte is kept and an invalid byte
    // becomes U+FFFD.
    QCOMPARE(Convert_to_UTF8::From_UTF8(QByteArray()), QString());
    QCOMPARE(Convert_to_UTF8::From_UTF8(QByteArray("")), QString());
    QCOMPARE(Convert_to_UTF8::From_UTF8(QByteArray("\xC5\xA1")), QStringLiteral(u"š"));
    QCOMPARE(Convert_to_UTF8::From_UTF8(QByteArray("a\xFF")), QStringLiteral(u"a\uFFFD"));
    QCOMPARE(Convert_to_UTF8::From_UTF8(QByteArray("a\0b", 3)), chars({u'a', 0, u'b'}));
}

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestUtf8)
#include "test_utf8.moc"
