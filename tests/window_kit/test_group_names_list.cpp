// A group list (combo box) over the shared group names: the entries as they stand, the
// entry found by its text, and a long list that opens below the box and gives the clicked
// entry.
#include "window_kit/group_menu.h"
#include "window_kit/group_names_model.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtTest>

using window_kit::GroupNamesModel;

namespace {

QStringList entries(const QComboBox* box) {
    QStringList texts;
    for (int entry = 0; entry < box->count(); ++entry)
        texts << box->itemText(entry);
    return texts;
}

// Whether the box's list opens as a menu over the box.
bool opensAsMenu(const QComboBox* box) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    return box->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, box) != 0;
}

} // namespace

class TestGroupNamesList : public QObject {
    Q_OBJECT

private slots:
    // Two boxes share one list of names and keep their own current entry; an entry is found
    // by its exact text, from a given entry on, or ignoring letter case.
    void boxesShowTheNamesAsTheyStand() {
        QWidget window;
        GroupNamesModel names;
        const QStringList groups = {"All", "İstanbul", "News", "Straße", "Кино", "News", ""};
        names.setNames(groups);
        QComboBox first(&window);
        QComboBox second(&window);
        second.setEditable(true);
        window_kit::listGroupNames(&first, &names);
        window_kit::listGroupNames(&second, &names);
        QCOMPARE(entries(&first), groups);
        QCOMPARE(entries(&second), groups);
        first.setCurrentIndex(5);
        second.setCurrentIndex(2);
        QCOMPARE(first.currentText(), QStringLiteral("News"));
        QCOMPARE(second.currentText(), QStringLiteral("News"));
        QCOMPARE(first.currentIndex(), 5);

        QCOMPARE(names.entryOf(QStringLiteral("News")), 2);
        QCOMPARE(names.entryOf(QStringLiteral("News"), 3), 5);
        QCOMPARE(names.entryOf(QStringLiteral("news")), -1);
        QCOMPARE(names.entryOf(QString()), 6);
        QCOMPARE(names.entryIgnoringCase(QStringLiteral("КИНО")), 4);
        QCOMPARE(names.entryIgnoringCase(QStringLiteral("STRASSE")), -1);
        QCOMPARE(names.entryIgnoringCase(QStringLiteral("nEWS")), 2);
        QCOMPARE(names.entryIgnoringCase(QStringLiteral("Sport")), -1);

        // A refill replaces every entry; each box chooses again.
        names.setNames({"Sport", "Кино"});
        QCOMPARE(entries(&first), (QStringList{"Sport", "Кино"}));
        QCOMPARE(entries(&second), (QStringList{"Sport", "Кино"}));
    }

    // Up to the group menus' limit a list opens as the program's style opens it; beyond
    // it the list opens below the box, and a click on an entry far down chooses that entry.
    void aLongListOpensBelowTheBox() {
        QWidget window;
        window.resize(400, 300);
        QComboBox box(&window);
        box.setGeometry(10, 10, 300, 24);
        GroupNamesModel names;
        QStringList groups;
        for (qsizetype i = 0; i < window_kit::GroupMenu::kMostItems; ++i)
            groups << QStringLiteral("Group %1").arg(i);
        names.setNames(groups);
        window_kit::listGroupNames(&box, &names);
        const bool styleMenu = opensAsMenu(&box);
        QVERIFY2(styleMenu, "the test style opens a list as a menu");

        groups << QStringLiteral("Кино") << QStringLiteral("News") << QStringLiteral("News");
        names.setNames(groups);
        window_kit::listGroupNames(&box, &names);
        QVERIFY(!opensAsMenu(&box));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QSignalSpy chosen(&box, &QComboBox::activated);
        box.showPopup();
        QAbstractItemView* view = box.view();
        QTRY_VERIFY(view->isVisible());
        // The list opens below the box, not over it.
        QVERIFY(view->mapToGlobal(QPoint(0, 0)).y() >=
                box.mapToGlobal(QPoint(0, box.height())).y());
        const QModelIndex last = names.index(names.rowCount() - 1, 0);
        view->scrollTo(last);
        const QPoint at = view->visualRect(last).center();
        QTest::mouseMove(view->viewport(), at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), names.rowCount() - 1);
        QCOMPARE(box.currentText(), QStringLiteral("News"));

        // Short again: opened as before.
        names.setNames({QStringLiteral("Sport")});
        window_kit::listGroupNames(&box, &names);
        QCOMPARE(opensAsMenu(&box), styleMenu);
    }
};

QTEST_MAIN(TestGroupNamesList)
#include "test_group_names_list.moc"
