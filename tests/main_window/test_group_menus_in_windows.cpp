// The group submenus of every window that has them (main window, channel editor, channel
// explorer, search) over an edited playlist: when opened they hold "..." and then one item
// per group row in the window's order, the name shown as it stands and carried in the
// item's data; after a command that adds a group and renames another they hold the new
// list, the same way. A group list longer than a menu holds is one scrolling list in the
// menu, and a click on its row carries out the window's command on that group.
#include "support/playlist_fixture.h"
#include "support/shown_menu.h"
#include "support/shown_tool_tip.h"
#include "support/temp_program_folder.h"

#include "channel_editor/editor_channels.h"
#include "editing/one_record.h"
#include "explorer/channel_explorer.h"
#include "main_window/glavna.h"
#include "search/poisci_kanal.h"
#include "store/database.h"
#include "store/language.h"
#include "store/sql.h"
#include "window_kit/group_list_action.h"
#include "window_kit/group_menu.h"
#include "window_kit/prompts/window_prompter.h"

#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using testing_support::readWithoutBlanks;
using testing_support::shownToolTip;

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

const QString kLong = QStringLiteral("Документальные фильмы и сериалы ") + QString(160, u'Ж');
const QString kAmpersand = QStringLiteral("İstanbul Straße & Co");

// Group rows whose table order is not their number order: Россия was moved first, and Kino
// is a Live and a VOD row of one name.
void fillEditedPlaylist() {
    using playlist_fixture::addChannel;
    using playlist_fixture::addGroup;
    addGroup(db(), QStringLiteral("Sport"), 3);
    addGroup(db(), QStringLiteral("Россия"), 1);
    addGroup(db(), QStringLiteral("Kino"), 2, QStringLiteral("VOD"));
    addGroup(db(), QStringLiteral("Kino"), 4);
    addGroup(db(), kAmpersand, 5);
    addGroup(db(), kLong, 6, QStringLiteral("VOD"));
    addChannel(db(), QStringLiteral("S1"), QStringLiteral("Sport"), 4);
    addChannel(db(), QStringLiteral("R1"), QStringLiteral("Россия"), 1);
    addChannel(db(), QStringLiteral("K1"), QStringLiteral("Kino"), 2);
    addChannel(db(), QStringLiteral("K2"), QStringLiteral("Kino"), 3);
    addChannel(db(), QStringLiteral("I1"), kAmpersand, 5);
    addChannel(db(), QStringLiteral("L1"), kLong, 6);
    playlist_fixture::recountGroups(db());
}

const QString kLastGroup = QStringLiteral("Последняя группа İ");

// The edited playlist and, after its rows, more groups than a menu holds: the last of them,
// numbered last, holds one channel.
void fillLongGroupList() {
    fillEditedPlaylist();
    QSqlDatabase database = db();
    QVERIFY(database.transaction());
    const qsizetype extra = window_kit::GroupMenu::kMostItems + 10;
    for (qsizetype i = 0; i < extra; ++i)
        playlist_fixture::addGroup(db(), QStringLiteral("Extra %1").arg(i), 7 + i);
    playlist_fixture::addGroup(db(), kLastGroup, 7 + extra);
    playlist_fixture::addChannel(db(), QStringLiteral("Z1"), kLastGroup, 7);
    QVERIFY(database.commit());
    playlist_fixture::recountGroups(db());
}

// The channels of `group`; of every group when it is null.
int channelsIn(const QString& group) {
    if (group.isNull())
        return store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM Playlist")).toInt();
    return store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE grupa = ?"),
                         {group})
        .toInt();
}

// The pointer comes onto the list and stops at `at` in its viewport (delivered to the list
// as the window system delivers them: the offscreen platform sends a moved pointer to
// whichever window it finds first).
void restPointerOn(QListView* view, QPoint at) {
    QWidget* viewport = view->viewport();
    QEnterEvent enter(at - QPoint(0, 2), viewport->mapTo(viewport->window(), at),
                      viewport->mapToGlobal(at - QPoint(0, 2)));
    QApplication::sendEvent(viewport, &enter);
    for (const QPoint point : {at - QPoint(0, 2), at}) {
        QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QCursor::setPos(viewport->mapToGlobal(at));
    QCoreApplication::processEvents();
}

// The pointer has rested long enough for a tool tip: what the window system then sends.
void pointerRestsForAToolTip(QListView* view, QPoint at) {
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    QCoreApplication::processEvents();
}

// A caption as the menu draws it: "&&" is one "&", a single "&" marks the next letter as
// the item's key and is not drawn.
QString drawn(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            out += caption.at(i);
        else if (i + 1 < caption.size() && caption.at(i + 1) == u'&')
            out += caption.at(++i);
    }
    return out;
}

