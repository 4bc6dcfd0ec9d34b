// The name rules of the bulk rename tools, as pure functions over tables of names.
#include "editing/rename/name_rules.h"
#include "support/letter_case_reference.h"

#include <QTest>

using namespace editing::rename;

namespace {

enum class List { Channel, Group };

const ReplacementList& listOf(List list) {
    return list == List::Channel ? channelReplacements() : groupReplacements();
}

} // namespace

Q_DECLARE_METATYPE(List)

class TestNameRules : public QObject {
    Q_OBJECT

private slots:
    void capitalise_data();
    void capitalise();
    void capitaliseIsStableOnItsOwnResult_data();
    void capitaliseIsStableOnItsOwnResult();
    void upperCaseKeepsLength_data();
    void upperCaseKeepsLength();
    void everyLetterChangesCaseOneForOne();
    void replaceAll_data();
    void replaceAll();
    void addedText();
    void channelTags_data();
    void channelTags();
    void groupTags_data();
    void groupTags();
};

// Rows for capitaliseText. The text column is what gets cased. The deciding column is the name
// whose length and blank positions choose the casing. The list column picks the table of fixed
// spellings applied afterwards.
void TestNameRules::capitalise_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("deciding");
    QTest::addColumn<List>("list");
    QTest::addColumn<QString>("expected");

    // Most rows let the text decide for itself, so same writes one string into both the text and
    // the deciding column.
    const auto same = [](const char* row, const QString& text, List list, const QString& expected) {
        QTest::newRow(row) << text << text << list << expected;
    };
    // A first blank at index 5 is neither the third nor the fourth character, so each word is
    // capitalised. The group table still turns "Hd" into "HD" here, as the expected "Sport HD"
    // shows.
    same("words after blanks", "sport hd", List::Group, "Sport HD");
    // The blank at index 2 is the third character. So the two characters before it are upper-cased
    // ("TV") and the rest, " 1000", has nothing to capitalise.
    same("3rd character a blank", "tv 1000", List::Group, "TV 1000");
    // A text of at most three characters is upper-cased whole. "uk" has length 2 and becomes "UK".
    same("3 characters or fewer", "uk", List::Group, "UK");
    // The blank at index 3, the fourth character, upper-cases the three characters before it to
    // "XXX". The " 4k" after it is expected as " 4K".
    same("4th character a blank", "xxx 4k", List::Group, "XXX 4K");
    // This row and the next differ only in the table. Word capitals give "Uhd", and only the
    // channel table spells it "UHD".
    same("no Uhd pair for groups", "sport uhd", List::Group, "Sport Uhd");
    same("Uhd pair for channels", "sport uhd", List::Channel, "Sport UHD");
    // "bbc" before the blank at index 3 becomes "BBC" and the rest gets word capitals, " One Hdr".
    // The channel table must then turn " Hd" into " HD" before "HDr" into "HDR" for "BBC One HDR"
    // to come out.
    same(" Hd, then HDr", "bbc one hdr", List::Channel, "BBC One HDR");
    // With the group table, " Hd" still becomes " HD", but nothing turns the resulting "HDr" into
    // "HDR".
    same("HDr left for groups", "bbc one hdr", List::Group, "BBC One HDr");
    same("Rtv and Tv pairs", "rtv slo tv", List::Channel, "RTV Slo TV");
    // Nothing is trimmed: the two trailing blanks survive. The leading blank in the next row
    // counts as a word start, so "abc" after it is capitalised.
    same("trailing blanks kept", "news  ", List::Channel, "News  ");
    same("leading blank kept", " abc", List::Channel, " Abc");
    same("empty", "", List::Channel, "");
    // Only blanks and the start of the text begin a word. The "h" after "(" stays small, while
    // "sport" after the blank becomes "Sport".
    same("bracket starts no word", "(hd) sport", List::Channel, "(hd) Sport");
    same("square bracket starts no word", "[de] ard eins", List::Channel, "[de] Ard Eins");
    // Apostrophe, hyphen, full stop and digit start no word, and the letters after them are
    // lower-cased as the rest of their word: "o'neil-smith" becomes "O'neil-smith". "2x" starts
    // with a digit, so the x stays small.
    same("hyphen, stop, apostrophe, digit", "o'neil-smith jr.tv 2x", List::Channel,
         "O'neil-smith Jr.tv 2x");
    // Tab and line break count as blanks, so the letter after each gets a capital.
    same("tab and line break start words", "ab\tcd\nef", List::Channel, "Ab\tCd\nEf");
    // Word capitals lower-case the rest of the word as well, so "čEŠKA" becomes "Češka".
    same("accented letters", QStringLiteral("čEŠKA televize"), List::Channel,
         QStringLiteral("Češka Televize"));
    same("Cyrillic", QStringLiteral("первый канал"), List::Channel, QStringLiteral("Первый Канал"));
    // Three Greek letters fall under the short-text rule and are upper-cased whole.
    same("Greek, short", QStringLiteral("ερτ"), List::Channel, QStringLiteral("ΕΡΤ"));
    // 𝒜 is one code point held in two UTF-16 units. It has no case, and the b after it is still
    // upper-cased in the head.
    same("characters outside the BMP count once", QStringLiteral("𝒜b c"), List::Channel,
         QStringLiteral("𝒜B C"));
    // The blank at index 3 upper-cases the head "'a'" to "'A'". The word "50%_b&c;d" starts with a
    // digit, and none of %, _, & or ; starts a new word, so b, c and d stay small.
    same("quotes, %, _, &, ; (4th a blank)", "'a' 50%_b&c;d", List::Channel, "'A' 50%_b&c;d");
    // The first blank is at index 4, so words are capitalised to "Hevc Fhd". The channel table
    // must then supply "HEVC" and "FHD".
    same("fix-ups are exact case", "hevc fhd", List::Channel, "HEVC FHD");
    // Letters with special casing: one code point for one, in every word.
    same("capital dotted I inside words", QStringLiteral("TRT İZMİR"), List::Channel,
         QStringLiteral("TRT İzmir"));
    // İ at a word's start stays İ. Inside a word, İ becomes the single letter i, not i followed by
    // a combining dot, so "İZMİR" keeps its five code points as "İzmir".
    same("capital dotted I in a group", QStringLiteral("TÜRKİYE İZMİR"), List::Group,
         QStringLiteral("Türkiye İzmir"));
    same("dotless i", QStringLiteral("ısparta ILICA"), List::Channel,
         QStringLiteral("Isparta Ilica"));
    same("dotted and dotless i side by side", QStringLiteral("istanbul ıİiI"), List::Group,
         QStringLiteral("Istanbul Iiii"));
    // ẞ and Κ are capitals at a word's start and stay as written. ß inside "straße" has no
    // one-letter capital and stays. Ω inside "ΚΩ" is lowered to ω.
    same("a capital at a word's start stays as written", QStringLiteral("ẞ straße ΚΩ"),
         List::Channel, QStringLiteral("ẞ Straße Κω"));
    // A small letter with iota below that opens a word takes the one-code-point capital with iota
    // below (ᾀ to ᾈ, ᾳ to ᾼ). ᾈ, already that capital, stays.
    same("Greek capital with iota below", QStringLiteral("ᾈδης ᾀσμα ᾳ"), List::Channel,
         QStringLiteral("ᾈδης ᾈσμα ᾼ"));

    // The channel's name steers its tvg-name: the length and blank tests look at it.
    QTest::newRow("short name upper-cases the tvg-name")
        << "some long tvg"
        << "ab" << List::Channel << "SOME LONG TVG";
    // Here text and deciding differ. The deciding name "tv 1" has its first blank as the third
    // character, so the first two characters of the text are upper-cased: "bbc.one" becomes
    // "BBc.one". The full stop starts no word, so ".one" stays as it is.
    QTest::newRow("name with 3rd blank heads the tvg-name") << "bbc.one"
                                                            << "tv 1" << List::Channel << "BBc.one";
    // The blank as the fourth character of "abc d" upper-cases three characters of the text:
    // "BBC.one".
    QTest::newRow("name with 4th blank heads the tvg-name")
        << "bbc.one"
        << "abc d" << List::Channel << "BBC.one";
    // The head taken from "ab cd" is two characters long, but the text has one. Only that one is
    // upper-cased, giving "A".
    QTest::newRow("tvg-name shorter than the head") << "a"
                                                    << "ab cd" << List::Channel << "A";
}

