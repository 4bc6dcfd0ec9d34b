// The group editor's name tools through the window: what capitalise, upper case, leading
// and trailing text, leading tags and find and replace make of typical names, with every
// channel following its group; the checks that stop a tool before it starts; and a store
// that refuses the change, which is reported and leaves everything as it was.
#include "group_editor_fixture.h"

using group_editor_testing::channelsPerGroup;
using group_editor_testing::db;
using group_editor_testing::GroupEditorFixture;
using group_editor_testing::mainText;

namespace {

// One group row per name, numbered in list order, each with two channels.
void fillGroups(const QStringList& names) {
    // channel counts across all groups, so names run ch1, ch2, … and broj 1, 2, … without repeats;
    // group numbers follow list order from 1.
    qint64 channel = 0;
    for (int i = 0; i < names.size(); ++i) {
        playlist_fixture::addGroup(db(), {names[i], QStringLiteral("Live"), i + 1, 2});
        for (int c = 0; c < 2; ++c) {
            playlist_fixture::Channel row;
            row.grupa = names[i];
            row.name = QStringLiteral("ch%1").arg(++channel);
            row.broj = channel;
            playlist_fixture::addChannel(db(), row);
        }
    }
}

// The group names in number order, separated by ";".
QString groupNames() {
    QSqlQuery query(db());
    // Ordered by number, so the result keeps list order even after names change.
    query.exec(QStringLiteral("SELECT grupa FROM Grupa ORDER BY broj"));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names.join(QLatin1Char(';'));
}

// "name:2" for each name: every group keeps both its channels.
QString twoEach(const QString& names) {
    // For "Sport;Sport;News" this gives "News:2 Sport:4": the count in the unsorted list doubles a
    // name held by two groups. Sorting and removing repeats makes the string comparable with
    // channelsPerGroup, which also lists names in sorted order.
    QStringList sorted = names.split(QLatin1Char(';'));
    std::sort(sorted.begin(), sorted.end());
    sorted.removeDuplicates();
    QStringList parts;
    for (const QString& name : sorted)
        parts << name + QStringLiteral(":") +
                     QString::number(2 * names.split(QLatin1Char(';')).count(name));
    return parts.join(QLatin1Char(' '));
}

// Emits the button's Click signal directly rather than a mouse click, then lets the grids report
// their row changes.
void run(GroupEditorFixture& f, const QString& tool) {
    Editor_Groups& e = *f.editor;
    if (tool == QLatin1String("capitalise"))
        emit e.cmdCapitalize_text->Click();
    else if (tool == QLatin1String("upper"))
        emit e.cmdUper_case->Click();
    else if (tool == QLatin1String("tags"))
        emit e.cmdSpremeni_ime->Click();
    else if (tool == QLatin1String("replace"))
        emit e.cmdZamijeniIme->Click();
    else if (tool == QLatin1String("first"))
        emit e.cmdAdd_first_parameter->Click();
    else if (tool == QLatin1String("last"))
        emit e.cmdAdd_last_parameter->Click();
    else
        QFAIL(qPrintable(QStringLiteral("no tool ") + tool));
    f.settle();
}

} // namespace

class TestGroupEditorTools : public QObject {
    Q_OBJECT

private slots:
    void eachToolRewritesTheNames_data();
    void eachToolRewritesTheNames();
    void addTextToTickedGroups_data();
    void addTextToTickedGroups();
    void checksBeforeTheAddTools_data();
    void checksBeforeTheAddTools();
    void caseOnlyRenameKeepsEveryChannel_data();
    void caseOnlyRenameKeepsEveryChannel();
    void mainWindowShowsTheNewNames();
    void refusedRunChangesNothing_data();
    void refusedRunChangesNothing();
};