// What a window shows: a caption per item as drawn, and the group its data carries ("-"
// for an item without data).
QStringList described(const QList<QAction*>& items) {
    QStringList out;
    for (const QAction* item : items) {
        const QString caption = drawn(item->text());
        out << caption + QStringLiteral(" = ") +
                   (item->data().isValid() ? item->data().toString() : QStringLiteral("-"));
    }
    return out;
}

QStringList expected(const QString& first, const QStringList& groups) {
    QStringList out{first};
    for (const QString& group : groups)
        out << group + QStringLiteral(" = ") + group;
    return out;
}

// A window over the main window, with the menu to look at and its rebuild after a
// command that changed groups (what the add-group and edit-group dialogs call).
struct Opened {
    QPointer<QWidget> window;
    QMenu* menu = nullptr;
    std::function<void()> rebuild;
};

enum class Where {
    MainMove,
    MainCopyPopup,
    EditorMove,
    EditorCopy,
    ExplorerLeft,
    ExplorerRight,
    SearchMove,
    SearchCopy
};

Opened open(Where where, Glavna& main) {
    Opened opened;
    const auto caller = [](window_kit::DialogCaller* window) {
        return [window] { window->rebuildGroupLists(); };
    };
    switch (where) {
    case Where::MainMove:
    case Where::MainCopyPopup:
        opened.window = &main;
        opened.menu =
            where == Where::MainMove ? main.mnuMoveToGroupMenu : main.mnuCopy_to_group2Menu;
        opened.rebuild = caller(&main);
        break;
    case Where::EditorMove:
    case Where::EditorCopy: {
        auto* editor = new Editor_Channels(main);
        editor->Load();
        editor->show();
        opened.window = editor;
        opened.menu = where == Where::EditorMove ? editor->mnuxxx : editor->mnuCopy;
        opened.rebuild = caller(editor);
        break;
    }
    case Where::ExplorerLeft:
    case Where::ExplorerRight: {
        auto* explorer = new Channel_Explorer(main);
        explorer->Load();
        explorer->show();
        opened.window = explorer;
        opened.menu = explorer
                          ->pane(where == Where::ExplorerLeft ? Channel_Explorer::kLeft
                                                              : Channel_Explorer::kRight)
                          .copyMenu;
        opened.rebuild = caller(explorer);
        break;
    }
    case Where::SearchMove:
    case Where::SearchCopy: {
        auto* search = new Poisci_Kanal(main);
        search->Load();
        search->show();
        opened.window = search;
        opened.menu =
            where == Where::SearchMove ? search->mnuMoveToGroup : search->mnuCopy_to_group;
        opened.rebuild = caller(search);
        break;
    }
    }
    QCoreApplication::processEvents();
    return opened;
}

} // namespace

class TestGroupMenusInWindows : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        Funkcije::Set_Language_File_Name(QString());
    }
    void cleanup() { folder_.reset(); }

    void menusListEveryGroupRowAfterOpeningAndAfterACommand_data();
    void menusListEveryGroupRowAfterOpeningAndAfterACommand();
    void aClickOnARowOfALongListCarriesOutTheCommand_data();
    void aClickOnARowOfALongListCarriesOutTheCommand();
    void aNameTypedUnderARestingPointerIsWhereTheChannelGoes_data();
    void aNameTypedUnderARestingPointerIsWhereTheChannelGoes();
    void theLongListsToolTipGoesWithTheKeysAndFitsTheScreen();

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

