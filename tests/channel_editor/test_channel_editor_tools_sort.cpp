// The channel editor's sort by name: the question, one group sorted inside the numbers it
// holds, the whole playlist by group name then channel name, a group named "All", the
// answer No, and a refused sort.
#include "name_tools_support.h"

using channel_editor_testing::db;
using channel_editor_testing::EditorFixture;

using namespace channel_editor_testing::tools;

namespace {

// Group numbers Sport 1, News 2, All 3; the channels' names are out of order in each.
void fillUnsorted() {
    playlist_fixture::addGroups(db(), QStringLiteral("Sport:1 News:2 All:3"));
    playlist_fixture::addChannels(db(), QStringLiteral("z:Sport:1 y:Sport:2 c:News:3 a:News:4 "
                                                       "b:News:5 q:All:6 p:All:7"));
}

} // namespace

class TestChannelEditorToolsSort : public QObject {
    Q_OBJECT

private slots:
    void sortsTheChosenScope_data();
    void sortsTheChosenScope();
    void answerNoChangesNothing();
    void refusedSortReportsAndChangesNothing();
};

void TestChannelEditorToolsSort::sortsTheChosenScope_data() {
    // The sort list holds "All", then Sport, News and the group named "All".
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QStringList>("grid");
    // One group takes its own numbers in name order; the others keep theirs.
    QTest::newRow("one group") << 2 << "177 News"
                               << "z:1 y:2 a:3 b:4 c:5 q:6 p:7" << QStringList{"a", "b", "c"};
    // The whole playlist by group name, then channel name, whatever the group numbers.
    QTest::newRow("whole playlist") << 0 << "176"
                                    << "p:1 q:2 a:3 b:4 c:5 y:6 z:7" << QStringList{"a", "b", "c"};
    QTest::newRow("group named All") << 3 << "177 All"
                                     << "z:1 y:2 c:3 a:4 b:5 p:6 q:7" << QStringList{"p", "q"};
}

void TestChannelEditorToolsSort::sortsTheChosenScope() {
    QFETCH(int, entry);
    QFETCH(QString, question);
    QFETCH(QString, numbers);
    QFETCH(QStringList, grid);
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillUnsorted();
    fixture.open(kNews);
    Editor_Channels& editor = *fixture.editor;
    QCOMPARE(editor.Combo_Group_Name->count(), 4);
    EditorFixture::userChooses(editor.Combo_Group_Name, entry);
    fixture.prompter.answers = {true};

    editor.Check3->setChecked(true);

    const QString asked = question.startsWith(QLatin1String("176"))
                              ? mainText(176)
                              : mainText(177) + question.mid(3) + QStringLiteral(" ?");
    QCOMPARE(fixture.prompter.questions, QStringList{asked});
    QCOMPARE(playlist_fixture::channelNumbers(db()), numbers);
    QVERIFY(!editor.Check3->isChecked());
    QCOMPARE(gridNames(editor), grid);
    QVERIFY(fixture.prompter.errors.isEmpty());
    QVERIFY(editor.isEnabled());
}

void TestChannelEditorToolsSort::answerNoChangesNothing() {
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillUnsorted();
    fixture.open(kNews);
    const QString before = playlist_fixture::dump(db());
    fixture.prompter.answers = {false};

    fixture.editor->Check3->setChecked(true);

    QCOMPARE(fixture.prompter.questions.size(), 1);
    QCOMPARE(playlist_fixture::dump(db()), before);
    QVERIFY(!fixture.editor->Check3->isChecked());
    // Unticking asks nothing more.
    QCOMPARE(fixture.prompter.questions.size(), 1);
}

void TestChannelEditorToolsSort::refusedSortReportsAndChangesNothing() {
    EditorFixture fixture;
    QVERIFY(fixture.isValid());
    fillUnsorted();
    fixture.open(kNews);
    QVERIFY(refuseChannelChanges());
    const QString before = playlist_fixture::dump(db());
    fixture.prompter.answers = {true};

    fixture.editor->Check3->setChecked(true);

    QCOMPARE(playlist_fixture::dump(db()), before);
    QCOMPARE(fixture.prompter.errors.size(), 1);
    QVERIFY(fixture.prompter.errors.first().startsWith(mainText(290)));
    QVERIFY(!fixture.editor->Check3->isChecked());
    QVERIFY(fixture.editor->isEnabled());
}

QTEST_MAIN(TestChannelEditorToolsSort)
#include "test_channel_editor_tools_sort.moc"
