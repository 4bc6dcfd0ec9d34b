/*
 * Data-driven Qt tests that pin down the string helpers in Funkcije: cutting text left or right of
 * a separator, taking what follows the last given character, stripping a leading bracket or
 * parenthesis tag, and checking text for six marks. Each _data slot builds a table of named rows.
 * Its paired slot fetches one row's columns, calls the helper and compares the result with the
 * expected string, and QtTest runs that slot once per row. The prefix table is written only with
 * brackets and converted to parentheses inside the test. The six mark checks are packed into one
 * 0/1 string, so a single row covers all of them.
 */
#include "store/funkcije_text.h"

#include <QTest>

// QtTest pairs each slot with the one whose name adds _data and finds both through moc, which is
// why the class needs Q_OBJECT and the generated .moc include at the end.
class TestTextHelpers : public QObject {
    Q_OBJECT

private slots:
    void leftRightOf_data();
    void leftRightOf();
    void afterLast_data();
    void afterLast();
    void prefixCutters_data();
    void prefixCutters();
    void characterTests_data();
    void characterTests();
};

// D, right and Desno select the part after the separator, while L, l, Left and levo select the
// part before it; R and an empty side give an empty result. Only a single-character separator ever
// matches: with :: the left side returns the whole text and the right side nothing, and an empty
// separator also leaves the left side whole.
void TestTextHelpers::leftRightOf_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("expected");

    // On the right side only the first separator cuts and later ones are removed, so a:b:c gives
    // bc. A separator that directly follows the cutting one survives once, so a::b and a:::b both
    // give :b.
    QTest::newRow("right: later separators dropped") << "a:b:c"
                                                     << ":"
                                                     << "D"
                                                     << "bc";
    QTest::newRow("right: separator after separator kept") << "a::b"
                                                           << ":"
                                                           << "D"
                                                           << ":b";
    QTest::newRow("right: three separators") << "a:::b"
                                             << ":"
                                             << "D"
                                             << ":b";
    QTest::newRow("right: separator last") << "ab:"
                                           << ":"
                                           << "D"
                                           << "";
    // A missing separator gives an empty string on the right, whereas on the left it gives the
    // whole text.
    QTest::newRow("right: no separator") << "abc"
                                         << ":"
                                         << "D"
                                         << "";
    QTest::newRow("right: separator first") << ":x"
                                            << ":"
                                            << "D"
                                            << "x";
    // Blanks after the separator are not trimmed.
    QTest::newRow("right: tag prefix") << "FR: Canal+"
                                       << ":"
                                       << "D"
                                       << " Canal+";
    QTest::newRow("right word") << "a:b"
                                << ":"
                                << "right"
                                << "b";
    QTest::newRow("desno") << "a:b"
                           << ":"
                           << "Desno"
                           << "b";
    // Matching is case-sensitive: the capital X is passed over and the cut happens at the
    // lower-case x, leaving c.
    QTest::newRow("right: cut is exact about case") << "aXbxc"
                                                    << "x"
                                                    << "D"
                                                    << "c";
    QTest::newRow("left: before the parenthesis") << "News (HD)"
                                                  << "("
                                                  << "L"
                                                  << "News ";
    QTest::newRow("left: no separator gives all") << "News"
                                                  << "("
                                                  << "L"
                                                  << "News";
    QTest::newRow("left: separator first") << "(HD)"
                                           << "("
                                           << "L"
                                           << "";
    QTest::newRow("left lower case") << "a:b"
                                     << ":"
                                     << "l"
                                     << "a";
    QTest::newRow("left mixed case") << "a:b"
                                     << ":"
                                     << "Left"
                                     << "a";
    QTest::newRow("levo") << "a:b"
                          << ":"
                          << "levo"
                          << "a";
    QTest::newRow("left: two-character separator never matches") << "a::b"
                                                                 << "::"
                                                                 << "L"
                                                                 << "a::b";
    QTest::newRow("right: two-character separator never matches") << "a::b"
                                                                  << "::"
                                                                  << "D"
                                                                  << "";
    QTest::newRow("left: empty separator") << "a:b"
                                           << ""
                                           << "L"
                                           << "a:b";
    QTest::newRow("side R is not a side") << "a:b"
                                          << ":"
                                          << "R"
                                          << "";
    QTest::newRow("empty side") << "a:b"
                                << ":"
                                << ""
                                << "";
    QTest::newRow("empty text left") << ""
                                     << ":"
                                     << "L"
                                     << "";
    QTest::newRow("empty text right") << ""
                                      << ":"
                                      << "D"
                                      << "";
    // QStringLiteral builds these strings from UTF-16 literals, so the accented letters do not
    // depend on how narrow literals are converted.
    QTest::newRow("non-ascii kept") << QStringLiteral(u"ČT: Šport") << ":"
                                    << "D" << QStringLiteral(u" Šport");
}

void TestTextHelpers::leftRightOf() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QString, side);
    QFETCH(QString, expected);
    // The side is passed as a string rather than an enum, which lets the table probe spelling and
    // case.
    QCOMPARE(Funkcije::Left_Right_Of(text, separator, side), expected);
}