void TestGroupMenusInWindows::menusListEveryGroupRowAfterOpeningAndAfterACommand_data() {
    QTest::addColumn<int>("where");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    // The main window lists by kind, then number; the other windows by number alone.
    const QStringList byKind = {"Россия", "Sport", "Kino", kAmpersand, "Kino", kLong};
    const QStringList byKindAfter = {"Россия", "Šport ĞÜ", "Kino", kAmpersand,
                                     "Kids",   "Kino",     kLong};
    const QStringList byNumber = {"Россия", "Kino", "Sport", "Kino", kAmpersand, kLong};
    const QStringList byNumberAfter = {"Россия",   "Kino", "Šport ĞÜ", "Kino",
                                       kAmpersand, kLong,  "Kids"};
    // "..." names no group: the main window's carries an empty name, the others none.
    QTest::newRow("main window, Move to group")
        << int(Where::MainMove) << "... = " << byKind << byKindAfter;
    QTest::newRow("main window popup, Copy to group")
        << int(Where::MainCopyPopup) << "... = " << byKind << byKindAfter;
    QTest::newRow("channel editor, move")
        << int(Where::EditorMove) << "... = -" << byNumber << byNumberAfter;
    QTest::newRow("channel editor, copy")
        << int(Where::EditorCopy) << "... = -" << byNumber << byNumberAfter;
    QTest::newRow("explorer, left copy")
        << int(Where::ExplorerLeft) << "... = -" << byNumber << byNumberAfter;
    QTest::newRow("explorer, right copy")
        << int(Where::ExplorerRight) << "... = -" << byNumber << byNumberAfter;
    QTest::newRow("search, move") << int(Where::SearchMove) << "... = -" << byNumber
                                  << byNumberAfter;
    QTest::newRow("search, copy") << int(Where::SearchCopy) << "... = -" << byNumber
                                  << byNumberAfter;
}

