// The channel editor window as the user meets it: which group it opens on, how its six
// group lists follow one another, group and channel navigation, the rebuilt group
// submenus, the popup menu, and the way back to the main window.
#include "editor_fixture.h"
#include "support/shown_menu.h"

#include "store/settings.h"
#include "window_kit/texts.h"

using channel_editor_testing::db;
using channel_editor_testing::EditorFixture;

namespace {

// Four groups whose kind-then-number order (News, Music, Sport, Movies) differs from
// their number order (News, Movies, Music, Sport).
void fillPlaylist() {
    // Each group entry reads name:number with an optional kind; Movies is the only VOD group, and
    // that kind is what sends it to the end of the kind-then-number order although its number is
    // 2.
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Movies:2:VOD Music:3 Sport:4"));
    // Each channel entry reads name:group:number, giving Music three channels (numbers 4 to 6),
    // News two, and Movies and Sport one each; the footer counts and row positions checked later
    // rest on these numbers.
    playlist_fixture::addChannels(
        db(), QStringLiteral("N1:News:1 N2:News:2 V1:Movies:3 M1:Music:4 M2:Music:5 M3:Music:6 "
                             "S1:Sport:7"));
}

// The expected window title for a group; its spacing has to match the editor's caption character
// for character, since the two are compared with QCOMPARE.
QString caption(const QString& group) {
    return QStringLiteral(" Edit  - ") + group + QStringLiteral(" -  group");
}

// The group every row of the grid belongs to; "" for an empty grid, "*" for a mix.
QString gridGroup(const Editor_Channels& editor) {
    // Walks the rows keeping the last group seen: rows Music, Music, Music give "Music", while
    // Music then Sport returns "*" at the second row without reading further.
    QString group;
    for (int row = 0; row < editor.Data1->RecordCount(); ++row) {
        const QString rowGroup = editor.Data1->value(row, QStringLiteral("grupa")).toString();
        if (!group.isEmpty() && rowGroup != group)
            return QStringLiteral("*");
        group = rowGroup;
    }
    return group;
}

// Collects captions in the order testing_support::shownItems hands the items back, so a menu can
// be compared as a plain string list.
QStringList itemTexts(QMenu* menu) {
    QStringList texts;
    for (const QAction* item : testing_support::shownItems(menu))
        texts << item->text();
    return texts;
}

} // namespace

class TestChannelEditorWindow : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheMainWindowsGroup_data();
    void opensOnTheMainWindowsGroup();
    void listsFollowTheChoice_data();
    void listsFollowTheChoice();
    void aGroupNamedAllIsAGroup();
    void listsHoldEveryGroupRowAfterARefill();
    void gridShowsNamesAndCount();
    void groupButtonsStopAtTheEnds();
    void channelButtonsStopAtTheEnds();
    void rowChangeRemembersTheRow();
    void groupSubmenusListEachGroupOnce();
    void popupOnlyOverRows();
    void menuBarAndPopupOrder();
    void scopeListsAreChooseOnly();
    void menuBarExitWorksWithoutRows();
    void closingGivesTheMainWindowBack_data();
    void closingGivesTheMainWindowBack();
};

void TestChannelEditorWindow::opensOnTheMainWindowsGroup_data() {
    QTest::addColumn<QString>("mainGroup");
    QTest::addColumn<QString>("shown");
    // "Sport" is neither first nor last, and "Movies" is last in kind order though second by
    // number, so each row shows the editor looks the group up by name rather than by position.
    QTest::newRow("third group") << "Sport"
                                 << "Sport";
    QTest::newRow("last in kind order") << "Movies"
                                        << "Movies";
    // Not among the names: the first group in kind-and-number order.
    QTest::newRow("no such group") << "Gone"
                                   << "News";
}

