// Every language's captions drawn whole in the EPG archive editor.
#include "epg_editor/epg_editor.h"
#include "support/cut_captions.h"

class TestEpgEditorLanguages : public QObject {
    Q_OBJECT

private slots:
    // Each row from addLanguageRows supplies the language file name that the test below fetches as
    // "file".
    void captionsShowWhole_data() { testing_support::addLanguageRows(); }
    void captionsShowWhole() {
        QFETCH(QString, file);
        // The editor loads the News group before its captions are checked; an empty list passes,
        // otherwise the failure message lists every cut caption, one per line.
        const QStringList cut = testing_support::cutCaptionsOfToolWindow<EPG_Editor>(
            file, [](EPG_Editor& window) { window.Load(QStringLiteral("News")); });
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestEpgEditorLanguages)
#include "test_epg_editor_languages.moc"
