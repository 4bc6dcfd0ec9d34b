// Folding straight from UTF-8 bytes must give exactly what decoding, folding and encoding
// through QString gives: names folded one way and search texts the other must still meet.
#include "store/case_fold.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The reference result: QString decodes the bytes, folds the case and encodes again, so whatever
// its decoder makes of bad bytes is also what foldCase must give.
QByteArray throughQString(const QByteArray& text) {
    return QString::fromUtf8(text).toCaseFolded().toUtf8();
}

QByteArray folded(const QByteArray& text) {
    // The output starts with unrelated text, so a foldCase that appends to it or keeps its old
    // length would fail every comparison.
    QByteArray out = "left over from an earlier, longer name";
    store::foldCase(text, out);
    return out;
}

// The input bytes come from the same encoder as the reference, so only the folding can differ.
QByteArray utf8Of(char32_t character) {
    return QString::fromUcs4(&character, 1).toUtf8();
}

} // namespace

class TestCaseFold : public QObject {
    Q_OBJECT

private slots:
    void everyCharacterOfTheBasicPlane();
    void awkwardBytes_data();
    void awkwardBytes();
    void randomMixtures();
};

// Each character alone and between ASCII, so neither the folding of one character nor its
// encoding can drift from QString's.
void TestCaseFold::everyCharacterOfTheBasicPlane() {
    int differences = 0;
    // Code points below 0x80 are covered by the ASCII around each character in the second text.
    for (char32_t character = 0x80; character <= 0xFFFF; ++character) {
        // U+D800..U+DFFF are skipped because they are surrogate halves, not characters that can be
        // encoded alone.
        if (character >= 0xD800 && character <= 0xDFFF)
            continue;
        const QByteArray alone = utf8Of(character);
        // The second copy, placed after other bytes, checks that folding does not depend on the
        // character being first.
        const QByteArray between = "Ab" + alone + "Zz" + alone;
        if (folded(alone) != throughQString(alone) || folded(between) != throughQString(between)) {
            // Only the first five differences are printed, but the count covers every character,
            // so the final comparison still fails on any difference.
            if (++differences <= 5)
                qWarning("U+%04X folds to %s, QString gives %s", unsigned(character),
                         folded(alone).toHex(' ').constData(),
                         throughQString(alone).toHex(' ').constData());
        }
    }
    QCOMPARE(differences, 0);
}

void TestCaseFold::awkwardBytes_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ASCII") << QByteArray("News 24 HD [a] 50% _x_");
    QTest::newRow("Central European") << QByteArray("ČT ŠPORT Ďábel Żółw");
    QTest::newRow("Cyrillic") << QByteArray("НОВОСТИ Россия 24");
    QTest::newRow("Kelvin sign and long s") << QByteArray("\xE2\x84\xAA\xC5\xBF");
    // In rows like this the folded text has a different byte length from the input, so the output
    // length cannot simply follow the input's.
    QTest::newRow("two bytes growing to three") << QByteArray("\xC8\xBA\xC8\xBE");
    QTest::newRow("beyond the basic plane") << QByteArray("\xF0\x90\x90\x80 Deseret");
    QTest::newRow("byte order mark first") << QByteArray("\xEF\xBB\xBFName");
    QTest::newRow("byte order mark inside") << QByteArray("Na\xEF\xBB\xBFme");
    // From here on the rows are malformed UTF-8, and foldCase must replace each bad sequence
    // exactly as QString's decoder does.
    QTest::newRow("lone continuation byte") << QByteArray("ab\x80 cd");
    QTest::newRow("cut two-byte sequence") << QByteArray("ab\xC4");
    QTest::newRow("cut three-byte sequence") << QByteArray("ab\xE2\x84");
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF");
    QTest::newRow("overlong three-byte") << QByteArray("\xE0\x80\xAF");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
    QTest::newRow("beyond Unicode") << QByteArray("\xF4\x90\x80\x80");
    QTest::newRow("invalid lead") << QByteArray("\xFF\xFE");
    // The length is given explicitly so the NUL stays in the data instead of ending the literal.
    QTest::newRow("NUL inside") << QByteArray("A\0B", 3);
}

void TestCaseFold::awkwardBytes() {
    QFETCH(QByteArray, text);
    QCOMPARE(folded(text), throughQString(text));
}

// Texts cut at random from pieces of every kind, good and bad.
void TestCaseFold::randomMixtures() {
    // The list holds whole characters of one to four bytes and also stray or cut sequences, so
    // joining them puts bad bytes before and after good ones.
    const QList<QByteArray> pieces = {"a",        "Z",
                                      " ",        "%",
                                      "\xC4\x8C", "\xC5\xA1",
                                      "\xD0\x96", "\xE2\x84\xAA",
                                      "\xC8\xBA", "\xF0\x9F\x98\x80",
                                      "\x80",     "\xC3",
                                      "\xE2\x82", "\xEF\xBB\xBF",
                                      "\xCE\xA3", "\xC3\x9F"};
    // A fixed seed makes every run build the same texts, so a failure can be repeated.
    QRandomGenerator random(20261215);
    for (int round = 0; round < 20000; ++round) {
        QByteArray text;
        // The upper bound is exclusive, so each text joins 1 to 7 pieces.
        const int count = random.bounded(1, 8);
        for (int at = 0; at < count; ++at)
            text += pieces[random.bounded(int(pieces.size()))];
        // On failure the text is printed as hex so the exact bytes can be rebuilt.
        QVERIFY2(folded(text) == throughQString(text), text.toHex(' ').constData());
    }
}

QTEST_GUILESS_MAIN(TestCaseFold)
#include "test_case_fold.moc"
