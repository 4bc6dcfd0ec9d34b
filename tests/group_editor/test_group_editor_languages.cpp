// Every language's captions drawn whole in the group editor.
#include "group_editor_fixture.h"

#include "store/settings.h"
#include "support/cut_captions.h"

using group_editor_testing::db;
using group_editor_testing::GroupEditorFixture;

// Opens the group editor once per language row and fails, listing each clipped caption on its own
// line, if any caption does not fit.
class TestGroupEditorLanguages : public QObject {
    Q_OBJECT

private slots:
    // addLanguageRows supplies the "file" column fetched below.
    void captionsShowWhole_data() { testing_support::addLanguageRows(); }
    void captionsShowWhole() {
        QFETCH(QString, file);
        GroupEditorFixture fixture;
        QVERIFY(fixture.isValid());
        playlist_fixture::addGroups(db(), QStringLiteral("News:1"));
        playlist_fixture::addChannels(db(), QStringLiteral("N1:News:1"));
        // Written before open(), so the windows load that language's captions when they start.
        QVERIFY(Settings::Write_Language_Name(file));
        fixture.open();
        const QStringList cut = testing_support::cutCaptions(fixture.editor);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestGroupEditorLanguages)
#include "test_group_editor_languages.moc"