void TestChannelEditorWindow::opensOnTheMainWindowsGroup() {
    QFETCH(QString, mainGroup);
    QFETCH(QString, shown);
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(mainGroup);
    Editor_Channels& e = *f.editor;
    QCOMPARE(gridGroup(e), shown);
    QCOMPARE(e.windowTitle(), caption(shown));
    QCOMPARE(e.ComboGroup->currentText(), shown);
    // The five lists other than ComboGroup carry the whole-playlist "All" entry at index 0, yet
    // must still stand on the group itself, not on that entry.
    for (QComboBox* box :
         {e.Combo_Group_Find, e.Combo_Group_Name, e.Combo_Grupa1, e.Combo_Grupa2, e.Combo_Grupa3}) {
        QCOMPARE(box->currentText(), shown);
        QCOMPARE(box->itemText(0), QStringLiteral("All"));
    }
    // ComboGroup holds exactly the four groups with no "All", and Movies at index 3 shows it is
    // filled in kind-then-number order.
    QCOMPARE(e.ComboGroup->count(), 4);
    QCOMPARE(e.ComboGroup->itemText(3), QStringLiteral("Movies"));
}

// What the user sees after each kind of choice, all lists starting on "Music".
void TestChannelEditorWindow::listsFollowTheChoice_data() {
    // list is the object name of the combo box or button acted on, and entry the text chosen (""
    // for a button); the rest are the expected grid group, caption group and current texts of the
    // group, find, sort and three tool lists.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("captionNames");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QStringList>("tools");

    // Expected texts of Combo_Grupa1 to Combo_Grupa3 when all three follow the choice.
    const QStringList music = {"Music", "Music", "Music"};
    const QStringList sport = {"Sport", "Sport", "Sport"};
    QTest::newRow("group list") << "ComboGroup"
                                << "Sport"
                                << "Sport"
                                << "Sport"
                                << "Sport"
                                << "Sport"
                                << "Sport" << sport;
    // From Music, kind-then-number order (News, Music, Sport, Movies) makes the next group Sport
    // and the previous one News.
    QTest::newRow("next group") << "cmdNap_G"
                                << ""
                                << "Sport"
                                << "Sport"
                                << "Sport"
                                << "Sport"
                                << "Sport" << sport;
    QTest::newRow("previous group") << "cmd_Naz_G"
                                    << ""
                                    << "News"
                                    << "News"
                                    << "News"
                                    << "News"
                                    << "News" << QStringList{"News", "News", "News"};
    QTest::newRow("find list") << "Combo_Group_Find"
                               << "Sport"
                               << "Sport"
                               << "Sport"
                               << "Sport"
                               << "Sport"
                               << "Sport" << sport;
    // "All" in the find list widens the caption and carries the sort list to "All" as well, yet
    // the grid, the group list and the tool lists stay on Music.
    QTest::newRow("find list, All") << "Combo_Group_Find"
                                    << "All"
                                    << "Music"
                                    << "All"
                                    << "Music"
                                    << "All"
                                    << "All" << music;
    QTest::newRow("sort list") << "Combo_Group_Name"
                               << "Sport"
                               << "Sport"
                               << "Sport"
                               << "Sport"
                               << "Sport"
                               << "Sport" << sport;
    // "All" in the sort list moves only the sort list itself; caption, grid and every other list
    // stay on Music.
    QTest::newRow("sort list, All") << "Combo_Group_Name"
                                    << "All"
                                    << "Music"
                                    << "Music"
                                    << "Music"
                                    << "Music"
                                    << "All" << music;
    // A tool list choice stays in that list: picking Sport in Combo_Grupa1 leaves the grid, the
    // caption and the other five lists on Music.
    QTest::newRow("tool list 1") << "Combo_Grupa1"
                                 << "Sport"
                                 << "Music"
                                 << "Music"
                                 << "Music"
                                 << "Music"
                                 << "Music" << QStringList{"Sport", "Music", "Music"};
    QTest::newRow("tool list 3, All") << "Combo_Grupa3"
                                      << "All"
                                      << "Music"
                                      << "Music"
                                      << "Music"
                                      << "Music"
                                      << "Music" << QStringList{"Music", "Music", "All"};
}