void TestNameRules::capitalise() {
    QFETCH(QString, text);
    QFETCH(QString, deciding);
    QFETCH(List, list);
    QFETCH(QString, expected);
    // listOf hands over the table the row names.
    QCOMPARE(capitaliseText(text, deciding, listOf(list)), expected);
}

// Texts that exercise the short head, the head before a blank, word capitals and the fix-up
// tables. "a b c d" has its first blank at index 1, so it takes word capitals.
void TestNameRules::capitaliseIsStableOnItsOwnResult_data() {
    QTest::addColumn<QString>("text");
    for (const char* text :
         {"sport hd", "tv 1000", "xxx 4k", "bbc one hdr", "(hd) sport", "a b c d"})
        QTest::newRow(text) << QString::fromUtf8(text);
}

// The result of one pass, used again as both text and deciding name, must come back unchanged with
// each of the two tables.
void TestNameRules::capitaliseIsStableOnItsOwnResult() {
    QFETCH(QString, text);
    for (const ReplacementList* list : {&channelReplacements(), &groupReplacements()}) {
        const QString once = capitaliseText(text, text, *list);
        QCOMPARE(capitaliseText(once, once, *list), once);
    }
}

// upperCase maps each code point to exactly one. Letters whose full Unicode upper case needs
// several code points are left as they are, so the length in UTF-16 units never changes.
void TestNameRules::upperCaseKeepsLength_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ASCII, blanks kept") << " Sport Hd "
                                        << " SPORT HD ";
    // Full upper casing would give "SS" and lengthen the text, so ß stays.
    QTest::newRow("sharp s has no one-letter capital")
        << QStringLiteral("straße") << QStringLiteral("STRAßE");
    // The ligature's full upper case is two letters, so it stays one letter. The following "lm" is
    // still upper-cased.
    QTest::newRow("ligature stays one letter") << QStringLiteral("ﬁlm") << QStringLiteral("ﬁLM");
    QTest::newRow("accents and Cyrillic")
        << QStringLiteral("čt1 канал") << QStringLiteral("ČT1 КАНАЛ");
    QTest::newRow("dotted i") << QStringLiteral("istanbul") << QStringLiteral("ISTANBUL");
    // İ stays İ, ı becomes I, and i becomes I, not İ: no Turkish locale rule is applied.
    QTest::newRow("Turkish i, ı, İ, I")
        << QStringLiteral("İzmir ılıca iI") << QStringLiteral("İZMIR ILICA II");
    // Each small letter with iota below becomes the single capital with iota below, not capital
    // plus a separate iota.
    QTest::newRow("Greek small letters with iota below")
        << QStringLiteral("ᾀ ᾗ ᾧ ᾳ ῃ ῳ ᾈ") << QStringLiteral("ᾈ ᾟ ᾯ ᾼ ῌ ῼ ᾈ");
    QTest::newRow("no one-letter capital, the letter stays")
        << QStringLiteral("ŉ ǰ ᾲ ᾶ") << QStringLiteral("ŉ ǰ ᾲ ᾶ");
}

