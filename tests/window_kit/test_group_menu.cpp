// The shared group submenu: filled when it is about to show, filled again only after a
// change of groups, each item captioned with its group as it stands and carrying it in its
// data, "..." kept first and untouched.
#include "window_kit/group_menu.h"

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

} // namespace

class TestGroupMenu : public QObject {
    Q_OBJECT

private slots:
    void readsTheGroupsOnlyWhenShownAfterAChange();
    void refillHoldsTheNewList_data();
    void refillHoldsTheNewList();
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

QTEST_MAIN(TestGroupMenu)
#include "test_group_menu.moc"