// After_Last returns what follows the last occurrence of a single character, so FR|Sport|TV1 gives
// TV1. A character that is absent or sits at the end gives an empty string, and a two-character
// argument never matches.
void TestTextHelpers::afterLast_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("expected");

    QTest::newRow("last bar wins") << "FR|Sport|TV1"
                                   << "|"
                                   << "TV1";
    QTest::newRow("bar last") << "TV1|"
                              << "|"
                              << "";
    QTest::newRow("no bar") << "TV1"
                            << "|"
                            << "";
    QTest::newRow("bar first") << "|TV1"
                               << "|"
                               << "TV1";
    // The blank after the bar is kept, not trimmed.
    QTest::newRow("blank kept") << "FR| TV1"
                                << "|"
                                << " TV1";
    QTest::newRow("two characters never match") << "a||b"
                                                << "||"
                                                << "";
    QTest::newRow("empty text") << ""
                                << "|"
                                << "";
}

void TestTextHelpers::afterLast() {
    QFETCH(QString, text);
    QFETCH(QString, character);
    QFETCH(QString, expected);
    QCOMPARE(Funkcije::After_Last(text, character), expected);
}

// The text must begin with the opening mark, and the result is everything after the first closing
// mark, so [a]]b gives ]b. A missing closing mark, a tag that is not at the start, or a closing
// mark that comes first all give an empty string.
void TestTextHelpers::prefixCutters_data() {
    QTest::addColumn<QString>("bracketText");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tag and blank") << "[FR] Canal"
                                   << " Canal";
    QTest::newRow("empty tag") << "[]x"
                               << "x";
    QTest::newRow("nothing after the tag") << "[FR]"
                                           << "";
    QTest::newRow("no closing mark") << "[FR Canal"
                                     << "";
    QTest::newRow("tag not first") << "Canal [FR]"
                                   << "";
    QTest::newRow("first closing mark counts") << "[a]]b"
                                               << "]b";
    QTest::newRow("closing mark first is no tag") << "]a]b"
                                                  << "";
    QTest::newRow("lone opening mark") << "["
                                       << "";
    QTest::newRow("empty text") << ""
                                << "";
}

// One table for both cutters: the parenthesis form is the bracket row with the marks swapped.
void TestTextHelpers::prefixCutters() {
    QFETCH(QString, bracketText);
    QFETCH(QString, expected);
    QCOMPARE(Funkcije::After_Bracket_Prefix(bracketText), expected);

    // The lambda takes the text by value, so replace works on a copy and bracketText stays intact
    // for the check below. For example, [FR] Canal becomes (FR) Canal, and the expected  Canal is
    // unchanged.
    auto toParens = [](QString text) {
        return text.replace(QLatin1Char('['), QLatin1Char('('))
            .replace(QLatin1Char(']'), QLatin1Char(')'));
    };
    QCOMPARE(Funkcije::After_Paren_Prefix(toParens(bracketText)), toParens(expected));
    // The marks of one cutter mean nothing to the other.
    if (bracketText.startsWith(QLatin1Char('[')))
        QCOMPARE(Funkcije::After_Paren_Prefix(bracketText), QString());
}

// Expected is a six-digit mask in the order characterTests fills it. For example, a]) sets only
// the closing bracket and closing parenthesis digits, giving 000101, which shows that each test
// reacts only to its own mark.
void TestTextHelpers::characterTests_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // colon, bar, [, ], (, ) as 0/1

    QTest::newRow("empty") << ""
                           << "000000";
    QTest::newRow("plain") << "Sport TV"
                           << "000000";
    QTest::newRow("colon") << "FR: Sport"
                           << "100000";
    QTest::newRow("bar") << "FR|Sport"
                         << "010000";
    QTest::newRow("brackets") << "[FR] Sport"
                              << "001100";
    QTest::newRow("parentheses") << "(DE) Sport"
                                 << "000011";
    QTest::newRow("closing marks only") << "a])"
                                        << "000101";
    QTest::newRow("every mark") << ":|[]()"
                                << "111111";
}

void TestTextHelpers::characterTests() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QString found;
    // The initializer list evaluates all six helpers before the loop, in the order of the mask
    // columns. Appending one digit per result builds a string such as 100000, which QCOMPARE
    // prints whole on a mismatch.
    for (bool has : {Funkcije::Has_Colon(text), Funkcije::Has_Bar(text),
                     Funkcije::Has_Open_Bracket(text), Funkcije::Has_Close_Bracket(text),
                     Funkcije::Has_Open_Paren(text), Funkcije::Has_Close_Paren(text)})
        found.append(has ? QLatin1Char('1') : QLatin1Char('0'));
    QCOMPARE(found, expected);
}

// The appless main runs the tests without creating an application object, and the .moc include
// supplies the meta-object code for the Q_OBJECT class defined in this file.
QTEST_APPLESS_MAIN(TestTextHelpers)
#include "test_text_helpers.moc"