void TestNameRules::upperCaseKeepsLength() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(upperCase(text), expected);
    // The length check catches any mapping that adds or drops a UTF-16 unit even when the text
    // happens to compare equal.
    QCOMPARE(upperCase(text).size(), text.size());
}

// Every code point of the first two planes, alone and as the start and the rest of a
// word, against the case worked out from Unicode's full mappings: one code point for one,
// never a mark the user cannot see.
void TestNameRules::everyLetterChangesCaseOneForOne() {
    using namespace letter_case_reference;
    int differences = 0;
    // 0x1FFFF ends the second plane. Surrogate code points are skipped because they are no
    // characters of their own and cannot stand alone in a QString.
    for (char32_t character = 0; character <= 0x1FFFF; ++character) {
        if (character >= 0xD800 && character <= 0xDFFF)
            continue;
        const QString letter = textOf(character);
        const char32_t lower = expectedLower(character);
        // A capital starting a word stays the capital it is.
        const char32_t capital = lower != character ? character : expectedUpper(character);
        // properCase gets "c xc" for a character c. The first word should start with capital and
        // the second word should be X followed by c lowered: for c = "A", that is "A Xa".
        QString expectedWords = textOf(capital) + u' ' + u'X' + textOf(lower);
        // A blank or a line break starts a word of its own.
        if (character == 0 || (character >= 9 && character <= 13) || character == U' ')
            expectedWords = letter + u' ' + u'X' + letter;
        if (upperCase(letter) != textOf(expectedUpper(character)) ||
            properCase(letter + u' ' + u'x' + letter) != expectedWords) {
            // Only the first five differences are printed, so a broad break does not flood the
            // log; every difference is still counted.
            if (++differences <= 5)
                qWarning("U+%04X: upper case %s, proper case %s", unsigned(character),
                         qPrintable(upperCase(letter)),
                         qPrintable(properCase(letter + u' ' + u'x' + letter)));
        }
    }
    QCOMPARE(differences, 0);
}