void TestChannelEditorWindow::listsFollowTheChoice() {
    QFETCH(QString, list);
    QFETCH(QString, entry);
    QFETCH(QString, grid);
    QFETCH(QString, captionNames);
    QFETCH(QString, group);
    QFETCH(QString, find);
    QFETCH(QString, sort);
    QFETCH(QStringList, tools);
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;

    // The two buttons are pressed directly; every other row names a combo box found by object
    // name, so the data's list column must match the widgets' object names.
    if (list == QLatin1String("cmdNap_G")) {
        e.cmdNap_G->press();
    } else if (list == QLatin1String("cmd_Naz_G")) {
        e.cmd_Naz_G->press();
    } else {
        auto* box = e.findChild<QComboBox*>(list);
        QVERIFY(box);
        // "All" is the first entry; a group is found by its name.
        const int index = entry == QLatin1String("All") ? 0 : box->findText(entry);
        // A name missing from the box gives -1 from findText, and the test stops here instead of
        // choosing nothing.
        QVERIFY(index >= 0);
        EditorFixture::userChooses(box, index);
    }

    QCOMPARE(gridGroup(e), grid);
    QCOMPARE(e.windowTitle(), caption(captionNames));
    QCOMPARE(e.ComboGroup->currentText(), group);
    QCOMPARE(e.Combo_Group_Find->currentText(), find);
    QCOMPARE(e.Combo_Group_Name->currentText(), sort);
    QCOMPARE((QStringList{e.Combo_Grupa1->currentText(), e.Combo_Grupa2->currentText(),
                          e.Combo_Grupa3->currentText()}),
             tools);
}

// A group may be called "All": choosing it shows that group, not the whole-playlist scope.
void TestChannelEditorWindow::aGroupNamedAllIsAGroup() {
    EditorFixture f;
    QVERIFY(f.isValid());
    // Group numbers put News first and the group named All second, so the find list reads All
    // (scope), News, All (group) while ComboGroup reads News, All.
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 All:2"));
    playlist_fixture::addChannels(db(), QStringLiteral("N1:News:1 A1:All:2 A2:All:3"));
    f.open(QStringLiteral("News"));
    Editor_Channels& e = *f.editor;

    // Index 2 is the group called All, not the scope at index 0; the grid then holds that group's
    // two channels, A1 and A2.
    EditorFixture::userChooses(e.Combo_Group_Find, 2);
    QCOMPARE(gridGroup(e), QStringLiteral("All"));
    QCOMPARE(e.Data1->RecordCount(), 2);
    // The choice spreads to the same group in every list: index 1 in ComboGroup, index 2 in the
    // lists that carry the scope entry.
    QCOMPARE(e.ComboGroup->currentIndex(), 1);
    QCOMPARE(e.Combo_Group_Name->currentIndex(), 2);
    QCOMPARE(e.Combo_Grupa2->currentIndex(), 2);

    // The same from the sort list, starting again on News.
    EditorFixture::userChooses(e.ComboGroup, 0);
    QCOMPARE(gridGroup(e), QStringLiteral("News"));
    EditorFixture::userChooses(e.Combo_Group_Name, 2);
    QCOMPARE(gridGroup(e), QStringLiteral("All"));
    QCOMPARE(e.Combo_Group_Find->currentIndex(), 2);
}

