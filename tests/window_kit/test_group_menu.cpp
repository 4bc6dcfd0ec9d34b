// The shared group submenu: filled when it is about to show, filled again only after a
// change of groups, each item captioned with its group as it stands and carrying it in its
// data, "..." kept first and untouched. A group list longer than a menu can hold is one
// scrolling list in the menu, chosen from by click or Enter.
#include "window_kit/group_list_action.h"
#include "window_kit/group_menu.h"

#include <QApplication>
#include <QListView>
#include <QScreen>
#include <QtTest>

namespace {

struct Shown {
    QStringList captions;
    QStringList data;
};

Shown shown(QMenu& menu) {
    menu.popup(QPoint(0, 0));
    menu.hide();
    Shown out;
    for (const QAction* item : menu.actions()) {
        out.captions << item->text();
        out.data << (item->data().isValid() ? item->data().toString() : QStringLiteral("-"));
    }
    return out;
}

QStringList manyGroups(qsizetype count, const QString& stem) {
    QStringList groups;
    for (qsizetype i = 0; i < count; ++i)
        groups << stem + QString::number(i);
    return groups;
}

// The model index of `row` in the menu's list, scrolled into view as a user would.
QModelIndex shownRow(QListView* view, int row) {
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    return index;
}

} // namespace

class TestGroupMenu : public QObject {
    Q_OBJECT

private slots:
    void readsTheGroupsOnlyWhenShownAfterAChange();
    void refillHoldsTheNewList_data();
    void refillHoldsTheNewList();
    void aClickOrEnterOnARowChoosesItsGroup();
    void keysKeepTheirChoiceUnderARestingPointer();
    void theListIsAsWideAsItsWidestName();
    void itemsAndDotsAreChosenAsBefore();
};

void TestGroupMenu::readsTheGroupsOnlyWhenShownAfterAChange() {
    QMenu menu;
    menu.addAction(QStringLiteral("..."));
    int reads = 0;
    QStringList groups = {"News", "Sport"};
    window_kit::GroupMenu groupMenu(&menu, [&] {
        ++reads;
        return groups;
    });
    // Made with the window: nothing read before the user opens the menu.
    QCOMPARE(reads, 0);
    QCOMPARE(menu.actions().size(), 1);
    QCOMPARE(shown(menu).data, QStringList({"-", "News", "Sport"}));
    QCOMPARE(reads, 1);
    shown(menu);
    QCOMPARE(reads, 1);
    // Commands that change groups only mark it; the next opening reads once.
    groups << QStringLiteral("Kids");
    groupMenu.markStale();
    groupMenu.markStale();
    QCOMPARE(reads, 1);
    QCOMPARE(shown(menu).data, QStringList({"-", "News", "Sport", "Kids"}));
    QCOMPARE(reads, 2);
}

void TestGroupMenu::refillHoldsTheNewList_data() {
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("then");
    const QStringList three = {"News", "Sport", "Kino"};
    QTest::newRow("same") << three << three;
    QTest::newRow("renamed") << three << QStringList({"News", "Šport", "Kino"});
    QTest::newRow("added at the end") << three << QStringList({"News", "Sport", "Kino", "Kids"});
    QTest::newRow("added first") << three << QStringList({"Kids", "News", "Sport", "Kino"});
    QTest::newRow("removed") << three << QStringList({"News", "Kino"});
    QTest::newRow("emptied") << three << QStringList();
    QTest::newRow("from none") << QStringList() << three;
    QTest::newRow("one name twice, reordered")
        << QStringList({"Kino", "News", "Kino"}) << QStringList({"News", "Kino", "Kino"});
    QTest::newRow("non-ASCII, long, ampersand")
        << three << QStringList({"İstanbul", "Straße & Co", "Россия", QString(300, u'Ж'), "&", ""});
    // Longer than a menu holds: one scrolling list, in the same order.
    const qsizetype most = window_kit::GroupMenu::kMostItems;
    QStringList longRenamed = manyGroups(most + 1, QStringLiteral("Группа "));
    longRenamed[7] = QStringLiteral("İstanbul Straße & Co");
    QTest::newRow("as many as a menu holds") << three << manyGroups(most, QStringLiteral("G"));
    QTest::newRow("one more than a menu holds") << three << manyGroups(most + 1, "G");
    QTest::newRow("long, then renamed") << manyGroups(most + 1, "Группа ") << longRenamed;
    QTest::newRow("long, then short") << manyGroups(most + 5, "G") << three;
    QTest::newRow("long, then none") << manyGroups(most + 5, "G") << QStringList();
}