// Rows for replaceAll. The search is exact in letter case, runs left to right, does not overlap,
// and never trims the result.
void TestNameRules::replaceAll_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replaceBy");
    QTest::addColumn<QString>("expected");
    // Removing "HD" leaves the blank before it: "Sport ".
    QTest::newRow("nothing trimmed") << "Sport HD"
                                     << "HD"
                                     << ""
                                     << "Sport ";
    QTest::newRow("blank and HD") << "Sport HD"
                                  << " HD"
                                  << ""
                                  << "Sport";
    QTest::newRow("hd is not HD") << "Sport HD"
                                  << "hd"
                                  << ""
                                  << "Sport HD";
    // "aaaa a": the pairs at 0–1 and 2–3 are replaced, and the lone "a" after the blank is no
    // match, giving "bb a".
    QTest::newRow("left to right, no overlap") << "aaaa a"
                                               << "aa"
                                               << "b"
                                               << "bb a";
    // Inserted text is not searched again. Replacing "a" by "aa" gives "aab" once instead of
    // growing without end.
    QTest::newRow("replacement holds the find text") << "ab"
                                                     << "a"
                                                     << "aa"
                                                     << "aab";
    // An empty find would match everywhere, so it is treated as no change.
    QTest::newRow("empty find changes nothing") << "Sport"
                                                << ""
                                                << "x"
                                                << "Sport";
    QTest::newRow("whole text") << "HD"
                                << "HD"
                                << ""
                                << "";
    // % and _ carry no pattern meaning. Only the literal "%_" is replaced, and "5_0" stays.
    QTest::newRow("percent and underscore are letters") << "50%_off 5_0"
                                                        << "%_"
                                                        << "pct "
                                                        << "50pct off 5_0";
    QTest::newRow("quotes, ampersand, semicolon") << "a'b\"c&d;e"
                                                  << "'b\"c&d;"
                                                  << "-"
                                                  << "a-e";
    // Both "Čt" are replaced, and "čt" does not match "ČT": case must match outside ASCII too.
    QTest::newRow("non-ASCII") << QStringLiteral("Čt 1 Čt") << QStringLiteral("Čt")
                               << QStringLiteral("ČT") << QStringLiteral("ČT 1 ČT");
    QTest::newRow("letter case must match non-ASCII")
        << QStringLiteral("ČT") << QStringLiteral("čt") << "x" << QStringLiteral("ČT");
}

void TestNameRules::replaceAll() {
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replaceBy);
    QFETCH(QString, expected);
    // The namespace is written out because the slot replaceAll hides the function of the same name
    // inside the class.
    QCOMPARE(editing::rename::replaceAll(text, find, replaceBy), expected);
}

void TestNameRules::addedText() {
    // The added text is joined with one blank on the chosen side.
    QCOMPARE(withAddedText("BBC One", "UK", TextPlace::First), QString("UK BBC One"));
    QCOMPARE(withAddedText("BBC One", "UK", TextPlace::Last), QString("BBC One UK"));
    // An empty name still gets the joining blank, so the result is "UK " or " UK".
    QCOMPARE(withAddedText("", "UK", TextPlace::First), QString("UK "));
    QCOMPARE(withAddedText("", "UK", TextPlace::Last), QString(" UK"));
    // The added text is not trimmed: its own blanks plus the joining blank give two blanks between
    // "Sport" and "HD".
    QCOMPARE(withAddedText("Sport", " HD ", TextPlace::Last), QString("Sport  HD "));
}

