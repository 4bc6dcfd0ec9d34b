// The channel editor's bulk name tools as the user drives them: capitalise, upper case,
// remove the leading tag, find and replace, their scope lists, the closing message, and a
// refused run that reports and leaves the playlist as it was.
#include "name_tools_support.h"

#include "store/sql.h"
#include "window_kit/working.h"

#include <QTimer>

using channel_editor_testing::db;
using channel_editor_testing::EditorFixture;

using namespace channel_editor_testing::tools;

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills rows that the
// slot of the same name without the suffix reads with QFETCH, and that slot then runs once per
// row.
class TestChannelEditorTools : public QObject {
    Q_OBJECT

private slots:
    void capitaliseShortWordsTagsAndTvgNames_data();
    void capitaliseShortWordsTagsAndTvgNames();
    void upperCaseKeepsNull();
    void toolListsScopeTheRun_data();
    void toolListsScopeTheRun();
    void removeFirstParameter_data();
    void removeFirstParameter();
    void removeFirstParameterShowsTheWholePlaylist();
    void findAndReplace_data();
    void findAndReplace();
    void findWithoutTextDoesNothing();
    void emptyMainListStopsTheTools();
    void refusedToolReportsAndChangesNothing_data();
    void refusedToolReportsAndChangesNothing();
    void progressWindowMovesDuringALongRun();
};

// Each row gives a stored name and tvg-name and the expected pair in the "name|tvgname" form that
// namesOf returns.
void TestChannelEditorTools::capitaliseShortWordsTagsAndTvgNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tvgname");
    QTest::addColumn<QString>("expected");
    QTest::newRow("three letters") << "cnn"
                                   << "cnn"
                                   << "CNN|CNN";
    // The blank at the fourth character marks a three-letter first word, so "hbo" becomes "HBO"
    // rather than "Hbo".
    QTest::newRow("blank fourth") << "hbo hd"
                                  << "hbo hd"
                                  << "HBO HD|HBO HD";
    // Here the blank is at the third character: the two-letter "rt" goes wholly upper case while
    // "doc" is only capitalised.
    QTest::newRow("blank third") << "rt doc"
                                 << "rt doc"
                                 << "RT Doc|RT Doc";
    QTest::newRow("HDr completed") << "film hdr"
                                   << "film hdr"
                                   << "Film HDR|Film HDR";
    QTest::newRow("fix-up list") << "sky sport uhd 4k"
                                 << "sky sport uhd 4k"
                                 << "SKY Sport UHD 4K|SKY Sport UHD 4K";
    // Only a blank splits words: "(hd)" begins with a bracket so it stays as it is, and in
    // "bbc-one" the fourth character is a hyphen, not a blank, so the word is only capitalised.
    QTest::newRow("only listed separators") << "(hd) film"
                                            << "bbc-one"
                                            << "(hd) Film|Bbc-one";
    // The name "Cnn" has three characters, and that short name is what turns the whole tvg-name
    // upper case, "CNN INTERNATIONAL", not the tvg-name's own length.
    QTest::newRow("short name decides tvg-name") << "Cnn"
                                                 << "cnn international"
                                                 << "CNN|CNN INTERNATIONAL";
    // An empty name counts as short as well, so its tvg-name "abc def" goes wholly upper case.
    QTest::newRow("empty name") << ""
                                << "abc def"
                                << "|ABC DEF";
    // A two-character tvg-name goes wholly upper case even though the name "Ab Cd" is longer than
    // three characters.
    QTest::newRow("short tvg-name") << "Ab Cd"
                                    << "xy"
                                    << "AB Cd|XY";
}

