// The channel editor's captions: the English design texts without a chosen language, and
// the chosen language file's texts (tooltips padded, captions as they stand, a missing key
// giving an empty caption) with one.
#include "editor_fixture.h"

#include "store/settings.h"
#include "window_kit/texts.h"

#include <QFileInfo>

using channel_editor_testing::db;
using channel_editor_testing::EditorFixture;

namespace {

// Gives the editor one group to open, News, holding one channel, N1, in the name:number and
// name:group:number forms the fixture takes; both tests fill it before opening.
void fillPlaylist() {
    playlist_fixture::addGroups(db(), QStringLiteral("News:1"));
    playlist_fixture::addChannels(db(), QStringLiteral("N1:News:1"));
}

// The main window reads the chosen language from the settings file when it loads.
void chooseLanguage(const QString& name) {
    Settings::Write_Language_Name(name);
}

// Resolves a bare file name against the folder of the settings file, so a language file written
// there can be chosen by its name alone, as Test.lng is below.
QString programFile(const QString& name) {
    return QFileInfo(Funkcije::Settings_File()).absoluteDir().filePath(name);
}

// Looks a menu item up by object name; an absent item gives the text "<missing>", so the
// comparison fails and shows that text instead of dereferencing null.
QString itemText(const Editor_Channels& editor, const char* name) {
    const auto* item = editor.findChild<QAction*>(QString::fromLatin1(name));
    return item ? item->text() : QStringLiteral("<missing>");
}

} // namespace

class TestChannelEditorCaptions : public QObject {
    Q_OBJECT

private slots:
    void noLanguageKeepsTheDesignTexts();
    void languageFileGivesTheTexts();
};

// With the language cleared before opening, each caption checked is the editor's built-in design
// text; only the grid's column caption is compared with English.lng's text through languageText.
void TestChannelEditorCaptions::noLanguageKeepsTheDesignTexts() {
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillPlaylist();
    chooseLanguage(QString());
    fixture.open(QStringLiteral("News"));
    const Editor_Channels& editor = *fixture.editor;

    QCOMPARE(itemText(editor, "mnuMoveChannelUp"), QStringLiteral("Move channel up"));
    QCOMPARE(editor.mnuxxx->title(), QStringLiteral("Move to group"));
    QCOMPARE(editor.Frame2->title(), QStringLiteral("Remove first parameter for channels"));
    QCOMPARE(editor.Check3->text(), QStringLiteral("Sort by name"));
    QCOMPARE(editor.Label10_1->text(), QStringLiteral("text"));
    QCOMPARE(editor.cmdIzlaz->Caption(), QStringLiteral("Exit"));
    // Only the two restore buttons have tooltips of their own.
    QVERIFY(editor.cmdChannel_up->toolTip().isEmpty());
    // Design tooltips are padded with one space on each side, against the two spaces the language
    // tooltips get in the other test.
    QCOMPARE(editor.cmdChannel_undo2->toolTip(), QStringLiteral(" Restore original playlist "));
    QCOMPARE(editor.cmdSave->toolTip(), QStringLiteral(" Save backup "));
    // The grid's captions still come from English.lng.
    QCOMPARE(editor.TDBGrid1->columnCaption(2),
             window_kit::languageText(QStringLiteral("Main"), 30));
}

// Each entry is section/key and value, and every translated caption checked below comes from one
// of them, so a key left out shows up as an empty caption.
void TestChannelEditorCaptions::languageFileGivesTheTexts() {
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillPlaylist();
    // No [Main] 113: the sort box's caption becomes empty.
    playlist_fixture::writeLanguage(programFile(QStringLiteral("Test.lng")),
                                    {{"Main/5", "Kanal"},
                                     {"Main/6", "Kanal gor"},
                                     {"Main/29", "Izhod"},
                                     {"Main/30", "Ime kanala"},
                                     {"Main/33", "Odstrani prvi parameter"},
                                     {"Main/73", "Premakni v skupino"},
                                     {"Main/144", "izberi kanale"},
                                     {"Main/39", "besedilo"},
                                     {"Main/109", "Shrani varnostno kopijo"},
                                     {"Main/153", "Prej%C5%A1nja skupina"},
                                     {"Channel/6", "Obnovi"}});
    // The language is chosen after the file is written and before the window opens, since the
    // window reads it only when it loads.
    chooseLanguage(QStringLiteral("Test.lng"));
    fixture.open(QStringLiteral("News"));
    const Editor_Channels& editor = *fixture.editor;

    QCOMPARE(editor.mChannel->title(), QStringLiteral("Kanal"));
    QCOMPARE(itemText(editor, "mnuMoveChannelUp"), QStringLiteral("Kanal gor"));
    // A language tooltip gets two spaces on each side while the accessible name keeps the bare
    // text, so Main/6 "Kanal gor" becomes "  Kanal gor  ".
    QCOMPARE(editor.cmdChannel_up->toolTip(), QStringLiteral("  Kanal gor  "));
    QCOMPARE(editor.cmdChannel_up->accessibleName(), QStringLiteral("Kanal gor"));
    // Main/153 is written percent-escaped, and the tooltip is expected unescaped and then padded,
    // so the reader decodes the value before it is shown.
    QCOMPARE(editor.cmd_Naz_G->toolTip(), QStringLiteral("  Prejšnja skupina  "));
    QCOMPARE(editor.cmdSave->toolTip(), QStringLiteral("  Shrani varnostno kopijo  "));
    QCOMPARE(editor.mnuxxx->title(), QStringLiteral("Premakni v skupino"));
    QCOMPARE(editor.mnuExit->text(), QStringLiteral("Izhod"));
    // One key, Main/29, captions both the Exit menu item and the exit button.
    QCOMPARE(editor.cmdIzlaz->Caption(), QStringLiteral("Izhod"));
    QCOMPARE(editor.Frame2->title(), QStringLiteral("Odstrani prvi parameter"));
    QCOMPARE(editor.Frame8->title(), QStringLiteral("Obnovi"));
    QCOMPARE(editor.Label10_1->text(), QStringLiteral("besedilo"));
    // Main/30 captions three tick boxes here and Main/144 two, so one language key can serve
    // several controls.
    for (const QCheckBox* box : {editor.Check1, editor.Check4, editor.Check6})
        QCOMPARE(box->text(), QStringLiteral("Ime kanala"));
    for (const QCheckBox* box : {editor.Check8, editor.Check9})
        QCOMPARE(box->text(), QStringLiteral("izberi kanale"));
    QVERIFY(editor.Check3->text().isEmpty());
    // Not translated: the "Channel ID" boxes and the tools' "Start".
    QCOMPARE(editor.Check2->text(), QStringLiteral("Channel ID"));
    QCOMPARE(editor.cmdZamijeniIme->Caption(), QStringLiteral("Start"));
}

QTEST_MAIN(TestChannelEditorCaptions)
#include "test_channel_editor_captions.moc"
