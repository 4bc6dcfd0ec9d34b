/*
 * Wraps a drawn-button core (core_) in a Qt widget. The widget turns Qt's mouse, key, focus, paint
 * and change events into the core's calls, and paintEvent copies the image the core draws onto the
 * screen. Before they reach the core, Qt key codes become desktop virtual-key codes, and mouse
 * buttons and modifiers become bit masks. In turn, the widget serves the core as its window: it
 * supplies its size in screen pixels, a clip shape, the cursor, the access key, the container's
 * background and the container's colours. The settingEnabled_ flag keeps an enable change made for
 * the core from being reported back to it by changeEvent.
 */
#include "controls/drawn_button.h"

#include "controls/drawn_button_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace controls {

namespace {

// Buttons other than left, right and middle add nothing, so pressing one of them alone gives 0.
int buttonMask(Qt::MouseButtons buttons) {
    int mask = 0;
    if (buttons & Qt::LeftButton)
        mask |= kLeftButton;
    if (buttons & Qt::RightButton)
        mask |= kRightButton;
    if (buttons & Qt::MiddleButton)
        mask |= kMiddleButton;
    return mask;
}

// Only Shift, Ctrl and Alt are kept; Meta and the keypad flag are dropped.
int shiftMask(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= kShiftKey;
    if (modifiers & Qt::ControlModifier)
        mask |= kCtrlKey;
    if (modifiers & Qt::AltModifier)
        mask |= kAltKey;
    return mask;
}

// What a key that has no virtual-key code of its own reports (a letter of another
// alphabet, a dead key, a key the table does not know): it still raises its key events,
// and it still ends a Space press without a click.
constexpr int kUnmappedKeyCode = 255;

// The virtual-key code of a key on the numeric keypad, or 0 for a key off it.
int keypadKeyCode(int key) {
    // Keypad digits run on from 96: keypad 7 gives 96 + 7 = 103.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 96 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
    // The keypad's period and comma both give the decimal key, 110, whichever one the layout
    // types.
    case Qt::Key_Comma:
        return 110;
    case Qt::Key_Slash:
        return 111;
    default:
        return 0; // Enter, and Home, arrows and the rest with Num Lock off: as elsewhere
    }
}

// The desktop's virtual key code of a key, as the button's key events report it. Shifted
// characters report the key they are typed on, as on a US keyboard.
int virtualKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    // The keypad is checked first because its digits and signs share Qt key values with the main
    // keyboard: Plus with the keypad flag gives 107, and without it gives 187.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (const int code = keypadKeyCode(key))
            return code;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key; // 'A'..'Z' share their codes
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;
    // F1 is 112, so F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_ParenRight:
        return 48;
    // For example, '!' gives 49, the code of the 1 key.
    case Qt::Key_Exclam:
        return 49;
    case Qt::Key_At:
        return 50;
    case Qt::Key_NumberSign:
        return 51;
    case Qt::Key_Dollar:
        return 52;
    case Qt::Key_Percent:
        return 53;
    case Qt::Key_AsciiCircum:
        return 54;
    case Qt::Key_Ampersand:
        return 55;
    // Without the keypad flag, '*' is typed as Shift+8, so it reports 56.
    case Qt::Key_Asterisk:
        return 56;
    case Qt::Key_ParenLeft:
        return 57;
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 222;
    default:
        return kUnmappedKeyCode;
    }
}

