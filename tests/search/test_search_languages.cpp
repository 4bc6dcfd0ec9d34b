// Every language's captions drawn whole in the channel search window.
#include "search/poisci_kanal.h"
#include "support/cut_captions.h"

class TestSearchLanguages : public QObject {
    Q_OBJECT

private slots:
    // Each row that addLanguageRows adds supplies the `file` column read below.
    void captionsShowWhole_data() { testing_support::addLanguageRows(); }
    void captionsShowWhole() {
        QFETCH(QString, file);
        const QStringList cut = testing_support::cutCaptionsOfToolWindow<Poisci_Kanal>(file);
        // The test passes only when no caption comes back cut; otherwise every cut caption is
        // listed, one per line, in the failure message.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestSearchLanguages)
#include "test_search_languages.moc"
