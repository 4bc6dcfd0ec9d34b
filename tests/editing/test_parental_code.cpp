// The one rule for typed parental codes: four ASCII digits, empty means none.
#include "editing/parental_code.h"

#include <QTest>

// TestParentalCode checks both entry points against one table of typed texts. parentalCodeFault
// gives the reason a text is refused, and parentalCodeToStore gives the text to keep, or nothing
// when the text is refused.
class TestParentalCode : public QObject {
    Q_OBJECT
private slots:
    // Columns: the text as typed, whether it is accepted, the text stored when it is accepted, and
    // the fault reported. A refused row leaves "stored" empty because it is never compared.
    void typedCode_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<editing::ParentalCodeFault>("fault");
        QTest::newRow("four digits")
            << "1234" << true << "1234" << editing::ParentalCodeFault::None;
        QTest::newRow("four zeros stay as typed")
            << "0000" << true << "0000" << editing::ParentalCodeFault::None;
        // Blanks at the ends are trimmed before the check, so " 4321 " is stored as "4321".
        QTest::newRow("blanks around")
            << " 4321 " << true << "4321" << editing::ParentalCodeFault::None;
        // An empty or all-blank entry is accepted and stored as "0", not as an empty text.
        QTest::newRow("empty means none") << "" << true << "0" << editing::ParentalCodeFault::None;
        QTest::newRow("blank means none")
            << "   " << true << "0" << editing::ParentalCodeFault::None;
        // Short and long inputs get separate faults, so the length check tells "123" (TooShort)
        // from "12345" (TooLong).
        QTest::newRow("three digits")
            << "123" << false << "" << editing::ParentalCodeFault::TooShort;
        QTest::newRow("five digits")
            << "12345" << false << "" << editing::ParentalCodeFault::TooLong;
        QTest::newRow("letter") << "12a4" << false << "" << editing::ParentalCodeFault::NotDigits;
        // A leading minus sign is treated as a non-digit character, not as part of a negative
        // number.
        QTest::newRow("sign") << "-123" << false << "" << editing::ParentalCodeFault::NotDigits;
        QTest::newRow("inner blank")
            << "12 4" << false << "" << editing::ParentalCodeFault::NotDigits;
        // Only ASCII '0' to '9' count as digits. Arabic-Indic and fullwidth digits are refused
        // even though Unicode classes them as decimal digits.
        QTest::newRow("Arabic-Indic digits")
            << QString::fromUtf8("\u0661\u0662\u0663\u0664") << false << ""
            << editing::ParentalCodeFault::NotDigits;
        // The digit test comes first: a long text with a letter is "not digits".
        QTest::newRow("long with a letter")
            << "12345x" << false << "" << editing::ParentalCodeFault::NotDigits;
        QTest::newRow("fullwidth digits") << QString::fromUtf8("\uff11\uff12\uff13\uff14") << false
                                          << "" << editing::ParentalCodeFault::NotDigits;
    }
    // The fault is checked on every row. The stored text is dereferenced only when the row expects
    // acceptance, because a refused text yields an empty optional.
    void typedCode() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        QFETCH(editing::ParentalCodeFault, fault);
        QCOMPARE(editing::parentalCodeFault(typed), fault);
        const auto result = editing::parentalCodeToStore(typed);
        QCOMPARE(result.has_value(), accepted);
        if (accepted)
            QCOMPARE(*result, stored);
    }
};

QTEST_GUILESS_MAIN(TestParentalCode)
#include "test_parental_code.moc"