// Maps the core's pointer values to Qt cursor shapes. Size and SizeAll share one shape, and any
// value not listed falls to the arrow; applyPointer handles the default and custom values before
// it calls here.
Qt::CursorShape cursorShapeOf(int mousePointer) {
    switch (mousePointer) {
    case kPointerCross:
        return Qt::CrossCursor;
    case kPointerIBeam:
        return Qt::IBeamCursor;
    case kPointerSize:
    case kPointerSizeAll:
        return Qt::SizeAllCursor;
    case kPointerSizeNESW:
        return Qt::SizeBDiagCursor;
    case kPointerSizeNS:
        return Qt::SizeVerCursor;
    case kPointerSizeNWSE:
        return Qt::SizeFDiagCursor;
    case kPointerSizeWE:
        return Qt::SizeHorCursor;
    case kPointerUpArrow:
        return Qt::UpArrowCursor;
    case kPointerHourglass:
        return Qt::WaitCursor;
    case kPointerNoDrop:
        return Qt::ForbiddenCursor;
    case kPointerArrowHourglass:
        return Qt::BusyCursor;
    case kPointerArrowQuestion:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

Gumb::Gumb(QWidget* parent, const PropertyBag& design) : QWidget(parent), core_(*this) {
    installDrawnButtonAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking lets moves with no button held reach MouseMove, and StrongFocus lets both Tab
    // and a click give the button the focus its key events need.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // While the timer runs, it fires every 3 ms and passes each tick to the core's OverTimerTick.
    overTimer_.setInterval(3);
    connect(&overTimer_, &QTimer::timeout, this, [this] { core_.OverTimerTick(); });

    // A design without a font keeps the font the button has from its window.
    core_.setFont(font());
    core_.ReadProperties(design);
    // Only a design with a FONT entry puts the core's font on the widget.
    if (design.contains(QStringLiteral("FONT")))
        QWidget::setFont(core_.properties().Font);
}

Gumb::~Gumb() {
    // Terminate runs while the widget is still whole, before QWidget's destructor takes it apart.
    core_.Terminate();
}

void Gumb::setCaption(const QString& value) {
    core_.setCaption(value);
    announceNameChange();
}

void Gumb::setTip(const QString& tip) {
    // setToolTip raises ToolTipChange, which event() turns into a name-change notice.
    setToolTip(tip);
    const QString text = tip.trimmed();
    // A blank tooltip is not used as the name; a button with a caption keeps the caption as its
    // name.
    if (core_.properties().Caption.isEmpty() && !text.isEmpty())
        setAccessibleName(text);
}

// Each font setter goes through QWidget::setFont, so the FontChange in changeEvent hands the new
// font to the core.
void Gumb::setFontBold(bool value) {
    QFont f = font();
    f.setBold(value);
    QWidget::setFont(f);
}

void Gumb::setFontItalic(bool value) {
    QFont f = font();
    f.setItalic(value);
    QWidget::setFont(f);
}

void Gumb::setFontUnderline(bool value) {
    QFont f = font();
    f.setUnderline(value);
    QWidget::setFont(f);
}

void Gumb::setFontName(const QString& value) {
    QFont f = font();
    f.setFamily(value);
    QWidget::setFont(f);
}

void Gumb::setFontSize(int points) {
    // A size of zero or less is ignored and never reaches QFont.
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSize(points);
    QWidget::setFont(f);
}

void Gumb::setDisplayAsDefault(bool value) {
    // An unchanged value returns early, so no ambient change or redraw is made.
    if (displayAsDefault_ == value)
        return;
    displayAsDefault_ = value;
    core_.AmbientChange();
    if (core_.properties().ColorScheme == 2)
        core_.Refresh(); // scheme 2 ignores ambient changes, but the default look must show
}

PropertyBag Gumb::WriteProperties() const {
    PropertyBag bag;
    core_.WriteProperties(bag);
    return bag;
}

// ---------------------------------------------------------------------------------------
// Window services

QSize Gumb::clientSize() const {
    // Size in physical pixels, rounded: 101 x 31 units at ratio 1.5 gives 152 x 47 (151.5 rounds
    // to 152, and 46.5 rounds to 47).
    const qreal ratio = devicePixelRatioF();
    return {qRound(width() * ratio), qRound(height() * ratio)};
}

void Gumb::applyRegion(const QRegion& region) {
    const qreal ratio = devicePixelRatioF();
    // At ratio 1, pixels and units are the same, so the shape serves as the mask as it is.
    if (ratio == 1.0) {
        setMask(region);
        return;
    }
    // The shape is made in the screen's pixels, the window's mask counts in its own units:
    // a unit leaves the shape when at least half of its pixels are cut away.
    const QSize pixels = clientSize();
    // Counts, for each widget unit, how many of its pixels lie outside region, walking each
    // rectangle of the cut-away area pixel by pixel.
    QHash<QPoint, int> cutPixels;
    for (const QRect& r : QRegion(QRect(QPoint(0, 0), pixels)) - region) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x)
                ++cutPixels[QPoint(static_cast<int>(x / ratio), static_cast<int>(y / ratio))];
        }
    }
    // At ratio 2, a unit covers 4 pixels: a unit with 1 cut pixel is kept (2 < 4), and a unit with
    // 2 cut pixels is dropped (4 is not < 4).
    const double pixelsPerUnit = ratio * ratio;
    QRegion units;
    for (int y = 0; y < height(); ++y) {
        int spanStart = -1;
        // x runs one past the width so that a span still open at the right edge is closed and
        // added.
        for (int x = 0; x <= width(); ++x) {
            const bool kept = x < width() && 2 * cutPixels.value(QPoint(x, y)) < pixelsPerUnit;
            if (kept && spanStart < 0)
                spanStart = x;
            if (!kept && spanStart >= 0) {
                // Kept units of a row are joined into one-unit-high rectangles rather than added
                // one at a time.
                units += QRect(spanStart, y, x - spanStart, 1);
                spanStart = -1;
            }
        }
    }
    setMask(units);
}