void TestGroupMenu::refillHoldsTheNewList() {
    QFETCH(QStringList, first);
    QFETCH(QStringList, then);
    QMenu menu;
    QAction* placeholder = menu.addAction(QStringLiteral("..."));
    QStringList groups = first;
    window_kit::GroupMenu groupMenu(&menu, [&] { return groups; });
    shown(menu);
    groups = then;
    groupMenu.markStale();
    const Shown after = shown(menu);

    QCOMPARE(menu.actions().first(), placeholder);
    QCOMPARE(groupMenu.listedGroups(), then);
    const bool asList = then.size() > window_kit::GroupMenu::kMostItems;
    QCOMPARE(groupMenu.list() != nullptr, asList);
    QCOMPARE(menu.findChildren<window_kit::GroupListAction*>().size(), asList ? 1 : 0);
    if (asList) {
        // "..." and the list: no item per group.
        QCOMPARE(menu.actions().size(), 2);
        QCOMPARE(menu.actions().at(1), groupMenu.list());
        QListView* view = groupMenu.list()->list();
        QCOMPARE(view->model()->rowCount(), int(then.size()));
        // Shown as it stands, the whole name as tool tip; not editable.
        const QModelIndex seventh = view->model()->index(7, 0);
        QCOMPARE(seventh.data().toString(), then.at(7));
        QCOMPARE(seventh.data(Qt::ToolTipRole).toString(), then.at(7));
        QVERIFY(!(view->model()->flags(seventh) & Qt::ItemIsEditable));
    } else {
        QStringList captions = {"..."};
        QStringList data = {"-"};
        for (const QString& group : then) {
            // An "&" is doubled, so the caption draws the name as it stands.
            captions << QString(group).replace(QStringLiteral("&"), QStringLiteral("&&"));
            data << group;
        }
        QCOMPARE(after.captions, captions);
        QCOMPARE(after.data, data);
    }
}

void TestGroupMenu::aClickOrEnterOnARowChoosesItsGroup() {
    QWidget window;
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMenu menu(&window);
    menu.addAction(QStringLiteral("..."));
    QStringList groups = manyGroups(window_kit::GroupMenu::kMostItems + 50, "Канал ");
    groups[1200] = QStringLiteral("Spor & Haber İ");
    window_kit::GroupMenu groupMenu(&menu, [&] { return groups; });
    QSignalSpy chosen(&groupMenu, &window_kit::GroupMenu::chosen);

    menu.popup(QPoint(10, 10));
    QVERIFY(menu.isVisible());
    QListView* view = groupMenu.list()->list();
    // A row far from the current one, reached by scrolling.
    const QModelIndex row = shownRow(view, 1200);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 1201);
    QCOMPARE(chosen.at(0).at(1).toString(), QStringLiteral("Spor & Haber İ"));
    QVERIFY(!menu.isVisible());

    // Opened again, by keys: it starts at the top with nothing marked; Down from "..."
    // enters the list on its first name, and Enter chooses the name the keys moved to.
    menu.popup(QPoint(10, 10));
    QVERIFY(!view->currentIndex().isValid());
    menu.setActiveAction(menu.actions().first());
    QTest::keyClick(&menu, Qt::Key_Down);
    QVERIFY(view->hasFocus());
    QCOMPARE(menu.activeAction(), groupMenu.list());
    QCOMPARE(view->currentIndex().row(), 0);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen.at(1).at(0).toInt(), 3);
    QCOMPARE(chosen.at(1).at(1).toString(), groups.at(2));
    QVERIFY(!menu.isVisible());
}

