/*
 * Checks how the m3u field readers take the group, names, guide id, logo, stream address, parent
 * code and kind out of one #EXTINF line, and how the name fold rewrites text. Most checks are Qt
 * Test pairs: a _data slot fills named rows, and the slot of the same name fetches each row and
 * compares the reader's result with it. The fold checks go through nameFold(), groupCleaning() and
 * hand-built Fold lists. They first compare the rule list one rule at a time, then test the order
 * in which rules apply. The rows record how malformed lines are read as well as well-formed ones.
 */
#include "store/m3u_fields.h"

#include <QTest>

using namespace m3u;

namespace {

// Builds a string from exact UTF-16 code units, one QChar each, so rows can name characters by
// number whatever the encoding of the source file.
QString units(std::initializer_list<char16_t> codes) {
    QString text;
    for (char16_t code : codes)
        text.append(QChar(code));
    return text;
}

// Decodes byte literals as UTF-8, so escaped multibyte sequences in the rows become single
// characters rather than separate Latin-1 ones.
QString fromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// Qt Test pairs each slot with the slot named like it plus _data, which supplies its rows; kind
// and foldListsOfTheirOwn take no rows.
class TestM3uFields : public QObject {
    Q_OBJECT

private slots:
    void attributes_data();
    void attributes();
    void displayName_data();
    void displayName();
    void streamAddressOnTheEntryLine_data();
    void streamAddressOnTheEntryLine();
    void parentCode_data();
    void parentCode();
    void kind();
    void foldRulesByCodePoint_data();
    void foldRulesByCodePoint();
    void foldOrderAndCombinations_data();
    void foldOrderAndCombinations();
    void foldListsOfTheirOwn();
};

// The columns hold the expected results of Ime_Skupine, Ime_Kanala_TVG, Epg and Logo for the same
// line; an empty string means the reader finds nothing.
void TestM3uFields::attributes_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("tvgName");
    QTest::addColumn<QString>("epg");
    QTest::addColumn<QString>("logo");

    QTest::newRow("well formed")
        << "#EXTINF:-1 tvg-id=\"one.news\" tvg-name=\"One\" tvg-logo=\"http://l/one.png\" "
           "group-title=\"News\",One"
        << "News"
        << "One"
        << "one.news"
        << "http://l/one.png";
    // Keys are matched case-sensitively, so capitals give four empty results.
    QTest::newRow("keys in capitals are not found")
        << "#EXTINF:-1 TVG-ID=\"a\" TVG-NAME=\"b\" TVG-LOGO=\"c\" GROUP-TITLE=\"d\",x"
        << ""
        << ""
        << ""
        << "";
    // tvg-ID is looked up first, and once present it wins even when empty, as the next row shows.
    QTest::newRow("tvg-ID preferred over tvg-id") << "#EXTINF:-1 tvg-id=\"low\" tvg-ID=\"High\",x"
                                                  << ""
                                                  << ""
                                                  << "High"
                                                  << "";
    QTest::newRow("empty tvg-ID hides tvg-id") << "#EXTINF:-1 tvg-ID=\"\" tvg-id=\"abc\",x"
                                               << ""
                                               << ""
                                               << ""
                                               << "";
    QTest::newRow("only tvg-id") << "#EXTINF:-1 tvg-id=\"abc\",x"
                                 << ""
                                 << ""
                                 << "abc"
                                 << "";
    // The group value runs to the next quote, giving "Sport tvg-logo=", and the group cleaning
    // then strips " tvg-logo=", leaving "Sport"; the logo is still found from its own key.
    QTest::newRow("group without closing quote before tvg-logo")
        << "#EXTINF:-1 group-title=\"Sport tvg-logo=\"http://l/s.png\",S"
        << "Sport"
        << ""
        << ""
        << "http://l/s.png";
    // The reader skips the one character after "group-title=", taken as the opening quote, and
    // reads up to the next quote: from "News tvg-name=" it drops "N" and keeps "ews tvg-name=".
    QTest::newRow("unquoted value loses its first character up to the next quote")
        << "#EXTINF:-1 group-title=News tvg-name=\"N\",x"
        << "ews tvg-name="
        << "N"
        << ""
        << "";
    // With no quote anywhere after the key there is no end to read up to, so the result is empty.
    QTest::newRow("unquoted value without any quote after it") << "#EXTINF:-1 group-title=News,x"
                                                               << ""
                                                               << ""
                                                               << ""
                                                               << "";
    QTest::newRow("empty values") << "#EXTINF:-1 group-title=\"\" tvg-name=\"\",x"
                                  << ""
                                  << ""
                                  << ""
                                  << "";
    // Keys are found by plain substring search, so "xgroup-title" also yields the group.
    QTest::newRow("key found inside a longer key") << "#EXTINF:-1 xgroup-title=\"G\",x"
                                                   << "G"
                                                   << ""
                                                   << ""
                                                   << "";
    // Group and tvg-name go through the name fold (the first letter replaced, the semicolon and
    // the apostrophe dropped), while the id and the logo keep their raw characters.
    QTest::newRow("folded group and tvg-name, unfolded id and logo")
        << fromUtf8("#EXTINF:-1 tvg-id=\"\xC5\xBD.id\" tvg-name=\"\xC5\xBDivo's\" "
                    "tvg-logo=\"\xC5\xBD.png\" group-title=\"\xC4\x8C"
                    "esko;\",x")
        << "Cesko"
        << "Zivos" << fromUtf8("\xC5\xBD.id") << fromUtf8("\xC5\xBD.png");
    // Every "vg-id=" inside the identifier is removed, so "avg-id=b" becomes "ab".
    QTest::newRow("vg-id= removed from the identifier") << "#EXTINF:-1 tvg-id=\"avg-id=b\",x"
                                                        << ""
                                                        << ""
                                                        << "ab"
                                                        << "";
}

