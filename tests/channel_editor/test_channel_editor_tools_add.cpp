// The channel editor's "Add first parameters" and "Add last parameter" with their "select
// channels" boxes: the guards and their messages, the ticked channels of the shown group
// only, the ticks cleared everywhere afterwards, and a refused run that keeps everything.
#include "name_tools_support.h"

#include <QTableView>

using channel_editor_testing::db;
using channel_editor_testing::EditorFixture;

using namespace channel_editor_testing::tools;

namespace {

// Holds one add tool's select box, text box, name and tvg-name boxes, and its slot, so each test
// takes the same steps for "first" and "last".
struct AddTool {
    QCheckBox* selectBox;
    QLineEdit* text;
    QCheckBox* name;
    QCheckBox* tvgname;
    // A pointer to a member function of the editor, called as (editor.*start)() to start the tool.
    void (Editor_Channels::*start)();
};

// true gives the "Add first parameters" set, built around Check8; false gives the "Add last
// parameter" set, built around Check9.
AddTool addTool(Editor_Channels& editor, bool first) {
    if (first)
        return {editor.Check8, editor.txtAdd_First_Parameter, editor.Check4, editor.Check5,
                &Editor_Channels::cmdAdd_Parameter_Click};
    return {editor.Check9, editor.txtAdd_last_parameter, editor.Check6, editor.Check7,
            &Editor_Channels::cmdAdd_last_parameter_Click};
}

// Column 0 of TDBGrid1's view is the tick column, which is shown only while a select box is
// ticked.
bool tickColumnShown(const Editor_Channels& editor) {
    return !editor.TDBGrid1->view()->isColumnHidden(0);
}

} // namespace

class TestChannelEditorToolsAdd : public QObject {
    Q_OBJECT

private slots:
    void guardsStopTheRun_data();
    void guardsStopTheRun();
    void addsToTheTickedChannelsOfTheShownGroup_data();
    void addsToTheTickedChannelsOfTheShownGroup();
    void runWithoutTicksStillEndsTheSelection();
    void selectBoxesTakeTurns();
    void refusedRunKeepsNamesAndTicks();
    void textTheSavedLineCannotHoldIsRefusedNamingTheBox_data();
    void textTheSavedLineCannotHoldIsRefusedNamingTheBox();
};

// message is the mainText number expected: 124 for an unticked select box, 125 or 126 for an empty
// text on first or last, 127 when neither name box is ticked.
void TestChannelEditorToolsAdd::guardsStopTheRun_data() {
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("selectBox");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("name");
    QTest::addColumn<bool>("tvgname");
    QTest::addColumn<int>("message");
    QTest::newRow("first: box unticked") << true << false << "UK" << true << false << 124;
    QTest::newRow("last: box unticked") << false << false << "UK" << true << false << 124;
    QTest::newRow("first: no text") << true << true << "" << true << false << 125;
    QTest::newRow("last: no text") << false << true << "" << true << false << 126;
    QTest::newRow("first: no name box") << true << true << "UK" << false << false << 127;
    QTest::newRow("last: no name box") << false << true << "UK" << false << false << 127;
}

// Each guard must stop the run with only its own message and no write, even though every channel
// is ticked.
void TestChannelEditorToolsAdd::guardsStopTheRun() {
    QFETCH(bool, first);
    QFETCH(bool, selectBox);
    QFETCH(QString, text);
    QFETCH(bool, name);
    QFETCH(bool, tvgname);
    QFETCH(int, message);
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillGroups();
    addNamed(QStringLiteral("BBC One"), QStringLiteral("bbc"), kNews, 1, true);
    fixture.open(kNews);
    const AddTool tool = addTool(*fixture.editor, first);
    tool.selectBox->setChecked(selectBox);
    // Ticking the box cleared nothing: the tick set before stays for the run.
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("UPDATE Playlist SET izberi = 1")));
    tool.text->setText(text);
    tool.name->setChecked(name);
    tool.tvgname->setChecked(tvgname);
    const QString before = playlist_fixture::dump(db());

    (fixture.editor->*tool.start)();

    QCOMPARE(playlist_fixture::dump(db()), before);
    QCOMPARE(fixture.prompter.messages, QStringList{mainText(message)});
}

// ticked is the expected pair for the ticked "BBC One" row and nullName for the ticked row with
// NULL names; the text joins with a blank, so "UK" before NULL gives "UK " and after it gives "
// UK".
void TestChannelEditorToolsAdd::addsToTheTickedChannelsOfTheShownGroup_data() {
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("tvgname");
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<QString>("nullName");
    QTest::newRow("first, name") << true << false << "UK BBC One|bbc"
                                 << "UK |<null>";
    QTest::newRow("last, name") << false << false << "BBC One UK|bbc"
                                << " UK|<null>";
    QTest::newRow("first, both") << true << true << "UK BBC One|UK bbc"
                                 << "UK |UK ";
    QTest::newRow("last, both") << false << true << "BBC One UK|bbc UK"
                                << " UK| UK";
}