void TestGroupMenusInWindows::menusListEveryGroupRowAfterOpeningAndAfterACommand() {
    QFETCH(int, where);
    QFETCH(QString, first);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    fillEditedPlaylist();
    Glavna main;
    window_kit::ScriptedPrompter prompter;
    main.setPrompter(&prompter);
    main.Load();
    Opened opened = open(Where(where), main);
    QVERIFY(opened.menu);

    QCOMPARE(described(testing_support::shownItems(opened.menu)), expected(first, before));
    // Opened again with no change in between: the same items.
    QCOMPARE(described(testing_support::shownItems(opened.menu)), expected(first, before));

    QVERIFY(editing::addGroup(db(), QStringLiteral("Kids"), QStringLiteral("Live")).ok);
    QVERIFY(editing::renameGroup(db(), QStringLiteral("Sport"), QStringLiteral("Šport ĞÜ")).ok);
    opened.rebuild();
    QCOMPARE(described(testing_support::shownItems(opened.menu)), expected(first, after));

    // A second command with the menu not opened in between: the list as it now stands.
    QVERIFY(editing::renameGroup(db(), QStringLiteral("Kids"), QStringLiteral("Kids & Teens")).ok);
    opened.rebuild();
    after.replace(after.indexOf(QStringLiteral("Kids")), QStringLiteral("Kids & Teens"));
    QCOMPARE(described(testing_support::shownItems(opened.menu)), expected(first, after));

    if (opened.window != &main)
        opened.window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The pointer rests on a row of the long list and the row's tool tip shows; the keys then
// mark another row (PageDown, a typed name) and scroll other rows under the still pointer:
// the tip goes, and comes again only for a pointer that moves. A name wider than the
// screen has a tip that holds the whole name as it stands, in lines that fit the screen.
void TestGroupMenusInWindows::theLongListsToolTipGoesWithTheKeysAndFitsTheScreen() {
    fillLongGroupList();
    // 125 characters with blanks, wider than the screen; and a name that markup would
    // read as a tag.
    QString sentence = QStringLiteral("ДОКУМЕНТАЛЬНЫЕ ФИЛЬМЫ İ СЕРИАЛЫ STRAßE ");
    while (sentence.size() < 125)
        sentence += QStringLiteral("ЖУРНАЛ ЩИТ ");
    sentence.truncate(124);
    sentence += u'Ю';
    QCOMPARE(sentence.size(), 125);
    const QString markup = QStringLiteral("Spor <b>Haber</b> & Co");
    playlist_fixture::addGroup(db(), sentence, 9000);
    playlist_fixture::addGroup(db(), markup, 9001);
    Glavna main;
    window_kit::ScriptedPrompter prompter;
    main.setPrompter(&prompter);
    main.Load();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    Opened opened = open(Where::MainMove, main);
    QVERIFY(opened.menu);
    opened.menu->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(opened.menu));
    auto* groupMenu = opened.menu->findChild<window_kit::GroupMenu*>();
    QVERIFY(groupMenu && groupMenu->list());
    QListView* view = groupMenu->list()->list();
    const QStringList listed = groupMenu->listedGroups();

    // Resting on the fifth row: its tip shows.
    const QPoint resting = view->visualRect(view->model()->index(4, 0)).center();
    restPointerOn(view, resting);
    pointerRestsForAToolTip(view, resting);
    QTRY_VERIFY(shownToolTip());
    QCOMPARE(readWithoutBlanks(shownToolTip()), QString(listed.at(4)).remove(u' '));

    // PageDown marks a row a page further; other rows now lie under the pointer.
    QTest::keyClick(view, Qt::Key_PageDown);
    QCoreApplication::processEvents();
    QVERIFY(view->currentIndex().row() > 4);
    QTRY_VERIFY(!shownToolTip());
    // The still pointer brings no tip of the row that scrolled under it.
    pointerRestsForAToolTip(view, resting);
    QVERIFY(!shownToolTip());

    // A pointer that moves again does; then a typed name takes it away.
    const QPoint moved = resting + QPoint(6, 0);
    restPointerOn(view, moved);
    pointerRestsForAToolTip(view, moved);
    QTRY_VERIFY(shownToolTip());
    QCOMPARE(readWithoutBlanks(shownToolTip()),
             QString(view->indexAt(moved).data().toString()).remove(u' '));
    QTest::keyClicks(view, QStringLiteral("Extra 1999"));
    QCoreApplication::processEvents();
    QCOMPARE(view->currentIndex().data().toString(), QStringLiteral("Extra 1999"));
    QTRY_VERIFY(!shownToolTip());

    // Each tip fits the screen and holds the name as it stands.
    for (const QString& name : {sentence, kLong, markup}) {
        const QModelIndex row = view->model()->index(int(listed.indexOf(name)), 0);
        QVERIFY(row.isValid());
        view->scrollTo(row);
        QCoreApplication::processEvents();
        // A long row reaches past the list's right edge: the pointer rests where it shows.
        const QPoint on(view->viewport()->width() / 2, view->visualRect(row).center().y());
        restPointerOn(view, on);
        QCOMPARE(view->currentIndex(), row);
        const QRect screen = view->screen()->availableGeometry();
        if (name != markup) {
            QVERIFY2(QFontMetrics(QToolTip::font()).horizontalAdvance(name) > screen.width(),
                     "the name must be wider than the screen");
        }
        pointerRestsForAToolTip(view, on);
        QTRY_VERIFY(shownToolTip());
        const QLabel* tip = shownToolTip();
        QVERIFY2(
            screen.contains(tip->frameGeometry()),
            qPrintable(QStringLiteral("the tip at %1 on the screen at %2")
                           .arg(QDebug::toString(tip->frameGeometry()), QDebug::toString(screen))));
        QCOMPARE(readWithoutBlanks(tip), QString(name).remove(u' '));
    }
    opened.menu->hide();
}

QTEST_MAIN(TestGroupMenusInWindows)
#include "test_group_menus_in_windows.moc"

void TestGroupMenusInWindows::aClickOnARowOfALongListCarriesOutTheCommand_data() {
    QTest::addColumn<int>("where");
    QTest::addColumn<bool>("moves");
    QTest::newRow("main window, Move to group") << int(Where::MainMove) << true;
    QTest::newRow("main window popup, Copy to group") << int(Where::MainCopyPopup) << false;
    QTest::newRow("channel editor, move") << int(Where::EditorMove) << true;
    QTest::newRow("channel editor, copy") << int(Where::EditorCopy) << false;
    QTest::newRow("explorer, left copy") << int(Where::ExplorerLeft) << false;
    QTest::newRow("search, move") << int(Where::SearchMove) << true;
    QTest::newRow("search, copy") << int(Where::SearchCopy) << false;
}