// Each row checks all four readers against one line, so a value picked up by the wrong reader
// shows as a mismatch.
void TestM3uFields::attributes() {
    QFETCH(QString, line);
    QFETCH(QString, group);
    QFETCH(QString, tvgName);
    QFETCH(QString, epg);
    QFETCH(QString, logo);
    QCOMPARE(Ime_Skupine(line), group);
    QCOMPARE(Ime_Kanala_TVG(line), tvgName);
    QCOMPARE(Epg(line), epg);
    QCOMPARE(Logo(line), logo);
}

// The rows expect the name after the last comma when a line has up to four, and after the fourth
// comma when it has more.
void TestM3uFields::displayName_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");

    QTest::newRow("no comma") << "#EXTINF:-1 tvg-name=\"x\""
                              << "";
    QTest::newRow("one character after the only comma") << "#EXTINF:-1,A"
                                                        << "A";
    QTest::newRow("plain") << "#EXTINF:-1 tvg-id=\"a\",Channel One"
                           << "Channel One";
    // In "#EXTINF:-1,a,b,c,d,e" the fourth comma stands before "d", so the name is "d,e".
    QTest::newRow("five commas: everything after the fourth") << "#EXTINF:-1,a,b,c,d,e"
                                                              << "d,e";
    // Commas inside quoted values count too: four fall inside "a,b,c,d,e", which leaves "e",Real",
    // and removing the double quote gives "e,Real".
    QTest::newRow("commas inside a value count") << "#EXTINF:-1 tvg-name=\"a,b,c,d,e\",Real"
                                                 << "e,Real";
    QTest::newRow("address after the name keeps the trailing blank")
        << "#EXTINF:-1,Name udp://239.0.0.1:1234"
        << "Name ";
    QTest::newRow("scheme tried later decides") << "#EXTINF:-1,A https://x B rtp://y"
                                                << "A https://x B ";
    // A scheme right after the comma cuts the name at its very start, leaving nothing.
    QTest::newRow("scheme at the start gives the empty name") << "#EXTINF:-1,http://x"
                                                              << "";
    QTest::newRow("double quotes removed") << "#EXTINF:-1,\"Quoted\" Name"
                                           << "Quoted Name";
    // Display names are folded too: the first letter becomes "DJ" and the apostrophe is dropped.
    QTest::newRow("folded") << fromUtf8("#EXTINF:-1,\xC4\x90uro's") << "DJuros";
    QTest::newRow("nothing after the comma") << "#EXTINF:-1,"
                                             << "";
}

// Ime_Kanala and Ime_Kanala_Extra are held to the same result for every row.
void TestM3uFields::displayName() {
    QFETCH(QString, line);
    QFETCH(QString, name);
    QCOMPARE(Ime_Kanala(line), name);
    QCOMPARE(Ime_Kanala_Extra(line), name);
}

