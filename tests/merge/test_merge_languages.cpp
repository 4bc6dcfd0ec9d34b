// Every language's captions drawn whole in the merge window.
#include "merge/merge_playlist.h"
#include "support/cut_captions.h"

class TestMergeLanguages : public QObject {
    Q_OBJECT

private slots:
    void captionsShowWhole_data() { testing_support::addLanguageRows(); }
    void captionsShowWhole() {
        QFETCH(QString, file);
        const QStringList cut = testing_support::cutCaptionsOfToolWindow<Merge_Playlist>(
            file, [](Merge_Playlist& window) { window.Form_Load(); });
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestMergeLanguages)
#include "test_merge_languages.moc"