// One row in News and a lower-case bystander in Sport: choosing News in Combo_Grupa2 must change
// only the first, which shows the list scopes the run.
void TestChannelEditorTools::capitaliseShortWordsTagsAndTvgNames() {
    QFETCH(QString, name);
    QFETCH(QString, tvgname);
    QFETCH(QString, expected);
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillGroups();
    const qint64 rowid = addNamed(name, tvgname, kNews, 1);
    const qint64 bystander = addNamed(QStringLiteral("cnn"), QStringLiteral("cnn"), kSport, 2);
    fixture.open(kNews);
    Editor_Channels& editor = *fixture.editor;
    // The entry is found by its text, so the test does not depend on where News stands in the
    // list.
    EditorFixture::userChooses(editor.Combo_Grupa2, editor.Combo_Grupa2->findText(kNews));

    editor.cmdCapitalize_text_Click();

    QCOMPARE(namesOf(rowid), expected);
    QCOMPARE(namesOf(bystander), QStringLiteral("cnn|cnn"));
    // Exactly one message, mainText(20), and no error: a finished run shows the closing message
    // once.
    QCOMPARE(fixture.prompter.messages, QStringList{mainText(20)});
    QVERIFY(fixture.prompter.errors.isEmpty());
    // Both grids show the stored names; the editor is usable again.
    QCOMPARE(gridNames(editor), QStringList{expected.section(QLatin1Char('|'), 0, 0)});
    QVERIFY(editor.isEnabled());
    // Running it again on its own result gives the same names.
    editor.cmdCapitalize_text_Click();
    QCOMPARE(namesOf(rowid), expected);
}

// A NULL tvg-name must stay NULL after upper-casing, not become an empty string; namesOf shows
// NULL as "<null>".
void TestChannelEditorTools::upperCaseKeepsNull() {
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillGroups();
    const qint64 rowid = addNamed(QStringLiteral("Hbo Hd"), QVariant(), kNews, 1);
    fixture.open(kNews);
    // Entry 0 of Combo_Grupa3 is the whole-playlist entry, as the list order in
    // toolListsScopeTheRun_data shows.
    EditorFixture::userChooses(fixture.editor->Combo_Grupa3, 0);

    fixture.editor->cmdUper_case_Click();

    QCOMPARE(namesOf(rowid), QStringLiteral("HBO HD|<null>"));
    QCOMPARE(fixture.prompter.messages, QStringList{mainText(20)});
    // The main window's Data1 must show the new name too, so the run reloads it.
    QCOMPARE(fixture.main->Data1->value(0, QStringLiteral("name")).toString(),
             QStringLiteral("HBO HD"));
}

void TestChannelEditorTools::toolListsScopeTheRun_data() {
    // The list holds "All", then News, Sport and the group named "All".
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("news");
    QTest::addColumn<QString>("sport");
    QTest::addColumn<QString>("all");
    // Entry 0 reaches every group, including the group whose name is "All".
    QTest::newRow("whole playlist") << 0 << "ABC|ABC"
                                    << "ABC|ABC"
                                    << "ABC|ABC";
    // Entry 2 is Sport in the order All, News, Sport, All, so only the Sport row is upper-cased.
    QTest::newRow("one group") << 2 << "abc|abc"
                               << "ABC|ABC"
                               << "abc|abc";
    // A group may be named "All": chosen as a group it is only that group.
    QTest::newRow("group named All") << 3 << "abc|abc"
                                     << "abc|abc"
                                     << "ABC|ABC";
}

void TestChannelEditorTools::toolListsScopeTheRun() {
    QFETCH(int, entry);
    QFETCH(QString, news);
    QFETCH(QString, sport);
    QFETCH(QString, all);
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    // Each "name:number" pair adds a group; the third one deliberately shares its name with the
    // list's whole-playlist entry.
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Sport:2 All:3"));
    const QString abc = QStringLiteral("abc");
    const qint64 inNews = addNamed(abc, abc, kNews, 1);
    const qint64 inSport = addNamed(abc, abc, kSport, 2);
    const qint64 inAll = addNamed(abc, abc, QStringLiteral("All"), 3);
    fixture.open(kNews);
    // Four entries: the whole-playlist entry plus the three groups.
    QCOMPARE(fixture.editor->Combo_Grupa3->count(), 4);
    EditorFixture::userChooses(fixture.editor->Combo_Grupa3, entry);

    fixture.editor->cmdUper_case_Click();

    QCOMPARE(namesOf(inNews), news);
    QCOMPARE(namesOf(inSport), sport);
    QCOMPARE(namesOf(inAll), all);
    // The grid goes on showing the group it showed.
    QCOMPARE(fixture.editor->ComboGroup->currentText(), kNews);
}