bool Gumb::isMouseOver() const {
    // During a move the event's own position is the truth; between moves the pointer's.
    const QPoint global = moveInProgress_ ? moveGlobalPosition_ : QCursor::pos();
    return QApplication::widgetAt(global) == this;
}

void Gumb::applyEnabled(bool value) {
    // Returns at once during a change already in progress, or when the widget's own enabled flag
    // already matches value. The flag prevents changeEvent from sending this change back to the
    // core.
    if (settingEnabled_ || testAttribute(Qt::WA_ForceDisabled) == !value)
        return;
    settingEnabled_ = true;
    QWidget::setEnabled(value);
    settingEnabled_ = false;
}

void Gumb::applyPointer(int mousePointer, const ButtonPicture& icon) {
    if (mousePointer == kPointerDefault) {
        // Unsetting the cursor lets the parent's cursor show over the button.
        unsetCursor();
    } else if (mousePointer == kPointerCustom) {
        if (icon.isNull())
            setCursor(Qt::PointingHandCursor); // the hand, when no picture of its own
        else
            setCursor(QCursor(QPixmap::fromImage(icon.image)));
    } else {
        setCursor(cursorShapeOf(mousePointer));
    }
}

void Gumb::setAccessKey(QChar key) {
    if (key == accessKey_)
        return;
    // The old shortcut is released before a new one is grabbed, so at most one access key is
    // registered; a null key leaves none.
    if (accessKeyShortcut_ != 0)
        releaseShortcut(accessKeyShortcut_);
    accessKeyShortcut_ = 0;
    accessKey_ = key;
    if (!key.isNull())
        accessKeyShortcut_ = grabShortcut(QKeySequence::mnemonic(QStringLiteral("&") + key));
}