// The rows give the address Izdvoji_Link finds on the #EXTINF line itself; an empty string means
// none.
void TestM3uFields::streamAddressOnTheEntryLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("address");

    QTest::newRow("none") << "#EXTINF:-1 tvg-id=\"a\",Name"
                          << "";
    QTest::newRow("after the name") << "#EXTINF:-1,Name udp://239.0.0.1:1234"
                                    << "udp://239.0.0.1:1234";
    // Both short rows are exactly ten characters long, and a line of that length gives no address
    // even when the whole line is one.
    QTest::newRow("ten characters or fewer") << "#EXTINF:-1"
                                             << "";
    QTest::newRow("address within the first ten characters") << "http://a/b"
                                                             << "";
    QTest::newRow("quoted logo only") << "#EXTINF:-1 tvg-logo=\"http://l/x.png\",Name"
                                      << "";
    // An unquoted address runs to the end of the line, so the comma and the name come with it.
    QTest::newRow("unquoted logo is taken") << "#EXTINF:-1 tvg-logo=http://l/x.png,Name"
                                            << "http://l/x.png,Name";
    // Addresses inside paired quotes are skipped, so a quoted catchup source or guide address
    // never counts as the stream.
    QTest::newRow("quoted catchup source is never the address")
        << "#EXTINF:-1 catchup-source=\"http://c/{utc}\" tvg-id=\"a\",Name"
        << "";
    QTest::newRow("quoted tvg-url skipped, address after the name taken")
        << "#EXTINF:-1 tvg-url=\"https://epg/x.xml\",Name http://s/1.ts"
        << "http://s/1.ts";
    QTest::newRow("quotes in the name do not hide the address")
        << "#EXTINF:-1,\"Best\" TV rtsp://s/1"
        << "rtsp://s/1";
    // "hrtp" is read as a scheme of its own, and the single quote in the name does not hide it.
    QTest::newRow("unbalanced quote in the name") << "#EXTINF:-1,5\" TV hrtp://s/1"
                                                  << "hrtp://s/1";
    // Quotes that do not pair up leave everything after the odd one "quoted"; an entry is
    // never lost for that: the whole line is searched as for a line without quotes.
    QTest::newRow("unclosed value: address after the name")
        << "#EXTINF:-1 group-title=\"Live tvg-logo=\"http://l/x.png\",Kino http://s/1.ts"
        << "http://s/1.ts";
    QTest::newRow("a quote inside a value: address after the name")
        << "#EXTINF:-1 tvg-name=\"Kino 5\"HD\" group-title=\"Film\",Kino 5HD http://s/2.mp4"
        << "http://s/2.mp4";
    QTest::newRow("odd quotes, no address anywhere") << "#EXTINF:-1 tvg-name=\"5\"HD\",Name"
                                                     << "";
    // The address starts at the scheme found earliest in the line and runs on to the end, later
    // schemes included.
    QTest::newRow("earliest scheme wins") << "#EXTINF:-1,N tcp://a edp://b"
                                          << "tcp://a edp://b";
    QTest::newRow("rtp inside hrtp starts at hrtp") << "#EXTINF:-1,N hrtp://a"
                                                    << "hrtp://a";
    // Scheme matching is case-sensitive.
    QTest::newRow("capitals are no scheme") << "#EXTINF:-1,N HTTP://a"
                                            << "";
    // No percent decoding is done on the address.
    QTest::newRow("percent escapes kept as written") << "#EXTINF:-1,N http://s/a%2Bb?t=%3D"
                                                     << "http://s/a%2Bb?t=%3D";
}

void TestM3uFields::streamAddressOnTheEntryLine() {
    QFETCH(QString, line);
    QFETCH(QString, address);
    QCOMPARE(Izdvoji_Link(line), address);
}

// The rows pin a signed 16-bit range: -32768 and 32767 are read as written, while 32768 falls
// outside it and reads as 0.
void TestM3uFields::parentCode_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("code");

    QTest::newRow("absent") << "#EXTINF:-1,x" << 0;
    QTest::newRow("empty") << "#EXTINF:-1 parent-code=\"\",x" << 0;
    // Without a closing quote the value is not taken at all.
    QTest::newRow("no closing quote") << "#EXTINF:-1 parent-code=\"12,x" << 0;
    QTest::newRow("twelve") << "#EXTINF:-1 parent-code=\"12\",x" << 12;
    QTest::newRow("four digits") << "#EXTINF:-1 parent-code=\"0000\",x" << 0;
    QTest::newRow("negative") << "#EXTINF:-1 parent-code=\"-5\",x" << -5;
    // Blanks around the digits are ignored.
    QTest::newRow("blanks around") << "#EXTINF:-1 parent-code=\" 42 \",x" << 42;
    QTest::newRow("not a number reads as 0") << "#EXTINF:-1 parent-code=\"abc\",x" << 0;
    QTest::newRow("fraction reads as 0") << "#EXTINF:-1 parent-code=\"1.5\",x" << 0;
    QTest::newRow("largest") << "#EXTINF:-1 parent-code=\"32767\",x" << 32767;
    QTest::newRow("out of range reads as 0") << "#EXTINF:-1 parent-code=\"32768\",x" << 0;
    QTest::newRow("smallest") << "#EXTINF:-1 parent-code=\"-32768\",x" << -32768;
}