// Ticked rows in News, an unticked News row and a ticked Sport row: only the ticked rows of the
// shown group may change.
void TestChannelEditorToolsAdd::addsToTheTickedChannelsOfTheShownGroup() {
    QFETCH(bool, first);
    QFETCH(bool, tvgname);
    QFETCH(QString, ticked);
    QFETCH(QString, nullName);
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillGroups();
    const qint64 bbc = addNamed(QStringLiteral("BBC One"), QStringLiteral("bbc"), kNews, 1);
    // QVariant() stores NULL for both names, to show that the text is added to a NULL name.
    const qint64 unnamed = addNamed(QVariant(), QVariant(), kNews, 2);
    const qint64 unticked = addNamed(QStringLiteral("CNN"), QStringLiteral("cnn"), kNews, 3);
    const qint64 otherGroup =
        addNamed(QStringLiteral("Eurosport"), QStringLiteral("es"), kSport, 4);
    fixture.open(kNews);
    Editor_Channels& editor = *fixture.editor;
    const AddTool tool = addTool(editor, first);
    tool.selectBox->setChecked(true);
    QVERIFY(tickColumnShown(editor));
    QVERIFY(playlist_fixture::run(
        db(), QStringLiteral("UPDATE Playlist SET izberi = 1 WHERE broj IN (1, 2, 4)")));
    tool.text->setText(QStringLiteral("UK"));
    // The name box is left as it is; the expected rows show it starts ticked.
    tool.tvgname->setChecked(tvgname);

    (editor.*tool.start)();

    QCOMPARE(namesOf(bbc), ticked);
    QCOMPARE(namesOf(unnamed), nullName);
    QCOMPARE(namesOf(unticked), QStringLiteral("CNN|cnn"));
    // Ticked in another group: not changed, but the tick is gone.
    QCOMPARE(namesOf(otherGroup), QStringLiteral("Eurosport|es"));
    // The run clears the ticks in every group, Sport's included.
    QCOMPARE(playlist_fixture::tickedChannels(db()), 0);
    QCOMPARE(fixture.prompter.messages, QStringList{mainText(20)});
    // The selection ends: box unticked, text emptied and tick column hidden.
    QVERIFY(!tool.selectBox->isChecked());
    QVERIFY(tool.text->text().isEmpty());
    QVERIFY(!tickColumnShown(editor));
    QCOMPARE(gridNames(editor).first(), ticked.section(QLatin1Char('|'), 0, 0));
}

// Only a Sport channel is ticked while News is shown, so no name changes, yet the run still ends
// the selection and shows the closing message.
void TestChannelEditorToolsAdd::runWithoutTicksStillEndsTheSelection() {
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillGroups();
    const qint64 news = addNamed(QStringLiteral("BBC One"), QStringLiteral("bbc"), kNews, 1);
    addNamed(QStringLiteral("Eurosport"), QStringLiteral("es"), kSport, 2, true);
    fixture.open(kNews);
    Editor_Channels& editor = *fixture.editor;
    editor.Check9->setChecked(true);
    QVERIFY(playlist_fixture::run(
        db(), QStringLiteral("UPDATE Playlist SET izberi = 1 WHERE grupa = 'Sport'")));
    editor.txtAdd_last_parameter->setText(QStringLiteral("UK"));

    editor.cmdAdd_last_parameter_Click();

    QCOMPARE(namesOf(news), QStringLiteral("BBC One|bbc"));
    QCOMPARE(playlist_fixture::tickedChannels(db()), 0);
    QVERIFY(!editor.Check9->isChecked());
    QCOMPARE(fixture.prompter.messages, QStringList{mainText(20)});
}

// The two select boxes exclude each other, and ticks are cleared each time a box lets go.
void TestChannelEditorToolsAdd::selectBoxesTakeTurns() {
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillGroups();
    addNamed(QStringLiteral("BBC One"), QStringLiteral("bbc"), kNews, 1);
    addNamed(QStringLiteral("Eurosport"), QStringLiteral("es"), kSport, 2);
    fixture.open(kNews);
    Editor_Channels& editor = *fixture.editor;
    QVERIFY(!tickColumnShown(editor));

    editor.Check8->setChecked(true);
    QVERIFY(tickColumnShown(editor));
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("UPDATE Playlist SET izberi = 1")));

    // The other box takes over: the first lets go and its ticks go, in every group, but
    // the column stays for the box now ticked.
    editor.Check9->setChecked(true);
    QVERIFY(!editor.Check8->isChecked());
    QVERIFY(editor.Check9->isChecked());
    QCOMPARE(playlist_fixture::tickedChannels(db()), 0);
    QVERIFY(tickColumnShown(editor));

    QVERIFY(playlist_fixture::run(db(), QStringLiteral("UPDATE Playlist SET izberi = 1")));
    // Unticking the last box hides the column and clears the ticks set meanwhile.
    editor.Check9->setChecked(false);
    QVERIFY(!tickColumnShown(editor));
    QCOMPARE(playlist_fixture::tickedChannels(db()), 0);
    QVERIFY(fixture.prompter.errors.isEmpty());
}

