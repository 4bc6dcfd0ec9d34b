/*
 * Drives a Gumb with synthetic mouse and key events and checks its signals, its painted state, its
 * cursor and its stored design. ButtonWindow places the button under test between two neighbours
 * in a shown window and writes each of its signals as a line in a log, so a test can compare the
 * exact order of MouseDown, MouseUp, Click and key events; take() hands the log over and empties
 * it between phases. lastState() reads the painter's LastState, which the tests expect to be 2
 * while the button looks pressed and 0 otherwise. The last tests build windowless buttons from
 * PropertyBag designs and read their properties back.
 */
#include "controls/drawn_button.h"
#include "controls/drawn_button_designs.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

using namespace controls;

namespace {

// A window with three program-style buttons in a row and a log of their events.
struct ButtonWindow {
    QWidget window;
    // first and last stand on either side of the tested button, so arrow keys have a place to move
    // the focus to.
    Gumb* first;
    Gumb* button;
    Gumb* last;
    // Only the middle button's signals are logged; the neighbours raise nothing here.
    QStringList log;

    ButtonWindow() {
        window.resize(400, 100);
        first = new Gumb(&window, commandButtonDesign(QStringLiteral("First")));
        button = new Gumb(&window, commandButtonDesign(QStringLiteral("&Save")));
        last = new Gumb(&window, commandButtonDesign(QStringLiteral("Last")));
        first->setGeometry(10, 10, 100, 25);
        // The middle button spans x 120 to 245 in the window, so kInside (60,12) is inside it and
        // (200,12) in its own coordinates lies past its right edge.
        button->setGeometry(120, 10, 125, 25);
        last->setGeometry(255, 10, 100, 25);
        QObject::connect(button, &Gumb::Click, [this] { log << QStringLiteral("Click"); });
        // Handlers get the arguments by reference, so a later handler can rewrite them before the
        // button acts on them; a plain left press at kInside logs as "MouseDown 1 0 60 12".
        QObject::connect(button, &Gumb::MouseDown, [this](int& b, int& s, float& x, float& y) {
            log << QStringLiteral("MouseDown %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y);
        });
        QObject::connect(button, &Gumb::MouseUp, [this](int& b, int&, float&, float&) {
            log << QStringLiteral("MouseUp %1").arg(b);
        });
        QObject::connect(button, &Gumb::MouseOver, [this] { log << QStringLiteral("MouseOver"); });
        QObject::connect(button, &Gumb::MouseOut, [this] { log << QStringLiteral("MouseOut"); });
        QObject::connect(button, &Gumb::KeyDown, [this](int& code, int&) {
            log << QStringLiteral("KeyDown %1").arg(code);
        });
        QObject::connect(button, &Gumb::KeyUp,
                         [this](int& code, int&) { log << QStringLiteral("KeyUp %1").arg(code); });
        QObject::connect(button, &Gumb::KeyPress,
                         [this](int& ascii) { log << QStringLiteral("KeyPress %1").arg(ascii); });
    }
    bool show() {
        window.show();
        // Making the window active lets access keys and focus changes reach it; callers still wait
        // for exposure through the return value.
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowExposed(&window);
    }
    // The tests treat 2 as the pressed look and 0 as the normal look.
    int lastState() const { return button->core().painter().LastState; }
    // Samples the button's rendered image in button coordinates, for colour checks.
    Rgb pixel(int x, int y) const { return fromQRgb(button->image().pixel(x, y)); }
    // Returns everything logged so far and starts a fresh log, so each comparison sees one phase
    // only.
    QStringList take() {
        QStringList taken = log;
        log.clear();
        return taken;
    }
};

// Sends the event straight to the widget without going through focus handling; autoRepeat marks
// the event as part of a held key.
void sendKey(QWidget* target, QEvent::Type type, Qt::Key key, const QString& text,
             bool autoRepeat) {
    QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(target, &event);
}

// A point well inside the middle button's shape, away from its corners.
const QPoint kInside(60, 12);

} // namespace

class TestDrawnButtonEvents : public QObject {
    Q_OBJECT

private slots:
    void leftClick();
    void rightAndMiddlePresses();
    void clickAfterRightPressIsIgnored();
    void releaseOffTheButtonGivesNoClick();
    void doubleClickGivesOneClick();
    void handlerArgumentsAreUsedAsLeft();
    void spaceHeldWithAutoRepeat();
    void keysThatCancelTheSpaceClick();
    void everyKeyRaisesItsEventsAndCancelsTheSpaceClick_data();
    void everyKeyRaisesItsEventsAndCancelsTheSpaceClick();
    void arrowsMoveTheFocusAndEnterDoesNothing();
    void accessKeyClicks();
    void disabledButton();
    void hoverInAndOut();
    void dragOutAndBack();
    void checkBoxBehaviour();
    void repaintsOnlyWhenTheyShow();
    void storedDesignAbsentValues();
    void storedDesignWrittenInOrder();
    void pointers();
    void accessibleName();
};

void TestDrawnButtonEvents::leftClick() {
    ButtonWindow w;
    QVERIFY(w.show());
    // The press alone already draws pressed, and Click follows MouseUp only on the release.
    QTest::mousePress(w.button, Qt::LeftButton, {}, kInside);
    QCOMPARE(w.lastState(), 2);
    QTest::mouseRelease(w.button, Qt::LeftButton, {}, kInside);
    QCOMPARE(w.lastState(), 0);
    QCOMPARE(w.take(), (QStringList{"MouseDown 1 0 60 12", "MouseUp 1", "Click"}));
}

void TestDrawnButtonEvents::rightAndMiddlePresses() {
    ButtonWindow w;
    QVERIFY(w.show());
    // Right presses report button code 2 and middle presses 4; neither raises Click.
    QTest::mousePress(w.button, Qt::RightButton, {}, kInside);
    QCOMPARE(w.lastState(), 0); // a right press never looks pressed
    QTest::mouseRelease(w.button, Qt::RightButton, {}, kInside);
    QTest::mousePress(w.button, Qt::MiddleButton, {}, kInside);
    QCOMPARE(w.lastState(), 2); // a middle press does
    QTest::mouseRelease(w.button, Qt::MiddleButton, {}, kInside);
    QCOMPARE(w.lastState(), 0);
    QCOMPARE(w.take(),
             (QStringList{"MouseDown 2 0 60 12", "MouseUp 2", "MouseDown 4 0 60 12", "MouseUp 4"}));
}

void TestDrawnButtonEvents::clickAfterRightPressIsIgnored() {
    ButtonWindow w;
    QVERIFY(w.show());
    // The right click brings no Click; the access key and the left click that follow must each
    // bring one, two in total.
    QTest::mouseClick(w.button, Qt::RightButton, {}, kInside);
    // An access key or a left press makes clicks count again.
    QTest::keyClick(&w.window, Qt::Key_S, Qt::AltModifier);
    QTest::mouseClick(w.button, Qt::LeftButton, {}, kInside);
    QCOMPARE(w.log.count(QStringLiteral("Click")), 2);
}

void TestDrawnButtonEvents::releaseOffTheButtonGivesNoClick() {
    ButtonWindow w;
    QVERIFY(w.show());
    QTest::mousePress(w.button, Qt::LeftButton, {}, kInside);
    // Releasing at (200,12), outside the button, ends the press without Click and drops the
    // pressed look.
    QTest::mouseRelease(w.button, Qt::LeftButton, {}, QPoint(200, 12));
    QVERIFY(!w.log.contains(QStringLiteral("Click")));
    QVERIFY(!w.button->mask().contains(QPoint(0, 0)));
    QCOMPARE(w.lastState(), 0);
    // A corner pixel cut from the shape is off the button too ((0,0) means the centre here).
    QTest::mousePress(w.button, Qt::LeftButton, {}, QPoint(0, 1));
    QTest::mouseRelease(w.button, Qt::LeftButton, {}, QPoint(0, 1));
    QVERIFY(!w.log.contains(QStringLiteral("Click")));
}

void TestDrawnButtonEvents::doubleClickGivesOneClick() {
    ButtonWindow w;
    QVERIFY(w.show());
    QTest::mousePress(w.button, Qt::LeftButton, {}, kInside);
    QTest::mouseRelease(w.button, Qt::LeftButton, {}, kInside);
    // The double click adds a MouseDown, logged with position 0 0, and a MouseUp, but no second
    // Click.
    QTest::mouseDClick(w.button, Qt::LeftButton, {}, kInside);
    QCOMPARE(w.lastState(), 2); // the second press looks like a press
    QTest::mouseRelease(w.button, Qt::LeftButton, {}, kInside);
    QCOMPARE(w.lastState(), 0);
    QCOMPARE(w.take(), (QStringList{"MouseDown 1 0 60 12", "MouseUp 1", "Click",
                                    "MouseDown 1 0 0 0", "MouseUp 1"}));
}

void TestDrawnButtonEvents::handlerArgumentsAreUsedAsLeft() {
    ButtonWindow w;
    QVERIFY(w.show());
    // A handler that turns the press into a right press: no pressed look, no click.
    QObject::connect(w.button, &Gumb::MouseDown,
                     [](int& button, int&, float&, float&) { button = 2; });
    QTest::mouseClick(w.button, Qt::LeftButton, {}, kInside);
    QCOMPARE(w.lastState(), 0);
    QVERIFY(!w.log.contains(QStringLiteral("Click")));
}

void TestDrawnButtonEvents::spaceHeldWithAutoRepeat() {
    ButtonWindow w;
    QVERIFY(w.show());
    w.button->setFocus();
    // paintCount shows that the repeats cause no repaint: one paint for the first press only.
    const int paintsBefore = w.button->core().painter().paintCount;
    sendKey(w.button, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "), false);
    QCOMPARE(w.lastState(), 2);
    // Each repeated press still raises KeyDown and KeyPress, six of each with the first, while
    // only the final non-repeat release raises KeyUp and the Click.
    for (int i = 0; i < 5; ++i) {
        // The platform's repeat: a release and a press, both marked as repeats.
        sendKey(w.button, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "), true);
        sendKey(w.button, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "), true);
    }
    QCOMPARE(w.lastState(), 2);
    QCOMPARE(w.button->core().painter().paintCount, paintsBefore + 1); // pressed once
    QVERIFY(!w.log.contains(QStringLiteral("Click")));
    sendKey(w.button, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "), false);
    QCOMPARE(w.lastState(), 0);
    QCOMPARE(w.log.count(QStringLiteral("Click")), 1);
    QCOMPARE(w.log.count(QStringLiteral("KeyDown 32")), 6);
    QCOMPARE(w.log.count(QStringLiteral("KeyPress 32")), 6);
    QCOMPARE(w.log.count(QStringLiteral("KeyUp 32")), 1);
}

void TestDrawnButtonEvents::keysThatCancelTheSpaceClick() {
    ButtonWindow w;
    QVERIFY(w.show());
    w.button->setFocus();
    sendKey(w.button, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "), false);
    // A letter key pressed while Space is held cancels the pending click but still raises its own
    // KeyDown, 65 for A.
    sendKey(w.button, QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"), false);
    sendKey(w.button, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "), false);
    QVERIFY(!w.log.contains(QStringLiteral("Click")));
    QVERIFY(w.log.contains(QStringLiteral("KeyDown 65")));
    // Escape between the two ends it the same way.
    sendKey(w.button, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "), false);
    sendKey(w.button, QEvent::KeyPress, Qt::Key_Escape, QString(QChar(27)), false);
    sendKey(w.button, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "), false);
    QVERIFY(!w.log.contains(QStringLiteral("Click")));
}

void TestDrawnButtonEvents::everyKeyRaisesItsEventsAndCancelsTheSpaceClick_data() {
    // Each row gives the Qt key, its modifiers, its text and the code the button is expected to
    // report in KeyDown and KeyUp.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    // Shifted characters report the key they are typed on; the keypad has codes of its own;
    // a key with no code in the table still reports one.
    QTest::newRow("!") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << "!" << 49;
    QTest::newRow("+") << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << "+" << 187;
    QTest::newRow("?") << int(Qt::Key_Question) << int(Qt::ShiftModifier) << "?" << 191;
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << int(Qt::KeypadModifier) << "*" << 106;
    QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << "5" << 101;
    QTest::newRow("keypad Up") << int(Qt::Key_Up) << int(Qt::KeypadModifier) << "" << 38;
    // The keys from here on are outside the table and all report 255.
    QTest::newRow("é") << int(Qt::Key_Eacute) << 0 << "é" << 255;
    QTest::newRow("Cyrillic ж") << int(0x416) << 0 << "ж" << 255;
    QTest::newRow("dead acute") << int(Qt::Key_Dead_Acute) << 0 << "" << 255;
}

void TestDrawnButtonEvents::everyKeyRaisesItsEventsAndCancelsTheSpaceClick() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, code);
    ButtonWindow w;
    QVERIFY(w.show());
    w.button->setFocus();
    // Sends the row's key with its modifiers, never marked as a repeat.
    auto send = [&](QEvent::Type type) {
        QKeyEvent event(type, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(w.button, &event);
    };
    sendKey(w.button, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "), false);
    send(QEvent::KeyPress);
    send(QEvent::KeyRelease);
    sendKey(w.button, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "), false);
    // Expected order: Space's KeyDown and KeyPress, the key's KeyDown, its KeyPress only when it
    // has text (the first character's code, 33 for "!"), then the key's KeyUp and Space's KeyUp.
    QStringList expected{QStringLiteral("KeyDown 32"), QStringLiteral("KeyPress 32"),
                         QStringLiteral("KeyDown %1").arg(code)};
    if (!text.isEmpty())
        expected << QStringLiteral("KeyPress %1").arg(text[0].unicode());
    expected << QStringLiteral("KeyUp %1").arg(code) << QStringLiteral("KeyUp 32");
    QCOMPARE(w.take(), expected); // and no Click

    // The same key alone, then a plain Space press, still clicks.
    send(QEvent::KeyPress);
    send(QEvent::KeyRelease);
    sendKey(w.button, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "), false);
    sendKey(w.button, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "), false);
    QCOMPARE(w.log.count(QStringLiteral("Click")), 1);
}

void TestDrawnButtonEvents::arrowsMoveTheFocusAndEnterDoesNothing() {
    ButtonWindow w;
    QVERIFY(w.show());
    // Waiting for activation matters because focus moves only inside an active window.
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.button->setFocus();
    QTRY_VERIFY(w.button->hasFocus());
    // Left and Up move the focus to the previous button, Right and Down to the next.
    QTest::keyClick(w.button, Qt::Key_Left);
    QTRY_VERIFY(w.first->hasFocus());
    QTest::keyClick(w.first, Qt::Key_Right);
    QTRY_VERIFY(w.button->hasFocus());
    QTest::keyClick(w.button, Qt::Key_Down);
    QTRY_VERIFY(w.last->hasFocus());
    QTest::keyClick(w.last, Qt::Key_Up);
    QTRY_VERIFY(w.button->hasFocus());
    QTest::keyClick(w.button, Qt::Key_Return);
    QTest::keyClick(w.button, Qt::Key_Enter);
    // Return and Enter are still logged as key events, KeyDown 13, but neither clicks.
    QVERIFY(!w.log.contains(QStringLiteral("Click")));
    QVERIFY(w.log.contains(QStringLiteral("KeyDown 37")));
    QVERIFY(w.log.contains(QStringLiteral("KeyDown 13")));
}

void TestDrawnButtonEvents::accessKeyClicks() {
    ButtonWindow w;
    QVERIFY(w.show());
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // Alt+S clicks through the & in "&Save".
    QTest::keyClick(&w.window, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(w.log, QStringList{"Click"});
    w.button->setCaption(QStringLiteral("A&&B")); // no access key any more
    QTest::keyClick(&w.window, Qt::Key_S, Qt::AltModifier);
    // Alt+B is tried as well, because B follows the literal & in the new caption.
    QTest::keyClick(&w.window, Qt::Key_B, Qt::AltModifier);
    QCOMPARE(w.log, QStringList{"Click"});
}

void TestDrawnButtonEvents::disabledButton() {
    ButtonWindow w;
    QVERIFY(w.show());
    // The same pixel is sampled before disabling, so the later check compares one spot.
    const Rgb enabledText = w.pixel(1, 12);
    w.button->setEnabled(false);
    QVERIFY(!w.button->isEnabled());
    QVERIFY(!w.button->Enabled());
    QTest::mouseClick(w.button, Qt::LeftButton, {}, kInside);
    QTest::keyClick(&w.window, Qt::Key_S, Qt::AltModifier);
    QVERIFY(!w.log.contains(QStringLiteral("Click")));
    QCOMPARE(w.pixel(1, 12), enabledText); // the raised look stays; the caption is engraved

    // Disabling the whole window does not grey the button; enabling it comes back.
    w.button->setEnabled(true);
    w.window.setEnabled(false);
    // The button's own Enabled() stays true while only its window is disabled.
    QVERIFY(w.button->Enabled());
    w.window.setEnabled(true);
    QTest::mouseClick(w.button, Qt::LeftButton, {}, kInside);
    QCOMPARE(w.log.count(QStringLiteral("Click")), 1);
}

void TestDrawnButtonEvents::hoverInAndOut() {
    ButtonWindow w;
    QVERIFY(w.show());
    QTest::mouseMove(w.button, kInside);
    // The hover arrives through the event loop, so it is awaited; it sets IsOver and changes the
    // pixel at (60,3).
    QTRY_VERIFY(w.log.contains(QStringLiteral("MouseOver")));
    QVERIFY(w.button->core().state().IsOver);
    QCOMPARE(w.pixel(60, 3), rgb(255, 143, 15)); // the hover face's light colour
    QCOMPARE(w.log.count(QStringLiteral("MouseOver")), 1);
    QTest::mouseMove(w.button, QPoint(61, 13)); // moving on the button: no new arrival
    QCOMPARE(w.log.count(QStringLiteral("MouseOver")), 1);

    // Moving to (200,80) in the window, outside the button, raises one MouseOut and brings the
    // plain colour back.
    QTest::mouseMove(&w.window, QPoint(200, 80));
    QTRY_VERIFY(w.log.contains(QStringLiteral("MouseOut")));
    QVERIFY(!w.button->core().state().IsOver);
    QCOMPARE(w.pixel(60, 3), rgb(255, 255, 255));
    QCOMPARE(w.log.count(QStringLiteral("MouseOut")), 1);
}

void TestDrawnButtonEvents::dragOutAndBack() {
    ButtonWindow w;
    QVERIFY(w.show());
    QTest::mouseMove(w.button, kInside);
    QTRY_VERIFY(w.log.contains(QStringLiteral("MouseOver")));
    QTest::mousePress(w.button, Qt::LeftButton, {}, kInside);
    QCOMPARE(w.lastState(), 2);
    // With the left button held, leaving the shape drops the pressed look and coming back restores
    // it, without IsOver and without a second MouseOver; the release inside then clicks once.
    QTest::mouseMove(w.button, QPoint(-50, 12)); // left button held, off the button
    QCOMPARE(w.lastState(), 0);
    QTest::mouseMove(w.button, QPoint(20, 12)); // back
    QCOMPARE(w.lastState(), 2);
    QCOMPARE(w.pixel(5, 12), rgb(215, 88, 0)); // pressed, in the hover colours
    QVERIFY(!w.button->core().state().IsOver);
    QTest::mouseRelease(w.button, Qt::LeftButton, {}, QPoint(20, 12));
    QCOMPARE(w.log.count(QStringLiteral("MouseOver")), 1);
    QCOMPARE(w.log.count(QStringLiteral("Click")), 1);
}

void TestDrawnButtonEvents::checkBoxBehaviour() {
    ButtonWindow w;
    QVERIFY(w.show());
    w.button->setCheckBoxBehaviour(true);
    QList<bool> valuesSeen;
    // The handler records Value() as each Click arrives: true after the left click, false after
    // the Space release.
    QObject::connect(w.button, &Gumb::Click, [&] { valuesSeen << w.button->Value(); });
    QTest::mouseClick(w.button, Qt::LeftButton, {}, kInside);
    QCOMPARE(w.lastState(), 2); // held pressed while the value is on
    w.button->setFocus();
    sendKey(w.button, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "), false);
    sendKey(w.button, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "), false);
    QCOMPARE(valuesSeen, (QList<bool>{true, false})); // toggled before Click
    QCOMPARE(w.lastState(), 0);
}

void TestDrawnButtonEvents::repaintsOnlyWhenTheyShow() {
    ButtonWindow w;
    QVERIFY(w.show());
    // A reference to the painter's counter, so each comparison reads its current value; among
    // these setters only setCaption adds a paint.
    const int& paints = w.button->core().painter().paintCount;
    int before = paints;
    w.button->setValue(true); // stored, not shown without check-box behaviour
    QCOMPARE(paints, before);
    QVERIFY(w.button->Value());
    w.button->setUseMaskColor(false); // no picture: nothing to show
    w.button->setUseGreyscale(true);
    QCOMPARE(paints, before);
    w.button->setPictureOver(ButtonPicture::icon(QImage(16, 16, QImage::Format_ARGB32)));
    QCOMPARE(paints, before); // not hovered
    w.button->setCaption(QStringLiteral("Other"));
    QCOMPARE(paints, before + 1);
}

void TestDrawnButtonEvents::storedDesignAbsentValues() {
    Gumb bare(nullptr, PropertyBag{});
    // A design with no keys gives these defaults.
    QCOMPARE(bare.ButtonType(), 2);
    QCOMPARE(bare.ColorScheme(), 1);
    QCOMPARE(bare.BackColor(), systemColor(15));
    QCOMPARE(bare.MaskColor(), quint32(12632256));
    QVERIFY(bare.Enabled() && bare.ShowFocusRect() && bare.UseMaskColor());
    QCOMPARE(bare.MousePointer(), 1); // the arrow, whatever was stored

    PropertyBag design;
    // set returns the bag, so calls chain.
    design.set(QStringLiteral("bcol"), 12648447).set(QStringLiteral("MPTR"), 11);
    Gumb noHover(nullptr, design);
    QCOMPARE(noHover.BackOver(), quint32(12648447)); // hovers in its own face
    QCOMPARE(noHover.MousePointer(), 1);

    // The bag still holds MPTR 11; adding HAND -1 makes the pointer 99 with a hand cursor.
    design.set(QStringLiteral("HAND"), -1);
    Gumb hand(nullptr, design);
    QCOMPARE(hand.MousePointer(), 99);
    QCOMPARE(hand.cursor().shape(), Qt::PointingHandCursor);

    QCOMPARE(Gumb(nullptr, commandButtonDesign()).ButtonType(), 4);
    QCOMPARE(Gumb(nullptr, toolbarButtonDesign({})).ButtonType(), 6);
    QCOMPARE(bare.Version(), QStringLiteral("2.0.6"));
}

void TestDrawnButtonEvents::storedDesignWrittenInOrder() {
    Gumb button(nullptr, commandButtonDesign(QStringLiteral("Save")));
    const PropertyBag bag = button.WriteProperties();
    // WriteProperties writes every key of the design in this fixed order.
    QCOMPARE(bag.keys(),
             (QStringList{"BTYPE",  "TX",    "ENAB",  "FONT", "COLTYPE", "FOCUSR", "BCOL",
                          "BCOLO",  "FCOL",  "FCOLO", "MCOL", "MPTR",    "UMCOL",  "SOFT",
                          "PICPOS", "NGREY", "FX",    "HAND", "CHECK",   "VALUE"}));
    QCOMPARE(bag.value(QStringLiteral("SOFT")), QVariant(qint16(-1)));
    QCOMPARE(bag.value(QStringLiteral("BCOLO")).toLongLong(), 33023);

    // Read back, the copy writes the same design.
    Gumb copy(nullptr, bag);
    const PropertyBag again = copy.WriteProperties();
    // Every key the first bag holds is written with the same value by the button read from it.
    for (const QString& key : bag.keys())
        QCOMPARE(again.value(key), bag.value(key));

    button.setPictureNormal(ButtonPicture::icon(QImage(16, 16, QImage::Format_ARGB32)));
    // PICN is written only once a normal picture is set.
    QVERIFY(button.WriteProperties().contains(QStringLiteral("PICN")));
}

void TestDrawnButtonEvents::pointers() {
    Gumb button(nullptr, commandButtonDesign());
    // setHandPointer(false) returns to the arrow, and MousePointer 11 gives the wait cursor.
    button.setHandPointer(true);
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    button.setHandPointer(false);
    QCOMPARE(button.cursor().shape(), Qt::ArrowCursor);
    button.setMousePointer(11);
    QCOMPARE(button.cursor().shape(), Qt::WaitCursor);
    // An empty mouse icon leaves MousePointer at 11.
    button.setMouseIcon(ButtonPicture{}); // clearing is allowed
    QCOMPARE(button.MousePointer(), 11);
}

void TestDrawnButtonEvents::accessibleName() {
    const auto spoken = [](Gumb& button) {
        return QAccessible::queryAccessibleInterface(&button)->text(QAccessible::Name);
    };
    // A picture button takes its name from the trimmed tooltip.
    Gumb picture(nullptr, toolbarButtonDesign({}));
    picture.setToolTip(QStringLiteral("  Open playlist  "));
    QCOMPARE(spoken(picture), QStringLiteral("Open playlist"));
    // A caption names the button with the & marker removed and && read as one literal &.
    Gumb text(nullptr, commandButtonDesign(QStringLiteral("&Save && close")));
    QCOMPARE(spoken(text), QStringLiteral("Save & close"));
    // A new caption is the new name.
    text.setCaption(QStringLiteral("Close"));
    QCOMPARE(spoken(text), QStringLiteral("Close"));
    // A translated tip names a picture button over the name it was made with, unless the
    // tip is empty; a captioned button keeps its caption.
    Gumb named(nullptr, toolbarButtonDesign({}));
    named.setAccessibleName(QStringLiteral("Open playlist"));
    named.setTip(QStringLiteral("    "));
    QCOMPARE(spoken(named), QStringLiteral("Open playlist"));
    named.setTip(QStringLiteral("  Playliste öffnen  "));
    QCOMPARE(spoken(named), QStringLiteral("Playliste öffnen"));
    text.setTip(QStringLiteral("  Speichern und schließen  "));
    QCOMPARE(spoken(text), QStringLiteral("Close"));
}

QTEST_MAIN(TestDrawnButtonEvents)
#include "test_drawn_button_events.moc"