QImage Gumb::captureBackground(QSize size) {
    // The container's own pixels behind the button, without its child controls.
    QImage copy(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    copy.fill(palette().color(QPalette::Window));
    if (QWidget* container = parentWidget()) {
        // With this ratio, render, which counts in widget units, fills a size given in screen
        // pixels. The ratio is then reset to 1 so the core sees plain pixels.
        copy.setDevicePixelRatio(devicePixelRatioF()); // the size is in the screen's pixels
        QPainter painter(&copy);
        // The region is the button's rectangle in the container's coordinates, drawn at the
        // image's origin.
        container->render(&painter, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    }
    copy.setDevicePixelRatio(1.0);
    return copy;
}

Rgb Gumb::containerBackColor() const {
    // Falls back to the button's own palette when it has no parent.
    const QWidget* container = parentWidget() ? parentWidget() : this;
    return fromQRgb(container->palette().color(QPalette::Window).rgb());
}

Rgb Gumb::containerForeColor() const {
    const QWidget* container = parentWidget() ? parentWidget() : this;
    return fromQRgb(container->palette().color(QPalette::WindowText).rgb());
}

void Gumb::announceNameChange() {
    // The name follows the caption and the tooltip (DrawnButtonAccessible), so a screen
    // reader that holds the button reads it again.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

bool Gumb::hits(const QPointF& position) const {
    // With a mask set, a point must also lie inside the mask, so a release over a cut-away corner
    // gives no click.
    const QPoint point = position.toPoint();
    return rect().contains(point) && (mask().isEmpty() || mask().contains(point));
}

// ---------------------------------------------------------------------------------------
// Notifications

bool Gumb::event(QEvent* event) {
    if (event->type() == QEvent::ToolTipChange)
        announceNameChange();
    if (event->type() == QEvent::Shortcut) {
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        // Only the shortcut this button grabbed goes to AccessKeyPress; any other shortcut goes on
        // to QWidget.
        if (accessKeyShortcut_ != 0 && shortcut->shortcutId() == accessKeyShortcut_) {
            core_.AccessKeyPress();
            return true;
        }
    }
    return QWidget::event(event);
}

void Gumb::paintEvent(QPaintEvent*) {
    // Moved to a screen of another scale: lay out and paint for it first.
    const GumbState& state = core_.state();
    if (clientSize() != QSize(state.ButtonWidth, state.ButtonHeight)) {
        painting_ = true;
        core_.Resize();
        painting_ = false;
    }
    QPainter painter(this);
    QImage image = core_.image();
    // Until the core has drawn an image, the button shows a plain fill in the Button colour.
    if (image.isNull()) {
        painter.fillRect(rect(), palette().color(QPalette::Button));
        return;
    }
    image.setDevicePixelRatio(devicePixelRatioF()); // one image pixel to one screen pixel
    painter.drawImage(0, 0, image);
}

void Gumb::resizeEvent(QResizeEvent*) {
    core_.Resize();
}

void Gumb::showEvent(QShowEvent*) {
    core_.Show();
}

void Gumb::hideEvent(QHideEvent*) {
    core_.Hide();
}

void Gumb::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::EnabledChange: {
        // WA_ForceDisabled is set only when the widget itself was disabled, so a disabled parent
        // does not change the core's Enabled property.
        const bool explicitlyEnabled = !testAttribute(Qt::WA_ForceDisabled);
        if (!settingEnabled_ && explicitlyEnabled != core_.properties().Enabled)
            core_.setEnabled(explicitlyEnabled);
        break;
    }
    case QEvent::FontChange:
        // The fonts are compared first so that a font the core put on the widget is not handed
        // back to it.
        if (font() != core_.properties().Font)
            core_.setFont(font());
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        // A palette or style change may alter the container colours the core reads, so the core is
        // told.
        core_.AmbientChange();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void Gumb::focusInEvent(QFocusEvent* event) {
    core_.GotFocus();
    QWidget::focusInEvent(event);
}

void Gumb::focusOutEvent(QFocusEvent* event) {
    core_.LostFocus();
    QWidget::focusOutEvent(event);
}

void Gumb::mousePressEvent(QMouseEvent* event) {
    // The pressed button is remembered so that only its own release can click; a new press clears
    // the double-click flag.
    pressedButton_ = event->button();
    doubleClickPress_ = false;
    const QPointF at = event->position();
    core_.MouseDown(buttonMask(event->button()), shiftMask(event->modifiers()),
                    static_cast<float>(at.x()), static_cast<float>(at.y()));
    event->accept();
}

void Gumb::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click: no MouseDown of its own and no click after it.
    pressedButton_ = event->button();
    doubleClickPress_ = true;
    core_.DblClick();
    event->accept();
}

void Gumb::mouseMoveEvent(QMouseEvent* event) {
    moveInProgress_ = true;
    moveGlobalPosition_ = event->globalPosition().toPoint();
    const QPointF at = event->position();
    core_.MouseMove(buttonMask(event->buttons()), shiftMask(event->modifiers()),
                    static_cast<float>(at.x()), static_cast<float>(at.y()));
    moveInProgress_ = false;
    event->accept();
}

void Gumb::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    core_.MouseUp(buttonMask(event->button()), shiftMask(event->modifiers()),
                  static_cast<float>(at.x()), static_cast<float>(at.y()));
    // A click needs the release of the same button that pressed, not ending a double click's
    // second press, and over the button's shape. Pressing inside and releasing outside gives
    // MouseUp with no click.
    const bool click = event->button() == pressedButton_ && !doubleClickPress_ && hits(at);
    // Releasing a different button leaves the pending press as it is.
    if (event->button() == pressedButton_) {
        pressedButton_ = Qt::NoButton;
        doubleClickPress_ = false;
    }
    if (click)
        core_.ClickNotification();
    event->accept();
}

void Gumb::keyPressEvent(QKeyEvent* event) {
    // KeyDown gets the virtual code, then KeyPress gets the first character typed, if any: Shift+A
    // gives KeyDown 65 and KeyPress 'A'.
    const int code = virtualKeyCode(*event);
    core_.KeyDown(code, shiftMask(event->modifiers()));
    const QString text = event->text();
    if (!text.isEmpty() && text[0].unicode() != 0)
        core_.KeyPress(text[0].unicode());
    // Only Space (32) and the arrow keys (37 Left to 40 Down) are accepted.
    const bool handled = code == 32 || (code >= 37 && code <= 40);
    if (handled)
        event->accept();
    else
        event->ignore(); // Enter, Escape and the rest stay with the window
}

void Gumb::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats its key-down only; its release comes once, at the end.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    core_.KeyUp(virtualKeyCode(*event), shiftMask(event->modifiers()));
    event->accept();
}

} // namespace controls
