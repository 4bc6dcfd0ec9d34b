// The tvg-id text rules on their own: the ids Generate makes, which tvg-ids count as none,
// the tags Generate takes off tvg-names, Replace's exact matching and the cleaning of the
// EPG search text.
#include "epg/tvg_id_rules.h"
#include "support/letter_case_reference.h"

#include <QtTest>

// Tests the pure text functions from epg/tvg_id_rules.h without a database: generatedTvgId,
// isNoIdentifier, strippedTvgName, replacedTvgId and cleanedSearchText. Each check is a
// data-driven pair. The _data slot declares named columns and adds rows, and QtTest then runs the
// slot of the same name once per row. Inside that slot, QFETCH reads the row by the column name
// and type, so renaming a column means changing both slots.
class TestTvgIdRules : public QObject {
    Q_OBJECT

private slots:
    void generatedIds_data();
    void generatedIds();
    void everyLetterLowerCasedOneForOne();
    void noIdentifierValues_data();
    void noIdentifierValues();
    void tvgNameTags_data();
    void tvgNameTags();
    void replaceIsExact_data();
    void replaceIsExact();
    void searchText_data();
    void searchText();
};

// Rows of a channel name, a country code and the id Generate makes from them. Tags are cut in
// their exact letter case, blanks and dashes are dropped, "&" becomes "and", the listed Croatian
// letters fold to ASCII, and the rest is lowered. The result is joined to the lowered code with a
// dot. Example: "Sport Klub 1 HD" with "uk" loses "HD", then its blanks, becoming "sportklub1",
// and then "sportklub1.uk".
void TestTvgIdRules::generatedIds_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("id");
    QTest::newRow("quality tag") << "Sport Klub 1 HD"
                                 << "uk"
                                 << "sportklub1.uk";
    QTest::newRow("region tag in brackets") << "HRT 1 (Hr)"
                                            << "uk"
                                            << "hrt1.uk";
    // The "Hr" tag is cut even at the start of a word: "Nova Hrvatska" loses "Hr" and leaves "Nova
    // vatska", which gives "novavatska".
    QTest::newRow("tag at a word's start") << "Nova Hrvatska"
                                           << "uk"
                                           << "novavatska.uk";
    QTest::newRow("dash") << "Arena Sport 1 - Premium"
                          << "uk"
                          << "arenasport1premium.uk";
    QTest::newRow("ampersand") << "Kanal A & B"
                               << "uk"
                               << "kanalaandb.uk";
    QTest::newRow("capital Z caron") << QString::fromUtf8("Žena TV") << "uk"
                                     << "zenatv.uk";
    // Capital D stroke folds to two letters, "dj", not one.
    QTest::newRow("capital D stroke") << QString::fromUtf8("Đak") << "uk"
                                      << "djak.uk";
    QTest::newRow("c acute, c caron, s caron") << QString::fromUtf8("Ćić Šuma") << "hr"
                                               << "cicsuma.hr";
    QTest::newRow("cut before bracket") << "Pink (Music)"
                                        << "uk"
                                        << "pink.uk";
    // Everything from the bracket on is dropped, so nothing of the name is left, yet the dot and
    // code still follow. The empty name at the end gives the same ".uk".
    QTest::newRow("bracket only") << "(Test)"
                                  << "uk"
                                  << ".uk";
    QTest::newRow("DE tag") << "Sky DE"
                            << "uk"
                            << "sky.uk";
    QTest::newRow("de is no tag") << "Sky de"
                                  << "uk"
                                  << "skyde.uk";
    // Tags are removed in their exact letter case only.
    QTest::newRow("De is a tag, de is none") << "Sky De de"
                                             << "uk"
                                             << "skyde.uk";
    // Only the exact-case "DE" and "De" count as tags, so "dE" stays and is simply lowered to
    // "de".
    QTest::newRow("dE is no tag") << "Sky dE"
                                  << "uk"
                                  << "skyde.uk";
    QTest::newRow("Hr is a tag, hr is none") << "Nova Hrvatska hr"
                                             << "hr"
                                             << "novavatskahr.hr";
    QTest::newRow("sD is no tag") << "Kanal HD hd sD"
                                  << "uk"
                                  << "kanalsd.uk";
    QTest::newRow("fHD is no tag") << "Kanal fHD"
                                   << "uk"
                                   << "kanalfhd.uk";
    // Lower case one letter for one: no combining dot the user cannot see.
    QTest::newRow("capital dotted I")
        << QStringLiteral("TRT MÜZİK") << "tr" << QStringLiteral("trtmüzik.tr");
    // Each letter is lowered on its own: "I" becomes "i", dotless "ı" stays as it is, and the code
    // "TR" is lowered to "tr".
    QTest::newRow("i, ı, I") << QStringLiteral("iıI Kanal") << "TR"
                             << QStringLiteral("iıikanal.tr");
    QTest::newRow("capital dotted I in the code")
        << "Kanal" << QStringLiteral("Tİ") << QStringLiteral("kanal.ti");
    // The capital with iota below lowers to its single lower-case code point, not to a two-letter
    // spelling.
    QTest::newRow("Greek capital with iota below")
        << QStringLiteral("ᾈδης") << "gr" << QStringLiteral("ᾀδης.gr");
    QTest::newRow("code lowered") << "Sport Klub 1 HD"
                                  << "UK"
                                  << "sportklub1.uk";
    // The code is neither trimmed nor checked, so a lone blank is kept after the dot.
    QTest::newRow("code of one blank") << "Sport"
                                       << " "
                                       << "sport. ";
    // Codec names such as "H265" are no tag for the id, although strippedTvgName does cut "HEVC".
    QTest::newRow("codec tag stays") << "Kanal H265"
                                     << "uk"
                                     << "kanalh265.uk";
    // Only the plain blank is dropped; a tab stays inside the id.
    QTest::newRow("tab stays") << "A\tB"
                               << "uk"
                               << "a\tb.uk";
    QTest::newRow("empty name") << ""
                                << "uk"
                                << ".uk";
}