// Parent_Code's result is converted to int before it is compared with the row.
void TestM3uFields::parentCode() {
    QFETCH(QString, line);
    QFETCH(int, code);
    QCOMPARE(int(Parent_Code(line)), code);
}

// Only the presence of a lowercase radio key matters: "false" still gives "Radio", while capitals
// or no key give a null string.
void TestM3uFields::kind() {
    QCOMPARE(Tip_Kanala("#EXTINF:-1 radio=\"true\",x"), QStringLiteral("Radio"));
    QCOMPARE(Tip_Kanala("#EXTINF:-1 radio=\"false\",x"), QStringLiteral("Radio"));
    QCOMPARE(Tip_Kanala("#EXTINF:-1 RADIO=\"true\",x"), QString());
    QCOMPARE(Tip_Kanala("#EXTINF:-1,x"), QString());
}

// Lists every rule of nameFold in order as code units; the size check fails if a rule is added or
// dropped without this table following. The row tags run from "rule 1" upward, counted from one.
void TestM3uFields::foldRulesByCodePoint_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");

    const QList<std::pair<QString, QString>> table{
        {units({0x0102, 0x2018}), "N"},
        {units({0x00A9}), ""},
        {units({0x0027}), ""},
        {units({0x201E}), ""},
        {units({0x003B}), ""},
        {units({0x017D}), "Z"},
        {units({0x017E}), "z"},
        {units({0x0049, 0x003F, 0x0031}), "Z"},
        {units({0x0139, 0x02DD}), "Z"},
        {units({0x0160}), "S"},
        {units({0x0161}), "s"},
        {units({0x010C}), "C"},
        {units({0x010D}), "c"},
        {units({0x0106}), "C"},
        {units({0x0107}), "c"},
        {units({0x0110}), "DJ"},
        {units({0x0111}), "dj"},
        {units({0x013A, 0x02DD}), "z"},
        {units({0x007C, 0x00E2, 0x015B, 0x00A6, 0x00E2, 0x2014, 0x0179, 0x00E2, 0x015B, 0x00A6}),
         "---"},
        {units({0x00E2, 0x015B, 0x00A6, 0x00E2, 0x2014, 0x017A, 0x00E2, 0x015B, 0x00A6, 0x007C}),
         "---"},
        {units({0x00E2, 0x015B, 0x00A6, 0x00E2, 0x2014, 0x0179, 0x00E2, 0x015B, 0x00A6, 0x007C}),
         "---"},
        {units({0x00E2, 0x015B, 0x00A6, 0x00E2, 0x2014, 0x017A, 0x00E2, 0x015B, 0x00A6}), "---"},
        {units({0x00E2, 0x015B, 0x00A6, 0x00E2, 0x2014, 0x0179, 0x00E2, 0x015B, 0x00A6}), "---"},
        {units({0x00E2, 0x015B, 0x00E2, 0x015B, 0x00E2, 0x015B}), "-----"},
        {units({0x00E2, 0x0081, 0x02DD, 0x00E1, 0x00B6, 0x015B, 0x00E2, 0x0081, 0x013E}), ""},
        {units({0x0139, 0x00BB}), "Z"},
        {units({0x002F, 0x201C}), "T"},
        {units({0x2021, 0x201C}), "C"},
        {units({0x00D6, 0x201C}), "O"},
        {units({0x0102, 0x201A, 0x201C}), "I"},
        {units({0x0102, 0x2030}), "E"},
        {units({0x0102, 0x2039}), "E"},
        {units({0x0102, 0x201C}), "O"},
        {units({0x0102, 0x2013}), "O"},
        {units({0x0102, 0x2021}), "C"},
        {units({0x0102, 0x0164}), "I"},
        {units({0x0139, 0x013E}), "z"},
        {units({0x0139, 0x0081}), "L"},
        {units({0x00C7}), "C"},
        {units({0x00D6}), "O"},
        {units({0x0102}), "A"},
        {units({0x00C1}), "A"},
        {units({0x00E9}), "e"},
    };
    // Runs while the rows are being built, so a count mismatch fails before any single rule is
    // checked.
    QCOMPARE(nameFold().rules().size(), table.size());
    for (qsizetype i = 0; i < table.size(); ++i) {
        QTest::addRow("rule %d", int(i + 1)) << table[i].first << table[i].second;
    }
}