void TestChannelEditorTools::removeFirstParameter_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tvgname");
    QTest::addColumn<QString>("expected");
    // The tvg-name "old" shows whether the tool rewrote it: it takes the new name when the name
    // changed and keeps "old" when nothing was removed.
    QTest::newRow("bar then colon") << "UK | BBC: One"
                                    << "old"
                                    << "One|One";
    QTest::newRow("parenthesis") << "(FHD) Sport 1"
                                 << "old"
                                 << "Sport 1|Sport 1";
    QTest::newRow("bracket") << "[DE] ARD"
                             << "old"
                             << "ARD|ARD";
    QTest::newRow("tag at the end stays") << "Sport (HD)"
                                          << "old"
                                          << "Sport (HD)|old";
    QTest::newRow("bracket at the end stays") << "Sport [HD]"
                                              << "old"
                                              << "Sport [HD]|old";
    // "News |" has nothing after the bar, so nothing is removed and both names stay.
    QTest::newRow("nothing after the bar") << "News |"
                                           << "old"
                                           << "News ||old";
    // The colon's prefix goes, but the parenthesis it uncovers stays, while in "bar then colon"
    // both a bar and a colon prefix go.
    QTest::newRow("colon uncovers a parenthesis") << "UK: (FHD) News"
                                                  << "old"
                                                  << "(FHD) News|(FHD) News";
}

void TestChannelEditorTools::removeFirstParameter() {
    QFETCH(QString, name);
    QFETCH(QString, tvgname);
    QFETCH(QString, expected);
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillGroups();
    const qint64 rowid = addNamed(name, tvgname, kNews, 1);
    fixture.open(kNews);
    EditorFixture::userChooses(fixture.editor->Combo_Grupa1, 0);

    fixture.editor->cmdSpremeni_ime_Click();

    QCOMPARE(namesOf(rowid), expected);
    QCOMPARE(fixture.prompter.messages, QStringList{mainText(20)});
}

// The main grid is first narrowed to Sport; after the run it must hold both channels, so this tool
// reloads the whole playlist whatever group was shown.
void TestChannelEditorTools::removeFirstParameterShowsTheWholePlaylist() {
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillGroups();
    addNamed(QStringLiteral("UK: One"), QStringLiteral("x"), kNews, 1);
    addNamed(QStringLiteral("DE: Two"), QStringLiteral("y"), kSport, 2);
    fixture.open(kSport);
    Editor_Channels& editor = *fixture.editor;
    fixture.main->playlist().showGroupChannels(kSport);
    QCOMPARE(fixture.main->Data1->RecordCount(), 1);
    // Filled find and replace boxes let the test check that this tool empties them as well.
    editor.txtIme1->setText(QStringLiteral("find"));
    editor.txtIme2->setText(QStringLiteral("replace"));
    EditorFixture::userChooses(editor.Combo_Grupa1, editor.Combo_Grupa1->findText(kSport));

    editor.cmdSpremeni_ime_Click();

    // News lies outside the chosen scope, so its "UK: " prefix must stay.
    QCOMPARE(playlist_fixture::channelOrder(db(), kNews), QStringLiteral("UK: One"));
    QCOMPARE(playlist_fixture::channelOrder(db(), kSport), QStringLiteral("Two"));
    QCOMPARE(fixture.main->Data1->RecordCount(), 2);
    QVERIFY(editor.txtIme1->text().isEmpty());
    QVERIFY(editor.txtIme2->text().isEmpty());
}

void TestChannelEditorTools::findAndReplace_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replaceBy");
    QTest::addColumn<bool>("name");
    QTest::addColumn<bool>("tvgname");
    QTest::addColumn<QString>("expected");
    // Nothing is trimmed: the blank before the found text stays.
    QTest::newRow("delete from the name") << "HD"
                                          << "" << true << false << "Sport |Sport HD";
    // Matching is case-sensitive: "hd" does not find "HD", so nothing changes, yet the closing
    // message still comes.
    QTest::newRow("exact letter case") << "hd"
                                       << "" << true << true << "Sport HD|Sport HD";
    QTest::newRow("both names") << "HD"
                                << "FHD" << true << true << "Sport FHD|Sport FHD";
    QTest::newRow("tvg-name only") << "Sport"
                                   << "Arena" << false << true << "Sport HD|Arena HD";
    // With neither box ticked nothing is written, but the run still ends with the closing message
    // and empty boxes.
    QTest::newRow("neither box") << "HD"
                                 << "X" << false << false << "Sport HD|Sport HD";
}