// The six lists hold one entry per group row in kind-then-number order ("All" first in
// all but the group list), also after a refill for groups added and renamed meanwhile, and
// stand on the same entries as before.
void TestChannelEditorWindow::listsHoldEveryGroupRowAfterARefill() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    // Lists every entry of a box in index order, whichever one is current.
    const auto entries = [](const QComboBox* box) {
        QStringList texts;
        for (int entry = 0; entry < box->count(); ++entry)
            texts << box->itemText(entry);
        return texts;
    };
    QComboBox* const withAll[] = {e.Combo_Group_Find, e.Combo_Group_Name, e.Combo_Grupa1,
                                  e.Combo_Grupa2, e.Combo_Grupa3};
    const QStringList opened = {"News", "Music", "Sport", "Movies"};
    QCOMPARE(entries(e.ComboGroup), opened);
    for (QComboBox* box : withAll) {
        QCOMPARE(entries(box), QStringList{"All"} + opened);
        QCOMPARE(box->currentText(), QStringLiteral("Music"));
    }

    // A film group of a live group's name, a live group numbered before the others, and
    // a rename to a long non-ASCII name, as the group dialogs leave them.
    const QString renamed = QStringLiteral("Spor İstanbul Straße Кино ") + QString(200, u'ж');
    // A second News of kind VOD and number 5 sorts after Movies (VOD, 2), and Kids with number 0
    // lands ahead of News (1), giving the refilled order below.
    playlist_fixture::addGroup(db(), QStringLiteral("News"), 5, QStringLiteral("VOD"));
    playlist_fixture::addGroup(db(), QStringLiteral("Kids"), 0);
    // The new name holds no single quote, so splicing it into the SQL literal keeps the statement
    // whole; the row keeps its number 4, which is why it stays between Music and the VOD groups.
    QVERIFY(playlist_fixture::run(
        db(), QStringLiteral("UPDATE Grupa SET grupa='%1' WHERE grupa='Sport'").arg(renamed)));
    e.rebuildGroupLists();
    // Duplicate names keep one entry per group row: News shows twice, once for each kind.
    const QStringList refilled = {"Kids", "News", "Music", renamed, "Movies", "News"};
    QCOMPARE(entries(e.ComboGroup), refilled);
    // Music moved from index 1 to index 2 once Kids was put ahead of it, so the lists must stay on
    // the same group rather than on the same index.
    QCOMPARE(e.ComboGroup->currentText(), QStringLiteral("Music"));
    for (QComboBox* box : withAll)
        QCOMPARE(entries(box), QStringList{"All"} + refilled);
    QCOMPARE(e.Combo_Group_Find->currentText(), QStringLiteral("Music"));
    QCOMPARE(e.Combo_Group_Name->currentText(), QStringLiteral("Music"));
    QCOMPARE(gridGroup(e), QStringLiteral("Music"));

    // Each list keeps its own current entry though they show the same groups.
    EditorFixture::userChooses(e.Combo_Group_Find, 4);
    EditorFixture::userChooses(e.Combo_Grupa2, 0);
    QCOMPARE(e.Combo_Grupa2->currentText(), QStringLiteral("All"));
    QCOMPARE(e.Combo_Grupa1->currentText(), renamed);
    QCOMPARE(e.Combo_Group_Find->currentText(), renamed);
    QCOMPARE(e.ComboGroup->currentText(), renamed);
}

void TestChannelEditorWindow::gridShowsNamesAndCount() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    for (int column = 0; column < e.TDBGrid1->columnCount(); ++column)
        QCOMPARE(e.TDBGrid1->columnVisible(column), column == 2 || column == 3);
    QCOMPARE(e.TDBGrid1->columnWidthTwips(2), 3500);
    QCOMPARE(e.TDBGrid1->columnCaption(2), Language::Text(QStringLiteral("Main"), 30));
    // Music has three channels, M1 to M3, hence "( 3 )"; after the next-group button the grid
    // shows Sport, whose single channel gives "( 1 )".
    QCOMPARE(e.TDBGrid1->columnFooter(2),
             QStringLiteral("( 3 )  ") + Language::Text(QStringLiteral("Main"), 117));
    // Channels in number order.
    QCOMPARE(e.Data1->value(0, QStringLiteral("name")).toString(), QStringLiteral("M1"));
    QCOMPARE(e.Data1->value(2, QStringLiteral("name")).toString(), QStringLiteral("M3"));
    e.cmdNap_G->press();
    QCOMPARE(e.TDBGrid1->columnFooter(2),
             QStringLiteral("( 1 )  ") + Language::Text(QStringLiteral("Main"), 117));
}