// Rows for channelNameWithoutTags. Traced from the rows: everything through the last bar is cut,
// then everything through a colon, then a leading bracket or parenthesis tag, with blanks trimmed.
// An empty result counts as no change.
void TestNameRules::channelTags_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // "-" for no change
    // The bar cut leaves "BBC: One", and the colon cut leaves "One".
    QTest::newRow("bar, then colon") << "UK | BBC: One"
                                     << "One";
    QTest::newRow("leading parentheses") << "(FHD) Sport 1"
                                         << "Sport 1";
    QTest::newRow("leading brackets") << "[DE] ARD"
                                      << "ARD";
    QTest::newRow("trailing parentheses stay") << "Sport (HD)"
                                               << "-";
    QTest::newRow("trailing brackets stay") << "Sport [HD]"
                                            << "-";
    // The leading parenthesis tag is looked for before the colon is cut, so "(FHD)" exposed by the
    // cut stays.
    QTest::newRow("colon uncovers parentheses too late") << "UK: (FHD) News"
                                                         << "(FHD) News";
    QTest::newRow("nothing after the bar") << "News |"
                                           << "-";
    QTest::newRow("last bar wins") << "FR|Sport|TV1"
                                   << "TV1";
    // After the first colon, further colons are dropped and not cut at: "a:b:c" becomes "bc".
    QTest::newRow("later colons dropped") << "a:b:c"
                                          << "bc";
    // A colon right after the cut colon is kept: "a::b" becomes ":b".
    QTest::newRow("colon right after colon kept") << "a::b"
                                                  << ":b";
    QTest::newRow("only a tag") << "[DE]"
                                << "-";
    QTest::newRow("nothing to cut") << "Sport"
                                    << "-";
    QTest::newRow("non-ASCII") << QStringLiteral("ČR: Čt 1") << QStringLiteral("Čt 1");
}

void TestNameRules::channelTags() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const std::optional<QString> cut = channelNameWithoutTags(name);
    // A row expecting no change fails if a cut comes back, and prints that cut as the message.
    if (expected == "-")
        QVERIFY2(!cut, qPrintable(cut.value_or(QString())));
    else
        QCOMPARE(cut.value_or("<unchanged>"), expected);
}

// Rows for groupNamesWithoutTags, which decides over the whole list at once, so one name can stop
// a cut in the others.
void TestNameRules::groupTags_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");
    // Bars, colons and leading parentheses are cut in each name. A leading bracket tag is kept
    // because another name in the list holds parentheses or a colon.
    QTest::newRow("every kind of tag")
        << QStringList{"DE | Sport", "A|B|Sport", "(DE) Sport", "UK: Sport", "[DE] Sport"}
        << QStringList{"Sport", "Sport", "Sport", "Sport", "[DE] Sport"};
    QTest::newRow("brackets cut when no name has parentheses or a colon")
        << QStringList{"[DE] Sport", "News", "X | Y"} << QStringList{"Sport", "News", "Y"};
    // A parenthesis anywhere in a name, even trailing, keeps every bracket tag in the list.
    QTest::newRow("one trailing parenthesis keeps every bracket tag")
        << QStringList{"[DE] Sport", "Sport (HD)"} << QStringList{"[DE] Sport", "Sport (HD)"};
    // A name whose cut would leave nothing keeps its whole text.
    QTest::newRow("empty results change nothing")
        << QStringList{"Sport|", "(DE)", "[DE]"} << QStringList{"Sport|", "(DE)", "[DE]"};
    QTest::newRow("only a bracket tag") << QStringList{"[DE]", "x"} << QStringList{"[DE]", "x"};
    // The bar cut exposes "(DE) Sport", and the parenthesis tag is then cut as well, unlike the
    // channel rule's colon case.
    QTest::newRow("bar uncovers parentheses")
        << QStringList{"X | (DE) Sport"} << QStringList{"Sport"};
    // An empty list gives an empty list.
    QTest::newRow("none") << QStringList{} << QStringList{};
}

void TestNameRules::groupTags() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    QCOMPARE(groupNamesWithoutTags(names), expected);
}

// A main with a QCoreApplication and no GUI. It runs each private slot in turn, and each _data
// slot before its test.
QTEST_GUILESS_MAIN(TestNameRules)
#include "test_name_rules.moc"
