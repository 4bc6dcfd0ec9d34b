// Every language's captions drawn whole in the link check window.
#include "playback/link_check_window.h"
#include "store/language.h"
#include "support/cut_captions.h"
#include "window_kit/prompts/window_prompter.h"

class TestLinkCheckLanguages : public QObject {
    Q_OBJECT

private slots:
    // Each data row supplies the language file name that the test fetches as "file".
    void captionsShowWhole_data() { testing_support::addLanguageRows(); }
    void captionsShowWhole() {
        QFETCH(QString, file);
        testing_support::TempProgramFolder folder;
        QVERIFY(folder.isValid());
        // One group with one channel, so the window has a group to list and a row to show.
        playlist_fixture::addGroups(Funkcije::Main_Database(), QStringLiteral("News:1"));
        playlist_fixture::addChannels(Funkcije::Main_Database(), QStringLiteral("N1:News:1"));
        // The file name is set before Update_Language_File, so the load that follows uses this
        // row's language.
        Funkcije::Set_Language_File_Name(file);
        Funkcije::Update_Language_File();
        window_kit::ScriptedPrompter prompter;
        playback::Check_Validate window(prompter);
        window.Form_Load();
        window.show();
        // An empty list means no caption was cut.
        const QStringList cut = testing_support::cutCaptions(&window);
        // On failure, every cut caption is printed, one per line.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestLinkCheckLanguages)
#include "test_link_check_languages.moc"
