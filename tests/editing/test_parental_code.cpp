// The one rule for typed parental codes: four ASCII digits, empty means none.
#include "editing/parental_code.h"

#include <QTest>

class TestParentalCode : public QObject {
    Q_OBJECT
private slots:
    void typedCode_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored");
        QTest::newRow("four digits") << "1234" << true << "1234";
        QTest::newRow("four zeros stay as typed") << "0000" << true << "0000";
        QTest::newRow("blanks around") << " 4321 " << true << "4321";
        QTest::newRow("empty means none") << "" << true << "0";
        QTest::newRow("blank means none") << "   " << true << "0";
        QTest::newRow("three digits") << "123" << false << "";
        QTest::newRow("five digits") << "12345" << false << "";
        QTest::newRow("letter") << "12a4" << false << "";
        QTest::newRow("sign") << "-123" << false << "";
        QTest::newRow("inner blank") << "12 4" << false << "";
        QTest::newRow("Arabic-Indic digits")
            << QString::fromUtf8("\u0661\u0662\u0663\u0664") << false << "";
        QTest::newRow("fullwidth digits")
            << QString::fromUtf8("\uff11\uff12\uff13\uff14") << false << "";
    }
    void typedCode() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        const auto result = editing::parentalCodeToStore(typed);
        QCOMPARE(result.has_value(), accepted);
        if (accepted)
            QCOMPARE(*result, stored);
    }
};

QTEST_GUILESS_MAIN(TestParentalCode)
#include "test_parental_code.moc"