void TestGroupEditorTools::eachToolRewritesTheNames_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replaceBy");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Per the expected names, capitalise leaves HD, TV, UK, XXX and 4K in capitals while "uhd"
    // becomes "Uhd".
    QTest::newRow("capitalise") << "capitalise"
                                << ""
                                << ""
                                << "sport hd;tv 1000;uk;xxx 4k;sport uhd"
                                << "Sport HD;TV 1000;UK;XXX 4K;Sport Uhd";
    // ß stays ß in upper case: "straße" becomes "STRAßE", not "STRASSE".
    QTest::newRow("upper case") << "upper"
                                << ""
                                << ""
                                << "Sport Hd;straße"
                                << "SPORT HD;STRAßE";
    // Each leading tag goes, whether it ends with "|", ")" or ":"; "A|B|Kids" loses both tags and
    // becomes "Kids".
    QTest::newRow("leading tags") << "tags"
                                  << ""
                                  << ""
                                  << "DE | Sport;A|B|Kids;(DE) News;UK: Music"
                                  << "Sport;Kids;News;Music";
    // Bracket tags go when no name in the list has parentheses or colons.
    QTest::newRow("brackets only without parentheses or colons") << "tags"
                                                                 << ""
                                                                 << ""
                                                                 << "[DE] Sport;[UK] News"
                                                                 << "Sport;News";
    // One name with a parenthesis pair keeps "[DE] Sport" as it is. "Sport" appears twice, so
    // twoEach expects "Sport:4".
    QTest::newRow("one parenthesis pair keeps the brackets") << "tags"
                                                             << ""
                                                             << ""
                                                             << "[DE] Sport;Film (HD);Sport"
                                                             << "[DE] Sport;Film (HD);Sport";
    // The blank before HD is part of the search text, so it goes too.
    QTest::newRow("replace a blank and HD") << "replace"
                                            << " HD"
                                            << ""
                                            << "Sport HD;News"
                                            << "Sport;News";
    // Searching "HD" alone leaves the blank, giving "Sport ".
    QTest::newRow("replace keeps the blank") << "replace"
                                             << "HD"
                                             << ""
                                             << "Sport HD"
                                             << "Sport ";
    // The search is case-sensitive: "hd" does not match "HD", so nothing changes.
    QTest::newRow("replace is exact") << "replace"
                                      << "hd"
                                      << "X"
                                      << "Sport HD"
                                      << "Sport HD";
    // % and _ match only themselves, though they are wildcards in SQL LIKE: "Top 50x" is left
    // alone.
    QTest::newRow("replace with literal characters") << "replace"
                                                     << "50%_"
                                                     << "&"
                                                     << "Top 50%_;Top 50x"
                                                     << "Top &;Top 50x";
}

void TestGroupEditorTools::eachToolRewritesTheNames() {
    QFETCH(QString, tool);
    QFETCH(QString, find);
    QFETCH(QString, replaceBy);
    QFETCH(QString, before);
    QFETCH(QString, after);
    GroupEditorFixture f;
    fillGroups(before.split(QLatin1Char(';')));
    f.open();
    // Both boxes are filled for every row; for the rows of other tools they stay empty.
    f.editor->txtIme1->setText(find);
    f.editor->txtIme2->setText(replaceBy);
    run(f, tool);
    QCOMPARE(groupNames(), after);
    // Every channel follows its group's new name.
    QCOMPARE(channelsPerGroup(), twoEach(groupNames()));
    // Exactly one message, text 20, and no error after a successful run.
    QCOMPARE(f.prompter.messages, QStringList{mainText(20)});
    QVERIFY(f.prompter.errors.isEmpty());
    QVERIFY(f.editor->isEnabled());
}

// The tool puts one blank between text and name and trims neither, so " x " before "Sport" gives "
// x  Sport"; "HD" gives "HD Sport".
void TestGroupEditorTools::addTextToTickedGroups_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::newRow("first") << "first"
                           << "HD"
                           << "HD Sport;News";
    QTest::newRow("last") << "last"
                          << "HD"
                          << "Sport HD;News";
    QTest::newRow("blanks kept") << "first"
                                 << " x "
                                 << " x  Sport;News";
}