void TestChannelEditorTools::findAndReplace() {
    QFETCH(QString, find);
    QFETCH(QString, replaceBy);
    QFETCH(bool, name);
    QFETCH(bool, tvgname);
    QFETCH(QString, expected);
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillGroups();
    const QString sportHd = QStringLiteral("Sport HD");
    const qint64 rowid = addNamed(sportHd, sportHd, kNews, 1);
    const qint64 bystander = addNamed(sportHd, sportHd, kSport, 2);
    fixture.open(kNews);
    Editor_Channels& editor = *fixture.editor;
    // The find list starts on the group the editor opened with, so the run is scoped to News
    // without choosing, and the Sport bystander must stay.
    QCOMPARE(editor.Combo_Group_Find->currentText(), kNews);
    editor.txtIme1->setText(find);
    editor.txtIme2->setText(replaceBy);
    // Check1 chooses the name and Check2 the tvg-name, matching the row's name and tvgname
    // columns.
    editor.Check1->setChecked(name);
    editor.Check2->setChecked(tvgname);

    editor.cmdZamijeniIme_Click();

    QCOMPARE(namesOf(rowid), expected);
    QCOMPARE(namesOf(bystander), sportHd + QLatin1Char('|') + sportHd);
    QCOMPARE(fixture.prompter.messages, QStringList{mainText(20)});
    // Both boxes are emptied after each finished run, whatever was matched.
    QVERIFY(editor.txtIme1->text().isEmpty());
    QVERIFY(editor.txtIme2->text().isEmpty());
}

// An empty find box stops the run before anything: no write, no message, and the replace box keeps
// its text.
void TestChannelEditorTools::findWithoutTextDoesNothing() {
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillGroups();
    addNamed(QStringLiteral("Sport HD"), QStringLiteral("Sport HD"), kNews, 1);
    fixture.open(kNews);
    // dump renders the whole playlist as one string, so any change anywhere fails the comparison.
    const QString before = playlist_fixture::dump(db());
    fixture.editor->txtIme2->setText(QStringLiteral("X"));

    fixture.editor->cmdZamijeniIme_Click();

    QCOMPARE(playlist_fixture::dump(db()), before);
    QVERIFY(fixture.prompter.messages.isEmpty());
    QCOMPARE(fixture.editor->txtIme2->text(), QStringLiteral("X"));
}

// With the main list empty, capitalise, upper case and remove first parameter stop silently: no
// write and no message.
void TestChannelEditorTools::emptyMainListStopsTheTools() {
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillGroups();
    addNamed(QStringLiteral("cnn"), QStringLiteral("cnn"), kNews, 1);
    fixture.open(kNews);
    // The main window shows a group without channels.
    fixture.main->playlist().showGroupChannels(kSport);
    QCOMPARE(fixture.main->Data1->RecordCount(), 0);
    const QString before = playlist_fixture::dump(db());

    fixture.editor->cmdCapitalize_text_Click();
    fixture.editor->cmdUper_case_Click();
    fixture.editor->cmdSpremeni_ime_Click();

    QCOMPARE(playlist_fixture::dump(db()), before);
    QVERIFY(fixture.prompter.messages.isEmpty());
}

void TestChannelEditorTools::refusedToolReportsAndChangesNothing_data() {
    QTest::addColumn<QString>("tool");
    QTest::newRow("capitalise") << "capitalise";
    QTest::newRow("upper case") << "upper";
    QTest::newRow("remove first parameter") << "remove";
    QTest::newRow("find and replace") << "find";
}