// With the pointer resting on the list, the keys keep their choice: a scroll under the
// still pointer marks no other row, PageDown moves a whole page, typed letters go to a name
// far down, and Enter chooses it. Only a pointer that really moves marks the row under it.
void TestGroupMenu::keysKeepTheirChoiceUnderARestingPointer() {
    QWidget window;
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMenu menu(&window);
    menu.addAction(QStringLiteral("..."));
    QStringList groups = manyGroups(2100, QStringLiteral("Plus "));
    groups[1999] = QStringLiteral("Zurnal 1999");
    window_kit::GroupMenu groupMenu(&menu, [&] { return groups; });
    QSignalSpy chosen(&groupMenu, &window_kit::GroupMenu::chosen);

    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QListView* view = groupMenu.list()->list();
    // The pointer comes to rest on the fifth row: that row is marked.
    const QPoint resting = view->visualRect(view->model()->index(4, 0)).center();
    QTest::mouseMove(view->viewport(), resting - QPoint(0, 3));
    QTest::mouseMove(view->viewport(), resting);
    QTRY_VERIFY(view->hasFocus());
    QCOMPARE(view->currentIndex().row(), 4);

    const int page = view->viewport()->height() / view->visualRect(view->currentIndex()).height();
    QTest::keyClick(view, Qt::Key_PageDown);
    QCoreApplication::processEvents();
    QVERIFY2(view->currentIndex().row() >= 4 + page - 1,
             qPrintable(QString::number(view->currentIndex().row())));

    QTest::keyClicks(view, QStringLiteral("Zurnal"));
    QCoreApplication::processEvents();
    QCOMPARE(view->currentIndex().row(), 1999);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 2000);
    QCOMPARE(chosen.at(0).at(1).toString(), QStringLiteral("Zurnal 1999"));
}

// The list is as wide as its widest name, wherever in the list that name stands, so two
// long names that differ only at their end can be told apart.
void TestGroupMenu::theListIsAsWideAsItsWidestName() {
    QMenu menu;
    menu.addAction(QStringLiteral("..."));
    QStringList groups = manyGroups(2100, QStringLiteral("G "));
    // Wider than the room the first names need, narrower than half the screen (beyond
    // which a name is drawn shortened).
    const QFontMetrics metrics(QApplication::font());
    QString stem = QStringLiteral("Документальные İstanbul Straße");
    while (metrics.horizontalAdvance(stem) < 260)
        stem += QStringLiteral(" ж");
    QVERIFY(metrics.horizontalAdvance(stem) + 100 <
            QGuiApplication::primaryScreen()->availableGeometry().width() / 2);
    groups[1500] = stem + QStringLiteral(" HD");
    groups[2050] = stem + QStringLiteral(" 4K");
    window_kit::GroupMenu groupMenu(&menu, [&] { return groups; });
    menu.popup(QPoint(0, 0));
    QListView* view = groupMenu.list()->list();
    const int widest = view->fontMetrics().horizontalAdvance(groups[1500]);
    QVERIFY2(view->viewport()->width() >= widest + 24,
             qPrintable(QStringLiteral("%1 < %2").arg(view->viewport()->width()).arg(widest)));
    menu.hide();
}

void TestGroupMenu::itemsAndDotsAreChosenAsBefore() {
    for (const qsizetype count : {qsizetype(3), window_kit::GroupMenu::kMostItems + 1}) {
        QMenu menu;
        QAction* dots = menu.addAction(QStringLiteral("..."));
        const QStringList groups = manyGroups(count, QStringLiteral("Kino & "));
        window_kit::GroupMenu groupMenu(&menu, [&] { return groups; });
        QSignalSpy chosen(&groupMenu, &window_kit::GroupMenu::chosen);
        shown(menu);
        // "..." names no group.
        dots->trigger();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 0);
        QCOMPARE(chosen.at(0).at(1).toString(), QString());
        if (count <= window_kit::GroupMenu::kMostItems) {
            menu.actions().at(2)->trigger();
            QCOMPARE(chosen.size(), 2);
            QCOMPARE(chosen.at(1).at(0).toInt(), 2);
            QCOMPARE(chosen.at(1).at(1).toString(), groups.at(1));
        }
    }
}

QTEST_MAIN(TestGroupMenu)
#include "test_group_menu.moc"