void TestTvgIdRules::generatedIds() {
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, id);
    QCOMPARE(epg::generatedTvgId(name, code), id);
}

// Every code point of the first two planes in a name, against the lower case worked out
// from Unicode's full mappings: one code point for one, never a mark the user cannot see.
void TestTvgIdRules::everyLetterLowerCasedOneForOne() {
    using namespace letter_case_reference;
    // What the id drops or spells out itself, and the letters folded to ASCII.
    const QString ownRules = QStringLiteral(" -&(žčćđšŽČĆĐŠ");
    // Every mismatch is counted, but only the first five are printed, which keeps a broad failure
    // from flooding the log.
    int differences = 0;
    // Covers U+0000 to U+1FFFF, the Basic Multilingual Plane and plane 1, one code point at a
    // time.
    for (char32_t character = 0; character <= 0x1FFFF; ++character) {
        // Skips the surrogate range D800–DFFF, which holds no characters on its own. It also skips
        // the characters in ownRules, whose results follow the id's own rules instead of plain
        // lower-casing.
        if ((character >= 0xD800 && character <= 0xDFFF) || ownRules.contains(textOf(character)))
            continue;
        const QString letter = textOf(character);
        // The leading "X" must come out as "x", so each name is non-empty. A character that
        // vanishes then gives "x.tr", not just ".tr".
        const QString expected = u'x' + textOf(expectedLower(character)) + QStringLiteral(".tr");
        // The counter rises only on a mismatch, because && evaluates its right side only when the
        // ids differ. The id is rebuilt inside the warning purely for printing.
        if (epg::generatedTvgId(u'X' + letter, QStringLiteral("TR")) != expected &&
            ++differences <= 5)
            qWarning("U+%04X gives %s", unsigned(character),
                     qPrintable(epg::generatedTvgId(u'X' + letter, QStringLiteral("TR"))));
    }
    QCOMPARE(differences, 0);
}

// These rows show that a Null value, an empty text, "EXT", "ext" and the text "Null" all count as
// no id. A single blank and "ext2" count as real ids, so Generate leaves them alone.
void TestTvgIdRules::noIdentifierValues_data() {
    QTest::addColumn<QVariant>("tvgid");
    QTest::addColumn<bool>("none");
    QTest::newRow("null") << QVariant() << true;
    QTest::newRow("empty") << QVariant(QString()) << true;
    QTest::newRow("EXT") << QVariant(QStringLiteral("EXT")) << true;
    QTest::newRow("ext") << QVariant(QStringLiteral("ext")) << true;
    QTest::newRow("Null text") << QVariant(QStringLiteral("Null")) << true;
    QTest::newRow("one blank") << QVariant(QStringLiteral(" ")) << false;
    QTest::newRow("ext2") << QVariant(QStringLiteral("ext2")) << false;
    QTest::newRow("real id") << QVariant(QStringLiteral("sport1.uk")) << false;
}