void TestGroupEditorTools::addTextToTickedGroups() {
    QFETCH(QString, tool);
    QFETCH(QString, text);
    QFETCH(QString, after);
    GroupEditorFixture f;
    fillGroups({QStringLiteral("Sport"), QStringLiteral("News")});
    f.open();
    Editor_Groups& e = *f.editor;
    // Check1 and txtAdd_first_parameter serve the first tool; Check2 and txtAdd_last_parameter
    // serve the last.
    QCheckBox* box = tool == QLatin1String("first") ? e.Check1 : e.Check2;
    QLineEdit* textBox =
        tool == QLatin1String("first") ? e.txtAdd_first_parameter : e.txtAdd_last_parameter;
    // Ticking the box shows the tick column, checked on the next line.
    box->click();
    QVERIFY(e.TDBGrid1->columnVisible(0));
    f.goTo(QStringLiteral("Sport"));
    // Ticks only the current row, "Sport", so "News" must come out unchanged.
    e.TDBGrid1_Column_Toggle(0);
    textBox->setText(text);
    run(f, tool);
    QCOMPARE(groupNames(), after);
    QCOMPARE(channelsPerGroup(), twoEach(after));
    // The run ends with its box unticked, the tick column hidden and no tick left.
    QVERIFY(!box->isChecked());
    QVERIFY(!e.TDBGrid1->columnVisible(0));
    QCOMPARE(playlist_fixture::tickedGroups(db()), 0);
    QVERIFY(textBox->text().isEmpty());
    QCOMPARE(f.prompter.messages, QStringList{mainText(20)});
}

// With the box not ticked, both tools give text 124. With the box ticked but no text, first gives
// 125 and last gives 126.
void TestGroupEditorTools::checksBeforeTheAddTools_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("message");
    QTest::newRow("first, box not ticked") << "first" << false << 124;
    QTest::newRow("first, no text") << "first" << true << 125;
    QTest::newRow("last, box not ticked") << "last" << false << 124;
    QTest::newRow("last, no text") << "last" << true << 126;
}

void TestGroupEditorTools::checksBeforeTheAddTools() {
    QFETCH(QString, tool);
    QFETCH(bool, ticked);
    QFETCH(int, message);
    GroupEditorFixture f;
    fillGroups({QStringLiteral("Sport")});
    f.open();
    Editor_Groups& e = *f.editor;
    // Each row leaves exactly one of the two needs unmet: a ticked box without text, or text
    // without a ticked box.
    if (ticked)
        (tool == QLatin1String("first") ? e.Check1 : e.Check2)->click();
    else
        (tool == QLatin1String("first") ? e.txtAdd_first_parameter : e.txtAdd_last_parameter)
            ->setText(QStringLiteral("HD"));
    // The whole store is dumped, so any write the check let through would show.
    const QString before = playlist_fixture::dump(db());
    run(f, tool);
    QCOMPARE(f.prompter.messages, QStringList{mainText(message)});
    QCOMPARE(playlist_fixture::dump(db()), before);
}

// Find and replace renames "sport" to "Sport" only, so "češka" keeps its lower case.
void TestGroupEditorTools::caseOnlyRenameKeepsEveryChannel_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("after");
    QTest::newRow("upper case") << "upper"
                                << "SPORT;ČEŠKA";
    QTest::newRow("capitalise") << "capitalise"
                                << "Sport;Češka";
    QTest::newRow("find and replace") << "replace"
                                      << "Sport;češka";
}