// A refused run must leave the ticks, the ticked box and the text as they were, with one error and
// no closing message.
void TestChannelEditorToolsAdd::refusedRunKeepsNamesAndTicks() {
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillGroups();
    addNamed(QStringLiteral("BBC One"), QStringLiteral("bbc"), kNews, 1);
    addNamed(QStringLiteral("CNN"), QStringLiteral("cnn"), kNews, 2);
    fixture.open(kNews);
    Editor_Channels& editor = *fixture.editor;
    editor.Check8->setChecked(true);
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("UPDATE Playlist SET izberi = 1")));
    editor.txtAdd_First_Parameter->setText(QStringLiteral("UK"));
    QVERIFY(refuseChannelChanges());
    const QString before = playlist_fixture::dump(db());

    editor.cmdAdd_Parameter_Click();

    QCOMPARE(playlist_fixture::dump(db()), before);
    QVERIFY(fixture.prompter.messages.isEmpty());
    QCOMPARE(fixture.prompter.errors.size(), 1);
    QVERIFY(fixture.prompter.errors.first().startsWith(mainText(290)));
    // The user may try again: box, text and ticks are as they were.
    QVERIFY(editor.Check8->isChecked());
    QCOMPARE(editor.txtAdd_First_Parameter->text(), QStringLiteral("UK"));
    QVERIFY(editor.isEnabled());
}

// The record dialogs' rule for every tool that writes names: a line break, a tab or a
// line separator is refused with the dialogs' message, naming the tool's box, and nothing
// is written; the text stays for the user to mend.
void TestChannelEditorToolsAdd::textTheSavedLineCannotHoldIsRefusedNamingTheBox_data() {
    // The tool index also picks the slot to run and the box whose caption the message names.
    QTest::addColumn<int>("tool"); // 0 add first, 1 add last, 2 find and replace
    QTest::addColumn<QString>("text");
    QTest::newRow("add first, a tab") << 0 << "UK\t";
    QTest::newRow("add last, a line break") << 1 << "\nUK";
    // U+2028 is the Unicode line separator.
    QTest::newRow("replace by a line separator") << 2 << QStringLiteral("B\u2028");
    QTest::newRow("replace by a line break") << 2 << "\r\n";
}

// The message is mainText(400), a blank line, then the caption: the add tools' frame title, or
// Label10_2's text for find and replace.
void TestChannelEditorToolsAdd::textTheSavedLineCannotHoldIsRefusedNamingTheBox() {
    QFETCH(int, tool);
    QFETCH(QString, text);
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillGroups();
    addNamed(QStringLiteral("BBC One"), QStringLiteral("bbc"), kNews, 1);
    fixture.open(kNews);
    Editor_Channels& editor = *fixture.editor;
    QLineEdit* box = nullptr;
    QString caption;
    if (tool < 2) {
        const AddTool add = addTool(editor, tool == 0);
        add.selectBox->setChecked(true);
        // Every channel is ticked, so only the text check can stop the run.
        QVERIFY(playlist_fixture::run(db(), QStringLiteral("UPDATE Playlist SET izberi = 1")));
        box = add.text;
        caption = (tool == 0 ? editor.Frame3_1 : editor.Frame9)->title();
    } else {
        // A find text is set so the empty-find stop cannot end the run before the replace text is
        // checked.
        editor.txtIme1->setText(QStringLiteral("B"));
        box = editor.txtIme2;
        caption = editor.Label10_2->text();
    }
    box->setText(text);
    const QString before = playlist_fixture::dump(db());

    if (tool == 0)
        editor.cmdAdd_Parameter_Click();
    else if (tool == 1)
        editor.cmdAdd_last_parameter_Click();
    else
        editor.cmdZamijeniIme_Click();

    QCOMPARE(playlist_fixture::dump(db()), before);
    // A non-empty caption keeps the message comparison from passing on an empty title.
    QVERIFY(!caption.isEmpty());
    QCOMPARE(fixture.prompter.messages,
             QStringList{mainText(400) + QStringLiteral("\n\n") + caption});
    QVERIFY(fixture.prompter.errors.isEmpty());
    QCOMPARE(box->text(), text);
}

// QTEST_MAIN supplies main; the moc include builds the Q_OBJECT class defined in this file.
QTEST_MAIN(TestChannelEditorToolsAdd)
#include "test_channel_editor_tools_add.moc"