void TestChannelEditorWindow::groupButtonsStopAtTheEnds() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("News"));
    Editor_Channels& e = *f.editor;
    // News opens first in kind order, so the previous-group button has nothing before it and must
    // leave the list and the grid alone.
    e.cmd_Naz_G->press();
    QCOMPARE(e.ComboGroup->currentText(), QStringLiteral("News"));
    QCOMPARE(gridGroup(e), QStringLiteral("News"));
    // Five presses against three possible steps (Music, Sport, Movies): the last two must leave
    // Movies in place.
    for (int step = 0; step < 5; ++step)
        e.cmdNap_G->press();
    QCOMPARE(e.ComboGroup->currentText(), QStringLiteral("Movies"));
    QCOMPARE(gridGroup(e), QStringLiteral("Movies"));
    // selectedGroup follows the button too, not only the list and the grid.
    QCOMPARE(e.selectedGroup(), QStringLiteral("Movies"));
}

void TestChannelEditorWindow::channelButtonsStopAtTheEnds() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    // The grid opens on the first of Music's three rows, positions 0 to 2.
    QCOMPARE(e.Data1->AbsolutePosition(), 0);
    // On the first row this button does not move; further down it steps back one, as the press
    // from 2 to 1 below shows.
    e.cmdNaz_P->press();
    QCOMPARE(e.Data1->AbsolutePosition(), 0);
    // Jumps to the last row, position 2; the button pressed next cannot go past it.
    e.cmdKonec_P->press();
    QCOMPARE(e.Data1->AbsolutePosition(), 2);
    e.cmdNap_P->press();
    QCOMPARE(e.Data1->AbsolutePosition(), 2);
    e.cmdNaz_P->press();
    QCOMPARE(e.Data1->AbsolutePosition(), 1);
    e.cmdZac_P->press();
    QCOMPARE(e.Data1->AbsolutePosition(), 0);

    // A group without channels: the buttons do nothing.
    playlist_fixture::addGroup(db(), QStringLiteral("Empty"), 9);
    // Refills the group list so that Empty, added after the editor opened, can be found and
    // chosen.
    e.Napuni_Kombo_Group();
    EditorFixture::userChooses(e.ComboGroup, e.ComboGroup->findText(QStringLiteral("Empty")));
    QCOMPARE(e.Data1->RecordCount(), 0);
    // Each of the four buttons is pressed on zero rows; none may add a row or fail.
    for (controls::Gumb* button : {e.cmdZac_P, e.cmdNaz_P, e.cmdNap_P, e.cmdKonec_P})
        button->press();
    QCOMPARE(e.Data1->RecordCount(), 0);
}

void TestChannelEditorWindow::rowChangeRemembersTheRow() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    // The last Music row is M3, whose number is 6 and position 2.
    e.cmdKonec_P->press();
    // Lets pending events run before the checks, so whatever the row change left queued has been
    // handled.
    QCoreApplication::processEvents();
    QCOMPARE(e.selectedChannelBroj(), 6);
    QCOMPARE(e.selectedChannelPosition(), 2);
    QCOMPARE(e.selectedGroup(), QStringLiteral("Music"));
    // The position saved under PozicijaK, read back through Settings, must equal the grid's
    // visible row position.
    QCOMPARE(Settings::Position(QString::fromLatin1(Settings::Section::PozicijaK)),
             std::optional<int>(e.TDBGrid1->visibleRowPosition()));
}

