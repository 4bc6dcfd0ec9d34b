/*
 * Checks what accessibility clients get from a Gumb built by commandButtonDesign: its role, name,
 * description and state, the press and toggle actions, and what using those actions does. Each
 * test makes its own parent window and reaches the button through the accessible helper. The press
 * and toggle tests watch Click with a QSignalSpy and wait for it with QTRY_COMPARE, because
 * doAction returns before the click arrives. The data rows pair a caption, an optional given name
 * and a tooltip with the name, description and key bindings expected.
 */
#include "controls/drawn_button.h"
#include "controls/drawn_button_designs.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace controls;

namespace {

// Gives the interface Qt's accessibility layer has for the button; the tests call it after setting
// the name, tooltip or enabled state, so what it reports reflects those settings.
QAccessibleInterface* accessible(Gumb* button) {
    return QAccessible::queryAccessibleInterface(button);
}

} // namespace

// What screen readers and UI automation see of a drawn button, and that they can press it.
class TestDrawnButtonAccessible : public QObject {
    Q_OBJECT

private slots:
    void shownAsNamedPushButton_data();
    void shownAsNamedPushButton();
    void pressRunsTheCommandOnce();
    void disabledButtonCannotBePressed();
    void checkBoxButtonToggles();
};

// Each row holds the caption passed to commandButtonDesign, the name set with setAccessibleName
// (empty for none), the tooltip, then the expected name, description and press key bindings.
void TestDrawnButtonAccessible::shownAsNamedPushButton_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("given"); // the name the window gave, if any
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("keys");

    // Alt+S comes from the & before S in "&Save"; building it with QKeySequence::toString makes
    // the text match Qt's own spelling of the shortcut.
    const QStringList altS{QKeySequence(Qt::ALT | Qt::Key_S).toString()};
    QTest::newRow("caption with access key") << QStringLiteral("&Save") << QString() << QString()
                                             << QStringLiteral("Save") << QString() << altS;
    // The padded tooltip names a caption-less button once trimmed, and no description is left
    // over.
    QTest::newRow("picture only, named by its tooltip")
        << QString() << QString() << QStringLiteral("  Open playlist  ")
        << QStringLiteral("Open playlist") << QString() << QStringList();
    QTest::newRow("caption named as shown, the tooltip describes")
        << QStringLiteral("Groups") << QString() << QStringLiteral("  Edit all groups  ")
        << QStringLiteral("Groups") << QStringLiteral("Edit all groups") << QStringList();
    // The name is set before setToolTip here, and the tooltip neither replaces it nor becomes a
    // description.
    QTest::newRow("a given name outlives the tooltip set after it")
        << QStringLiteral("Select") << QStringLiteral("Select Türkiye")
        << QStringLiteral(" Türkiye ") << QStringLiteral("Select Türkiye") << QString()
        << QStringList();
    // With no caption, a given name still wins over the tooltip, and the trimmed tooltip becomes
    // the description instead.
    QTest::newRow("a picture button's given name yields to nothing")
        << QString() << QStringLiteral("First group") << QStringLiteral("  Erste Gruppe  ")
        << QStringLiteral("First group") << QStringLiteral("Erste Gruppe") << QStringList();
}

void TestDrawnButtonAccessible::shownAsNamedPushButton() {
    QFETCH(QString, caption);
    QFETCH(QString, given);
    QFETCH(QString, toolTip);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QStringList, keys);

    QWidget window;
    auto* button = new Gumb(&window, commandButtonDesign(caption));
    // An empty given column means no name is set, so the caption or the tooltip decides the name.
    if (!given.isEmpty())
        button->setAccessibleName(given);
    button->setToolTip(toolTip);
    QAccessibleInterface* face = accessible(button);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Button);
    QCOMPARE(face->text(QAccessible::Name), name);
    QCOMPARE(face->text(QAccessible::Description), description);
    QVERIFY(!face->state().disabled);

    QAccessibleActionInterface* actions = face->actionInterface();
    QVERIFY(actions);
    // The press action must be offered, bound to the access key when the caption has an & and to
    // no key otherwise.
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()), keys);
}

void TestDrawnButtonAccessible::pressRunsTheCommandOnce() {
    QWidget window;
    auto* button = new Gumb(&window, commandButtonDesign(QStringLiteral("&Delete")));
    QSignalSpy clicks(button, &Gumb::Click);
    accessible(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // QTRY_COMPARE then runs the event loop until the single click has arrived.
    QCOMPARE(clicks.count(), 0); // the caller's request returns before the command runs
    QTRY_COMPARE(clicks.count(), 1);
    // 50 ms more must bring no second click from the one press.
    QTest::qWait(50);
    QCOMPARE(clicks.count(), 1);
}

void TestDrawnButtonAccessible::disabledButtonCannotBePressed() {
    QWidget window;
    auto* button = new Gumb(&window, commandButtonDesign(QStringLiteral("Delete")));
    button->setEnabled(false);
    QSignalSpy clicks(button, &Gumb::Click);
    QAccessibleInterface* face = accessible(button);
    QVERIFY(face->state().disabled);
    // A disabled button stops offering press, and calling doAction anyway must bring no click,
    // even after a 50 ms wait.
    QVERIFY(!face->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(50);
    QCOMPARE(clicks.count(), 0);
}

void TestDrawnButtonAccessible::checkBoxButtonToggles() {
    QWidget window;
    auto* button = new Gumb(&window, commandButtonDesign(QStringLiteral("Tick")));
    // Check-box behaviour turns the role into CheckBox and is driven by the toggle action; after
    // one Click both Value() and the accessible checked state are on.
    button->setCheckBoxBehaviour(true);
    QSignalSpy clicks(button, &Gumb::Click);
    QAccessibleInterface* face = accessible(button);
    QCOMPARE(face->role(), QAccessible::CheckBox);
    QVERIFY(face->state().checkable);
    QVERIFY(!face->state().checked);
    face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_COMPARE(clicks.count(), 1);
    QVERIFY(button->Value());
    QVERIFY(face->state().checked);
}

QTEST_MAIN(TestDrawnButtonAccessible)
#include "test_drawn_button_accessible.moc"