void TestM3uFields::foldRulesByCodePoint() {
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    // The rule number is read back from the row's tag, as the text after its first blank, and
    // turned into a zero-based index.
    const int rule = QString::fromLatin1(QTest::currentDataTag()).section(' ', 1).toInt();
    QCOMPARE(nameFold().rules().at(rule - 1).find, find);
    QCOMPARE(nameFold().rules().at(rule - 1).replacement, replacement);
    // Every rule replaces every occurrence, wherever it stands.
    QCOMPARE(nameFold().apply("<" + find + ">" + find), "<" + replacement + ">" + replacement);
}

// The rows check that rules run in list order and combine over a whole string.
void TestM3uFields::foldOrderAndCombinations_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");

    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("untouched ascii") << "Sky Sports 1 HD"
                                     << "Sky Sports 1 HD";
    // Letters with no rule pass through unchanged.
    QTest::newRow("untouched cyrillic and greek")
        << fromUtf8("Первый канал ΕΡΤ") << fromUtf8("Первый канал ΕΡΤ");
    // Rule 31 turns the pair into "E" before rule 41 could turn its first unit alone into "A".
    QTest::newRow("misread E before A") << units({0x0102, 0x2030, 'x'}) << "Ex";
    QTest::newRow("lone misread A") << units({0x0102, 'x'}) << "Ax";
    // Rule 19, which starts with the bar, takes the first ten units before rule 21, which ends
    // with a bar, can match, so one bar is left over: "---|".
    QTest::newRow("ornament between bars") << units({0x007C, 0x00E2, 0x015B, 0x00A6, 0x00E2, 0x2014,
                                                     0x0179, 0x00E2, 0x015B, 0x00A6, 0x007C})
                                           << "---|";
    // Each occurrence is replaced, but "I?" without the "1" matches no rule.
    QTest::newRow("I?1 anywhere") << "AI?1BI?1"
                                  << "AZBZ";
    QTest::newRow("I? without 1 stays") << "I?2"
                                        << "I?2";
    // Rules 3 and 5 delete every apostrophe and semicolon, and the blanks stay.
    QTest::newRow("apostrophes and semicolons") << "Rock 'n' Roll; FM"
                                                << "Rock n Roll FM";
    QTest::newRow("Croatian letters")
        << fromUtf8("Šibenik Čakovec Ćuk Đakovo Žminj") << "Sibenik Cakovec Cuk DJakovo Zminj";
    QTest::newRow("cafe") << fromUtf8("Café Ö Ç Á") << "Cafe O C A";
}

void TestM3uFields::foldOrderAndCombinations() {
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(nameFold().apply(text), folded);
}

// A Fold applies its own list of find and replacement rules in order, apart from nameFold.
void TestM3uFields::foldListsOfTheirOwn() {
    const Fold stars(QList<Fold::Rule>{{"*", ""}, {"???", "---"}});
    QCOMPARE(stars.apply("A*B???C"), QStringLiteral("AB---C"));
    // A rule never searches its own replacement, and later rules see earlier results.
    const Fold chain(QList<Fold::Rule>{{"a", "aa"}, {"aa", "b"}});
    // "a" becomes "aa" under the first rule, and the second rule then turns that into "b".
    QCOMPARE(chain.apply("a"), QStringLiteral("b"));
    QCOMPARE(chain.apply("xyz"), QStringLiteral("xyz"));
    // The group cleaning removes " tvg-logo=" and quotes before folding.
    QCOMPARE(groupCleaning().apply(fromUtf8("\"Ži tvg-logo=")), QStringLiteral("Zi"));
}

// No application object is created, since only plain string functions are tested.
QTEST_APPLESS_MAIN(TestM3uFields)
#include "test_m3u_fields.moc"