void TestChannelEditorWindow::groupSubmenusListEachGroupOnce() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    // The submenus start with a "..." item and then follow number order (News 1, Movies 2, Music
    // 3, Sport 4), not the kind-then-number order of the lists.
    const QStringList expected = {"...", "News", "Movies", "Music", "Sport"};
    QCOMPARE(itemTexts(e.mnuxxx), expected);
    // Kids takes number 5, the highest, so it goes last.
    playlist_fixture::addGroup(db(), QStringLiteral("Kids"), 5);
    e.Kreiraj_Meni();
    // Built twice in a row, yet Kids appears once, so each build replaces the group items instead
    // of adding to them.
    e.Kreiraj_Meni();
    QCOMPARE(itemTexts(e.mnuxxx), expected + QStringList{"Kids"});
    QCOMPARE(itemTexts(e.mnuCopy), expected + QStringList{"Kids"});
    // The target group travels in the item's data, not its caption.
    QCOMPARE(e.mnuCopy->actions().at(2)->data().toString(), QStringLiteral("Movies"));
    // The leading "..." item carries no group in its data.
    QVERIFY(!e.mnuCopy->actions().at(0)->data().isValid());
}

void TestChannelEditorWindow::popupOnlyOverRows() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    playlist_fixture::addGroup(db(), QStringLiteral("Empty"), 9);
    f.open(QStringLiteral("Empty"));
    Editor_Channels& e = *f.editor;
    // Opening on Empty leaves the grid with no rows, so a right-click must not open mChannel.
    QCOMPARE(e.Data1->RecordCount(), 0);
    e.TDBGrid1_Mouse_Button(Qt::RightButton, e.mapToGlobal(QPoint(20, 20)));
    QVERIFY(!e.mChannel->isVisible());
    // Index 0 of ComboGroup is News, with two rows; over those rows a left-click still must not
    // open the popup, and only a right-click does.
    EditorFixture::userChooses(e.ComboGroup, 0);
    e.TDBGrid1_Mouse_Button(Qt::LeftButton, e.mapToGlobal(QPoint(20, 20)));
    QVERIFY(!e.mChannel->isVisible());
    e.TDBGrid1_Mouse_Button(Qt::RightButton, e.mapToGlobal(QPoint(20, 20)));
    QVERIFY(e.mChannel->isVisible());
    // The popup is closed again so it is not left open when the fixture goes away.
    e.mChannel->close();
}

// The menu bar holds "Channel" and "Exit"; "Channel" is the popup too, in this order ("-" a
// separator line; hidden items left out).
void TestChannelEditorWindow::menuBarAndPopupOrder() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    QVERIFY(e.menuBar && e.menuBar->isVisible());
    QStringList bar;
    for (const QAction* item : e.menuBar->actions())
        bar << item->text();
    QCOMPARE(bar, (QStringList{"Channel", "Exit"}));
    // The first bar item opens mChannel itself, so bar and popup share one menu; the second is the
    // mnuExit action, with no menu of its own.
    QCOMPARE(e.menuBar->actions().at(0)->menu(), e.mChannel);
    QCOMPARE(e.menuBar->actions().at(1), e.mnuExit);
    QStringList shown;
    // Walks every action in order, leaving hidden ones out and writing separators as "-".
    for (const QAction* item : e.mChannel->actions()) {
        if (item->isVisible())
            shown << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    const QStringList expected{"Add channel",
                               "Edit channel",
                               "-",
                               "Add Parents Code",
                               "Remove Parents Code",
                               "-",
                               "Delete channel",
                               "Multiselect delete channels",
                               "-",
                               "Copy to group",
                               "Multiselect copy to group",
                               "-",
                               "Move to group",
                               "Multiselect move to group",
                               "-",
                               "Move channel up",
                               "Move channel down",
                               "-",
                               "Multiselect move to up",
                               "Multiselect move to down",
                               "-",
                               "Disable multiselect mode",
                               "-",
                               "Multiselect move to top",
                               "Multiselect move to bottom",
                               "-",
                               "Move the channel to the top",
                               "Move the channel to the bottom"};
    QCOMPARE(shown, expected);
    // The grid and the tool frames sit below the bar, as laid out.
    QVERIFY(e.Frame5->geometry().top() >= e.menuBar->geometry().bottom());
    QVERIFY(e.Frame6->geometry().top() >= e.menuBar->geometry().bottom());
}

