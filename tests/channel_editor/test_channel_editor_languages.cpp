// Every language's captions drawn whole in the channel editor and the main window behind it.
#include "editor_fixture.h"

#include "store/settings.h"
#include "support/cut_captions.h"

using channel_editor_testing::db;
using channel_editor_testing::EditorFixture;

class TestChannelEditorLanguages : public QObject {
    Q_OBJECT

private slots:
    // Each row added by testing_support::addLanguageRows gives a "file" value, and
    // captionsShowWhole runs once per row with it.
    void captionsShowWhole_data() { testing_support::addLanguageRows(); }
    void captionsShowWhole() {
        QFETCH(QString, file);
        EditorFixture fixture;
        QVERIFY(fixture.isValid());
        playlist_fixture::addGroups(db(), QStringLiteral("News:1"));
        playlist_fixture::addChannels(db(), QStringLiteral("N1:News:1"));
        // The language is written before the editor opens, so both windows build their captions
        // from that language.
        QVERIFY(Settings::Write_Language_Name(file));
        fixture.open(QStringLiteral("News"));
        // Captions are gathered from the editor first, then from the main window once it is shown;
        // a failure prints every cut caption, one per line.
        QStringList cut = testing_support::cutCaptions(fixture.editor);
        fixture.main->show();
        cut += testing_support::cutCaptions(fixture.main.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestChannelEditorLanguages)
#include "test_channel_editor_languages.moc"
