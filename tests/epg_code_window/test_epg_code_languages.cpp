// Every language's captions drawn whole in the EPG code window.
#include "epg_code_window/epg_code.h"
#include "support/cut_captions.h"

class TestEpgCodeLanguages : public QObject {
    Q_OBJECT

private slots:
    void captionsShowWhole_data() { testing_support::addLanguageRows(); }
    // Runs once for each language row that addLanguageRows adds. It opens an EPG_Code tool window
    // in that language and gets back every caption drawn cut. Any entry fails the row, with the
    // list joined one per line as the message.
    void captionsShowWhole() {
        QFETCH(QString, file);
        const QStringList cut = testing_support::cutCaptionsOfToolWindow<EPG_Code>(file);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestEpgCodeLanguages)
#include "test_epg_code_languages.moc"