// Every tool is made to reach both News rows; the trigger refuses the row added with 2, so the run
// fails part way through.
void TestChannelEditorTools::refusedToolReportsAndChangesNothing() {
    QFETCH(QString, tool);
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillGroups();
    // "uk: sport hd" would change under each tool: capitalised, upper-cased, its "uk: " prefix
    // removed, or "hd" replaced.
    const qint64 first = addNamed(QStringLiteral("uk: sport hd"), QStringLiteral("x"), kNews, 1);
    addNamed(QStringLiteral("de: news hd"), QStringLiteral("y"), kNews, 2);
    fixture.open(kNews);
    Editor_Channels& editor = *fixture.editor;
    for (QComboBox* list : {editor.Combo_Grupa1, editor.Combo_Grupa2, editor.Combo_Grupa3})
        EditorFixture::userChooses(list, 0);
    editor.txtIme1->setText(QStringLiteral("hd"));
    editor.txtIme2->setText(QStringLiteral("HD"));
    // The store refuses the second channel's change, after the first one was written.
    QVERIFY(playlist_fixture::run(
        db(), QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Playlist WHEN "
                             "OLD.broj = 2 BEGIN SELECT RAISE(ABORT, 'names refused'); END")));
    const QString before = playlist_fixture::dump(db());

    if (tool == QLatin1String("capitalise"))
        editor.cmdCapitalize_text_Click();
    else if (tool == QLatin1String("upper"))
        editor.cmdUper_case_Click();
    else if (tool == QLatin1String("remove"))
        editor.cmdSpremeni_ime_Click();
    else
        editor.cmdZamijeniIme_Click();

    // The first row's write is undone as well, so a refused run is all or nothing.
    QCOMPARE(playlist_fixture::dump(db()), before);
    QCOMPARE(namesOf(first).section(QLatin1Char('|'), 0, 0), QStringLiteral("uk: sport hd"));
    QVERIFY(fixture.prompter.messages.isEmpty());
    // One error that begins with mainText(290) and carries the store's own text from the trigger,
    // and no closing message.
    QCOMPARE(fixture.prompter.errors.size(), 1);
    QVERIFY(fixture.prompter.errors.first().startsWith(mainText(290)));
    QVERIFY(fixture.prompter.errors.first().contains(QStringLiteral("names refused")));
    // The editor must be enabled again after a failed run, not left disabled.
    QVERIFY(editor.isEnabled());
    // Find and replace keeps its texts, so the user may try again.
    if (tool == QLatin1String("find"))
        QCOMPARE(editor.txtIme1->text(), QStringLiteral("hd"));
}

// Capitalising a large playlist keeps the progress window alive: the events it needs (its
// bar's timer, its painting) are handled during the walk, not only before and after it.
void TestChannelEditorTools::progressWindowMovesDuringALongRun() {
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillGroups();
    // A recursive WITH inserts 50000 News rows, "news channel 1" up to "news channel 50000",
    // numbered 1 to 50000.
    QVERIFY(store::execute(
        db(), QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k "
                             "WHERE i < 50000) INSERT INTO Playlist (grupa, name, tvgname, broj) "
                             "SELECT 'News', 'news channel ' || i, 'news.' || i, i FROM k")));
    fixture.open(kNews);
    EditorFixture::userChooses(fixture.editor->Combo_Grupa2, 0);
    // Ticks of a timer while the progress window shows, as its own bar's timer gets them.
    int ticksWhileWorking = 0;
    QTimer clock;
    // Only ticks that come while Working::instance() exists are counted, meaning while the
    // progress window is up.
    QObject::connect(&clock, &QTimer::timeout, [&ticksWhileWorking] {
        if (window_kit::Working::instance())
            ++ticksWhileWorking;
    });
    clock.start(5);
    // This call returns only once the run has ended, so the 5 ms timeouts can be counted during it
    // only if the run handles events itself.
    fixture.editor->cmdCapitalize_text->press();
    clock.stop();
    QCOMPARE(fixture.prompter.messages, QStringList{mainText(20)});
    // The last row proves the walk reached the end: "news channel 50000" becomes "News Channel
    // 50000".
    QCOMPARE(store::scalar(db(), QStringLiteral("SELECT name FROM Playlist WHERE broj = 50000"))
                 .toString(),
             QStringLiteral("News Channel 50000"));
    // At least two ticks must have come while the window showed; on failure QVERIFY2 prints the
    // count.
    QVERIFY2(ticksWhileWorking >= 2, qPrintable(QString::number(ticksWhileWorking)));
    QVERIFY(!window_kit::Working::instance());
}

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestChannelEditorTools)
#include "test_channel_editor_tools.moc"