void TestTvgIdRules::noIdentifierValues() {
    QFETCH(QVariant, tvgid);
    QFETCH(bool, none);
    QCOMPARE(epg::isNoIdentifier(tvgid), none);
}

// strippedTvgName cuts quality, codec and region tags in exact case. FHD and HEVC go without their
// blank, so "Sport FHD" keeps a trailing blank. HD goes with the blank before it, and a bracketed
// region goes whole. Example: "Nova HD (SR)" loses " HD" and then " (SR)", leaving "Nova".
void TestTvgIdRules::tvgNameTags_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("FHD without its blank") << "Sport FHD"
                                           << "Sport ";
    QTest::newRow("region tag") << "HRT 1 (Hr)"
                                << "HRT 1";
    QTest::newRow("HD with its blank") << "Sport HD"
                                       << "Sport";
    QTest::newRow("every occurrence") << "A HD B HD"
                                      << "A B";
    QTest::newRow("codec") << "Film HEVC"
                           << "Film ";
    QTest::newRow("quality then region") << "Nova HD (SR)"
                                         << "Nova";
    QTest::newRow("case counts") << "Sport hd"
                                 << "Sport hd";
    QTest::newRow("HD removed, hd kept") << "Sport HD hd"
                                         << "Sport hd";
    QTest::newRow("uHD, fhd, hevc and (hr) kept") << "Kanal uHD fhd hevc (hr)"
                                                  << "Kanal uHD fhd hevc (hr)";
}

void TestTvgIdRules::tvgNameTags() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QCOMPARE(epg::strippedTvgName(before), after);
}

// Rows for replacedTvgId: matching is case-sensitive and every occurrence is replaced. Inserted
// text is not searched again, so "aa" with "a" to "aa" stops at "aaaa". An empty search text
// leaves the id unchanged.
void TestTvgIdRules::replaceIsExact_data() {
    QTest::addColumn<QString>("tvgid");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    QTest::newRow("removed") << "sportklub1.uk"
                             << ".uk"
                             << ""
                             << "sportklub1";
    QTest::newRow("case counts") << "hd1.uk"
                                 << "HD"
                                 << "x"
                                 << "hd1.uk";
    QTest::newRow("every occurrence") << "a.a.a"
                                      << "a"
                                      << "b"
                                      << "b.b.b";
    QTest::newRow("no rescan") << "aa"
                               << "a"
                               << "aa"
                               << "aaaa";
    QTest::newRow("empty find") << "abc"
                                << ""
                                << "x"
                                << "abc";
}

void TestTvgIdRules::replaceIsExact() {
    QFETCH(QString, tvgid);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QCOMPARE(epg::replacedTvgId(tvgid, find, replacement), result);
}

// cleanedSearchText cuts quality and country tags in exact case, even inside a word: "Sport Hdtv"
// loses " Hd" and becomes "Sporttv". It does not trim the text. In "Kanal  HD" only one of the two
// blanks goes with the tag.
void TestTvgIdRules::searchText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("quality and country") << "Sport Klub 1 HD srb"
                                         << "Sport Klub 1";
    QTest::newRow("srb") << "Pink srb"
                         << "Pink";
    QTest::newRow("Slo") << "Pink Slo"
                         << "Pink";
    QTest::newRow("inside a word") << "Sport Hdtv"
                                   << "Sporttv";
    QTest::newRow("two blanks") << "Kanal  HD"
                                << "Kanal ";
    QTest::newRow("letter case counts") << "Sport hD sLO hR Srb"
                                        << "Sport hD sLO hR";
    QTest::newRow("no trim") << " Pink Music "
                             << " Pink Music ";
}

void TestTvgIdRules::searchText() {
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(epg::cleanedSearchText(text), cleaned);
}

// QTEST_GUILESS_MAIN is enough here, because no widget is created.
QTEST_GUILESS_MAIN(TestTvgIdRules)
#include "test_tvg_id_rules.moc"
