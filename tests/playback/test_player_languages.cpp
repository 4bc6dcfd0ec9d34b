// Every language's captions drawn whole in the player, opened on a channel as the main
// window opens it.
#include "playback/player_window.h"
#include "playback/recording_player.h"
#include "support/cut_captions.h"

class TestPlayerLanguages : public QObject {
    Q_OBJECT

private slots:
    // One row per language file, in a column named "file" that the test fetches.
    void captionsShowWhole_data() { testing_support::addLanguageRows(); }
    void captionsShowWhole() {
        QFETCH(QString, file);
        testing_support::TempProgramFolder folder;
        QVERIFY(folder.isValid());
        // Group and channel go into the program's database first, so openChannel finds N1 as the
        // main window would.
        const QSqlDatabase db = Funkcije::Main_Database();
        playlist_fixture::addGroups(db, QStringLiteral("News:1"));
        playlist_fixture::addChannels(db, QStringLiteral("N1:News:1"));
        // The language is chosen and loaded before the player is built, so its captions appear in
        // that language.
        Funkcije::Set_Language_File_Name(file);
        Funkcije::Update_Language_File();
        playback::Player player(std::make_unique<playback::RecordingPlayer>());
        player.openChannel(playlist_fixture::channelRowid(db, QStringLiteral("N1")),
                           QStringLiteral("News"), nullptr);
        const QStringList cut = testing_support::cutCaptions(&player);
        player.close();
        // Each caption that is not shown whole becomes one line of the failure message.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestPlayerLanguages)
#include "test_player_languages.moc"