void TestGroupMenusInWindows::aClickOnARowOfALongListCarriesOutTheCommand() {
    QFETCH(int, where);
    QFETCH(bool, moves);
    fillLongGroupList();
    Glavna main;
    window_kit::ScriptedPrompter prompter;
    main.setPrompter(&prompter);
    main.Load();
    main.show();
    Opened opened = open(Where(where), main);
    QVERIFY(opened.menu);
    // A copy says it is done; the script answers.
    if (auto* editor = qobject_cast<Editor_Channels*>(opened.window))
        editor->setPrompter(&prompter);
    if (auto* explorer = qobject_cast<Channel_Explorer*>(opened.window))
        explorer->setPrompter(&prompter);
    if (auto* search = qobject_cast<Poisci_Kanal*>(opened.window)) {
        search->setPrompter(&prompter);
        // The search window acts on the channel found.
        QTest::keyClicks(search->txtNajdi, QStringLiteral("R1"));
        QTRY_COMPARE(search->Data1->RecordCount(), 1);
    }
    const int channels = channelsIn(QString());

    opened.menu->popup(QPoint(10, 10));
    auto* groupMenu = opened.menu->findChild<window_kit::GroupMenu*>();
    QVERIFY(groupMenu);
    QVERIFY(groupMenu->list());
    QCOMPARE(opened.menu->actions().size(), 2);
    QListView* view = groupMenu->list()->list();
    const QStringList listed = groupMenu->listedGroups();
    QCOMPARE(listed.size(), qsizetype(window_kit::GroupMenu::kMostItems + 17));
    // Far down the list, past what a menu would hold (the main window lists kinds apart).
    const int row = int(listed.indexOf(kLastGroup));
    QVERIFY(row > window_kit::GroupMenu::kMostItems);
    const QModelIndex target = view->model()->index(row, 0);
    view->scrollTo(target);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(target).center());
    QCoreApplication::processEvents();

    QVERIFY(!opened.menu->isVisible());
    QCOMPARE(channelsIn(kLastGroup), 2);
    QCOMPARE(channelsIn(QString()), moves ? channels : channels + 1);

    if (opened.window != &main)
        opened.window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The pointer rests on the long list while the user types a name far down and presses
// Enter: the channel goes to the typed group, not to the row that scrolled under the
// pointer.
void TestGroupMenusInWindows::aNameTypedUnderARestingPointerIsWhereTheChannelGoes_data() {
    QTest::addColumn<int>("where");
    QTest::addColumn<bool>("moves");
    QTest::newRow("main window, Move to group") << int(Where::MainMove) << true;
    QTest::newRow("main window popup, Copy to group") << int(Where::MainCopyPopup) << false;
    QTest::newRow("channel editor, move") << int(Where::EditorMove) << true;
}

void TestGroupMenusInWindows::aNameTypedUnderARestingPointerIsWhereTheChannelGoes() {
    QFETCH(int, where);
    QFETCH(bool, moves);
    fillLongGroupList();
    Glavna main;
    window_kit::ScriptedPrompter prompter;
    main.setPrompter(&prompter);
    main.Load();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    Opened opened = open(Where(where), main);
    QVERIFY(opened.menu);
    if (auto* editor = qobject_cast<Editor_Channels*>(opened.window))
        editor->setPrompter(&prompter);
    const int channels = channelsIn(QString());

    opened.menu->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(opened.menu));
    auto* groupMenu = opened.menu->findChild<window_kit::GroupMenu*>();
    QVERIFY(groupMenu && groupMenu->list());
    QListView* view = groupMenu->list()->list();
    QCOMPARE(view->model()->rowCount(), int(window_kit::GroupMenu::kMostItems + 17));
    // The pointer comes in and stops on the fourth row.
    restPointerOn(view, view->visualRect(view->model()->index(3, 0)).center());
    QCOMPARE(view->currentIndex().row(), 3);
    // Typed letter by letter, as a keyboard sends them (QTest knows no Cyrillic keys).
    for (const QChar letter : QStringLiteral("Последняя")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(view, &press);
        QApplication::sendEvent(view, &release);
    }
    QCoreApplication::processEvents();
    QCOMPARE(view->currentIndex().data().toString(), kLastGroup);
    QTest::keyClick(view, Qt::Key_Return);
    QCoreApplication::processEvents();

    QVERIFY(!opened.menu->isVisible());
    QCOMPARE(channelsIn(kLastGroup), 2);
    QCOMPARE(channelsIn(QString()), moves ? channels : channels + 1);

    if (opened.window != &main)
        opened.window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
