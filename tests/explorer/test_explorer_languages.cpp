// Every language's captions drawn whole in the channel explorer.
#include "explorer/channel_explorer.h"
#include "support/cut_captions.h"

class TestExplorerLanguages : public QObject {
    Q_OBJECT

private slots:
    void captionsShowWhole_data() { testing_support::addLanguageRows(); }
    void captionsShowWhole() {
        QFETCH(QString, file);
        // No load callback is given, so the explorer's captions are checked as it opens under each
        // fetched language file.
        const QStringList cut = testing_support::cutCaptionsOfToolWindow<Channel_Explorer>(file);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestExplorerLanguages)
#include "test_explorer_languages.moc"