void TestGroupEditorTools::caseOnlyRenameKeepsEveryChannel() {
    QFETCH(QString, tool);
    QFETCH(QString, after);
    GroupEditorFixture f;
    fillGroups({QStringLiteral("sport"), QStringLiteral("češka")});
    // A channel spelled in another case still belongs to its group by the store's rule.
    playlist_fixture::Channel odd;
    odd.grupa = QStringLiteral("SPORT");
    odd.name = QStringLiteral("odd");
    odd.broj = 3;
    playlist_fixture::addChannel(db(), odd);
    f.open();
    f.editor->txtIme1->setText(QStringLiteral("sport"));
    f.editor->txtIme2->setText(QStringLiteral("Sport"));
    run(f, tool);
    QCOMPARE(groupNames(), after);
    // The first and second names of the expected list.
    const QString sport = after.section(QLatin1Char(';'), 0, 0);
    const QString czech = after.section(QLatin1Char(';'), 1, 1);
    // The renamed sport group must hold three channels, its two plus the upper-case "SPORT" one.
    // Upper case gives "SPORT:3 ČEŠKA:2".
    QCOMPARE(channelsPerGroup(), QStringLiteral("%1:3 %2:2").arg(sport, czech));
}

void TestGroupEditorTools::mainWindowShowsTheNewNames() {
    GroupEditorFixture f;
    fillGroups({QStringLiteral("sport hd"), QStringLiteral("news")});
    f.open();
    run(f, QStringLiteral("capitalise"));
    // The hidden main window's group grid, channel grid and group menus carry the names.
    QCOMPARE(f.mainGroups(), QStringLiteral("Sport HD News"));
    // The first channel row belongs to the first group, so it shows that group's new name.
    QCOMPARE(f.main->Data1->value(0, QStringLiteral("grupa")).toString(),
             QStringLiteral("Sport HD"));
    QStringList menu;
    // Each menu item's data carries a group name; the old lower-case name must be gone.
    for (QAction* item : f.main->groupMenuItems(Glavna::GroupArray::mnuxxx))
        menu << item->data().toString();
    QVERIFY2(menu.contains(QStringLiteral("Sport HD")), qPrintable(menu.join(QLatin1Char(','))));
    QVERIFY(!menu.contains(QStringLiteral("sport hd")));
}

// Each row makes one table refuse updates.
void TestGroupEditorTools::refusedRunChangesNothing_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("table");
    QTest::newRow("capitalise, groups") << "capitalise"
                                        << "Grupa";
    QTest::newRow("capitalise, channels") << "capitalise"
                                          << "Playlist";
    QTest::newRow("upper case") << "upper"
                                << "Playlist";
    QTest::newRow("leading tags") << "tags"
                                  << "Grupa";
    QTest::newRow("find and replace") << "replace"
                                      << "Playlist";
    QTest::newRow("add first") << "first"
                               << "Playlist";
}

void TestGroupEditorTools::refusedRunChangesNothing() {
    QFETCH(QString, tool);
    QFETCH(QString, table);
    GroupEditorFixture f;
    // "uk: sport hd" gives every tool something to change: case, the "uk:" tag and the word
    // "sport" for the replace.
    fillGroups({QStringLiteral("uk: sport hd"), QStringLiteral("news")});
    f.open();
    Editor_Groups& e = *f.editor;
    e.txtIme1->setText(QStringLiteral("sport"));
    e.txtIme2->setText(QStringLiteral("Film"));
    // Without a ticked box, a tick and text, the add tool stops at its check and never writes.
    if (tool == QLatin1String("first")) {
        e.Check1->click();
        e.TDBGrid1_Column_Toggle(0);
        e.txtAdd_first_parameter->setText(QStringLiteral("HD"));
    }
    QVERIFY(group_editor_testing::refuseWrites(table));
    // The dump covers both tables, so a refusal of one must also leave the other as it was.
    const QString before = playlist_fixture::dump(db());
    run(f, tool);
    QCOMPARE(playlist_fixture::dump(db()), before);
    // Exactly one error, starting with text 351.
    QCOMPARE(f.prompter.errors.size(), 1);
    QVERIFY(f.prompter.errors.first().startsWith(mainText(351)));
    // Never the "done" message after a refusal; the window is usable again.
    QVERIFY(!f.prompter.messages.contains(mainText(20)));
    QVERIFY(e.isEnabled());
}

QTEST_MAIN(TestGroupEditorTools)
#include "test_group_editor_tools.moc"