// Typing into a group list picks an entry (or nothing): a scope is never "All" with typed
// text after it.
void TestChannelEditorWindow::scopeListsAreChooseOnly() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    // Each of the six lists gets "Kino" typed into it.
    for (QComboBox* box : {e.ComboGroup, e.Combo_Group_Find, e.Combo_Group_Name, e.Combo_Grupa1,
                           e.Combo_Grupa2, e.Combo_Grupa3}) {
        // A non-editable box takes no typed text of its own, so keys can only move among its
        // entries.
        QVERIFY2(!box->isEditable(), qPrintable(box->objectName()));
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        // Focus first, so the keystrokes reach the box as they would from the keyboard.
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("Kino"));
        QVERIFY2(entries.contains(box->currentText()),
                 qPrintable(box->objectName() + u' ' + box->currentText()));
    }
    // A tool list's "All" stays entry 0, and the grid keeps its group.
    QCOMPARE(e.Combo_Grupa2->currentIndex(), e.Combo_Grupa2->findText(QStringLiteral("Music")));
    QCOMPARE(gridGroup(e), QStringLiteral("Music"));
}

// With the exit button hidden and a group without rows (no popup), the menu bar still
// closes the window.
void TestChannelEditorWindow::menuBarExitWorksWithoutRows() {
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    playlist_fixture::addGroup(db(), QStringLiteral("Empty"), 9);
    f.open(QStringLiteral("Empty"));
    Editor_Channels& e = *f.editor;
    // Empty has no rows, so there is no popup, and cmdIzlaz is hidden: the bar's Exit is the only
    // way out tried here.
    QCOMPARE(e.Data1->RecordCount(), 0);
    QVERIFY(!e.cmdIzlaz->isVisible());
    // Clicks the centre of the Exit item's place on the bar, as a user would, rather than
    // triggering the action.
    QTest::mouseClick(e.menuBar, Qt::LeftButton, {}, e.menuBar->actionGeometry(e.mnuExit).center());
    // Flushes deferred deletions so the editor closed by the click is destroyed and f.editor reads
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.editor);
    QVERIFY(f.main->isVisible());
}

void TestChannelEditorWindow::closingGivesTheMainWindowBack_data() {
    QTest::addColumn<QString>("how");
    // Three ways to close, each expected to end the same way.
    QTest::newRow("exit menu item") << "mnuExit";
    QTest::newRow("exit button") << "cmdIzlaz";
    QTest::newRow("close box") << "close";
}

void TestChannelEditorWindow::closingGivesTheMainWindowBack() {
    QFETCH(QString, how);
    EditorFixture f;
    QVERIFY(f.isValid());
    fillPlaylist();
    f.open(QStringLiteral("Music"));
    Editor_Channels& e = *f.editor;
    // The main window stays hidden while the editor is open.
    QVERIFY(!f.main->isVisible());
    // A change made while the editor is open shows in the main window afterwards.
    QVERIFY(playlist_fixture::run(db(), QStringLiteral("UPDATE Playlist SET name='Changed' "
                                                       "WHERE name='M1'")));
    int closedSignals = 0;
    // Counts closed emissions; each way of closing must emit it exactly once.
    QObject::connect(&e, &Editor_Channels::closed, [&closedSignals] { ++closedSignals; });
    if (how == QLatin1String("mnuExit"))
        e.mnuExit->trigger();
    else if (how == QLatin1String("cmdIzlaz"))
        e.cmdIzlaz->press();
    else
        e.close();
    // Runs pending deferred deletes so the closed editor is gone before f.editor is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.editor);
    QCOMPARE(closedSignals, 1);
    QVERIFY(f.main->isVisible());
    bool seen = false;
    // Scans every main-window row for the renamed M1, so the main window must have reloaded its
    // data after the editor closed.
    for (int row = 0; row < f.main->Data1->RecordCount(); ++row)
        seen =
            seen || f.main->Data1->value(row, QStringLiteral("name")) == QStringLiteral("Changed");
    QVERIFY(seen);
}

QTEST_MAIN(TestChannelEditorWindow)
#include "test_channel_editor_window.moc"
