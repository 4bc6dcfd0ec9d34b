// Every language's captions drawn whole in the logo editor.
#include "logo_editor/logo_editor.h"
#include "support/cut_captions.h"

// Each language file added by addLanguageRows is one row, and a row fails by listing every caption
// of the editor that is drawn cut.
class TestLogoEditorLanguages : public QObject {
    Q_OBJECT

private slots:
    void captionsShowWhole_data() { testing_support::addLanguageRows(); }
    void captionsShowWhole() {
        QFETCH(QString, file);
        const QStringList cut = testing_support::cutCaptionsOfToolWindow<Logo_Editor>(file);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestLogoEditorLanguages)
#include "test_logo_editor_languages.moc"
