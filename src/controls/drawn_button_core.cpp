/*
 * Holds a drawn button's properties (p_) and running state (s_), and turns property changes,
 * life-cycle steps, mouse and keyboard notifications into calls on its painter and its host. Each
 * setter stores the value, reports its key through host_.propertyChanged, recomputes only what
 * that value affects and redraws. Input handlers raise the host's event first, then draw the
 * pressed or released state. A click toggles Value in check-box mode, pushes the released image
 * and raises Click. Hover begins in MouseMove, which starts the host's timer, and ends in
 * OverTimerTick.
 */
#include "controls/drawn_button_core.h"

namespace controls {

namespace {

// Virtual key codes the button reacts to.
constexpr int kKeySpace = 32;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;

// Accepts a stored ButtonPicture, or a plain QImage wrapped as an icon; any other or absent value
// yields a null picture.
ButtonPicture readPicture(const PropertyBag& bag, const QString& key) {
    const QVariant v = bag.value(key);
    if (v.userType() == qMetaTypeId<ButtonPicture>())
        return v.value<ButtonPicture>();
    if (v.typeId() == QMetaType::QImage)
        return ButtonPicture::icon(v.value<QImage>());
    return {};
}

void writePicture(PropertyBag& bag, const QString& key, const ButtonPicture& picture) {
    // A null picture is not written, so reading the bag back finds the key absent and again yields
    // a null picture.
    if (!picture.isNull())
        bag.setValue(key, QVariant::fromValue(picture));
}

} // namespace

// Redraw starts enabled; Hide, Terminate and DisableRefresh clear the flag, and Show and Refresh
// set it again.
GumbCore::GumbCore(GumbHost& host) : host_(host), painter_(p_, s_, host) {
    s_.RedrawEnabled = true;
}

// ---------------------------------------------------------------------------------------
// Properties

void GumbCore::setButtonType(int value) {
    p_.ButtonType = value;
    host_.propertyChanged("BTYPE");
    // When host_.userMode() is false, choosing type 5 also makes the font bold. Type 11 captures
    // the background, but only while redraw is enabled. Resize then rebuilds the focus rectangle,
    // region and image for the new type.
    if (!host_.userMode() && value == 5)
        p_.Font.setBold(true);
    else if (value == 11 && s_.RedrawEnabled)
        painter_.CaptureBackground();
    Resize();
}

void GumbCore::setCaption(const QString& value) {
    p_.Caption = value;
    host_.propertyChanged("TX");
    // The access key is taken from the new caption before the caption is laid out and drawn.
    applyAccessKey();
    painter_.LayoutCaption();
    painter_.DrawButton(kStateUp, true);
}

void GumbCore::setEnabled(bool value) {
    p_.Enabled = value;
    host_.propertyChanged("ENAB");
    painter_.DrawButton(kStateUp, true);
    host_.applyEnabled(value);
}

void GumbCore::setFont(const QFont& value) {
    p_.Font = value;
    host_.propertyChanged("FONT");
    painter_.LayoutCaption();
    painter_.DrawButton(kStateUp, true);
}

void GumbCore::setColorScheme(int value) {
    p_.ColorScheme = value;
    host_.propertyChanged("COLTYPE");
    painter_.ComputeColors();
    painter_.DrawButton(kStateUp, true);
}

void GumbCore::setShowFocusRect(bool value) {
    p_.ShowFocusRect = value;
    host_.propertyChanged("FOCUSR");
    redrawLast();
}

void GumbCore::setBackColor(OleColor value) {
    p_.BackColor = value;
    // When host_.userMode() is false the hover colour follows the base colour, so the button
    // hovers in the same colour until BackOver is set; otherwise only BackColor changes.
    if (!host_.userMode())
        p_.BackOver = value;
    host_.propertyChanged("BCOL");
    painter_.ComputeColors();
    redrawLast();
}

void GumbCore::setBackOver(OleColor value) {
    p_.BackOver = value;
    host_.propertyChanged("BCOLO");
    painter_.ComputeColors();
    redrawLast();
}

void GumbCore::setForeColor(OleColor value) {
    p_.ForeColor = value;
    // As with BackColor: when host_.userMode() is false, ForeOver is kept equal to ForeColor.
    if (!host_.userMode())
        p_.ForeOver = value;
    host_.propertyChanged("FCOL");
    painter_.ComputeColors();
    redrawLast();
}

void GumbCore::setForeOver(OleColor value) {
    p_.ForeOver = value;
    host_.propertyChanged("FCOLO");
    painter_.ComputeColors();
    redrawLast();
}

void GumbCore::setMaskColor(OleColor value) {
    p_.MaskColor = value;
    host_.propertyChanged("MCOL");
    painter_.ComputeColors();
    redrawLast();
}

void GumbCore::setMousePointer(int value) {
    p_.MousePointer = value;
    host_.propertyChanged("MPTR");
    host_.applyPointer(p_.MousePointer, p_.MouseIcon);
}

void GumbCore::setMouseIcon(const ButtonPicture& value) {
    // A picture that cannot be a pointer is ignored; the old pointer picture stays.
    if (!value.isNull() && !host_.canBePointer(value))
        return;
    p_.MouseIcon = value;
    host_.propertyChanged("MICON");
    host_.applyPointer(p_.MousePointer, p_.MouseIcon);
}

void GumbCore::setHandPointer(bool value) {
    p_.HandPointer = value;
    if (value) {
        // True switches to a custom pointer showing the host's hand picture. False sets the arrow
        // and drops any pointer picture, whatever MousePointer and MouseIcon held before.
        p_.MouseIcon = host_.handPointerPicture();
        p_.MousePointer = kPointerCustom;
    } else {
        p_.MouseIcon = {};
        p_.MousePointer = kPointerArrow;
    }
    host_.propertyChanged("HAND");
    host_.applyPointer(p_.MousePointer, p_.MouseIcon);
}

void GumbCore::setSoftBevel(bool value) {
    p_.SoftBevel = value;
    host_.propertyChanged("SOFT");
    painter_.ComputeColors();
    redrawLast();
}

void GumbCore::setPictureNormal(const ButtonPicture& value) {
    p_.PictureNormal = value;
    host_.propertyChanged("PICN");
    painter_.MeasurePicture();
    painter_.LayoutCaption();
    redrawLast();
}

void GumbCore::setPictureOver(const ButtonPicture& value) {
    p_.PictureOver = value;
    host_.propertyChanged("PICO"); // reported so, although stored under "PICH"
    // The hover picture is drawn only while the pointer is over the button, so at any other time
    // nothing needs redrawing.
    if (s_.IsOver)
        redrawLast();
}

void GumbCore::setPicturePosition(int value) {
    p_.PicturePosition = value;
    host_.propertyChanged("PICPOS");
    painter_.LayoutCaption();
    redrawLast();
}

void GumbCore::setUseMaskColor(bool value) {
    p_.UseMaskColor = value;
    host_.propertyChanged("UMCOL");
    // Mask colour and greyscale apply only to the normal picture, so a button without one is not
    // redrawn.
    if (!p_.PictureNormal.isNull())
        redrawLast();
}

void GumbCore::setUseGreyscale(bool value) {
    p_.UseGreyscale = value;
    host_.propertyChanged("NGREY");
    if (!p_.PictureNormal.isNull())
        redrawLast();
}

void GumbCore::setSpecialEffect(int value) {
    p_.SpecialEffect = value;
    host_.propertyChanged("FX");
    redrawLast();
}

void GumbCore::setCheckBoxBehaviour(bool value) {
    p_.CheckBoxBehaviour = value;
    host_.propertyChanged("CHECK");
    redrawLast();
}

void GumbCore::setValue(bool value) {
    p_.Value = value;
    host_.propertyChanged("VALUE");
    if (p_.CheckBoxBehaviour)
        painter_.DrawButton(kStateUp, true);
}

void GumbCore::fontChanged() {
    painter_.LayoutCaption();
    painter_.DrawButton(kStateUp, true);
}

void GumbCore::setFontBold(bool value) {
    p_.Font.setBold(value);
    fontChanged();
}

void GumbCore::setFontItalic(bool value) {
    p_.Font.setItalic(value);
    fontChanged();
}

void GumbCore::setFontUnderline(bool value) {
    p_.Font.setUnderline(value);
    fontChanged();
}

void GumbCore::setFontName(const QString& value) {
    p_.Font.setFamily(value);
    fontChanged();
}

void GumbCore::setFontSize(int points) {
    // Zero or negative sizes are ignored, and the font keeps its size.
    if (points <= 0)
        return;
    p_.Font.setPointSize(points);
    fontChanged();
}

int GumbCore::FontSize() const {
    // A point size that is not whole is rounded: 8.5 points reads back as 9.
    return qRound(p_.Font.pointSizeF());
}

void GumbCore::Refresh() {
    // Type 11 captures the background again before colours and layout are recomputed; redraw is
    // then re-enabled and the last state drawn.
    if (p_.ButtonType == 11)
        painter_.CaptureBackground();
    painter_.ComputeColors();
    painter_.LayoutCaption();
    s_.RedrawEnabled = true;
    redrawLast();
}

void GumbCore::DisableRefresh() {
    s_.RedrawEnabled = false;
}

// ---------------------------------------------------------------------------------------
// Life cycle

void GumbCore::InitProperties(const QString& displayName, const QFont& containerFont) {
    p_.Enabled = p_.ShowFocusRect = p_.UseMaskColor = true;
    p_.Caption = displayName;
    p_.Font = containerFont;
    p_.ButtonType = 3;
    p_.ColorScheme = 1;
    // Colours are computed first so that FaceColor and TextColor hold the scheme's values before
    // they are copied into both the normal and hover colours.
    painter_.ComputeColors();
    p_.BackColor = p_.BackOver = painter_.FaceColor;
    p_.MaskColor = kDefaultMaskColor;
    p_.ForeColor = p_.ForeOver = painter_.TextColor;
    painter_.LayoutCaption();
}

void GumbCore::ReadProperties(const PropertyBag& bag) {
    // Each read names the value used when its key is absent; a bag without BTYPE gives type 2,
    // while InitProperties sets type 3.
    p_.ButtonType = bag.readLong(QStringLiteral("BTYPE"), 2);
    p_.Caption = bag.readString(QStringLiteral("TX"), QString());
    p_.Enabled = bag.readBool(QStringLiteral("ENAB"), true);
    const QVariant font = bag.value(QStringLiteral("FONT"));
    // A FONT entry that is not a QFont leaves the current font in place.
    if (font.typeId() == QMetaType::QFont)
        p_.Font = font.value<QFont>();
    p_.ColorScheme = bag.readLong(QStringLiteral("COLTYPE"), 1);
    p_.ShowFocusRect = bag.readBool(QStringLiteral("FOCUSR"), true);
    p_.BackColor = bag.readColor(QStringLiteral("BCOL"), systemColor(kColorButtonFace));
    // BackOver and ForeOver default to the base colours just read, so BCOL and FCOL must be read
    // before them.
    p_.BackOver = bag.readColor(QStringLiteral("BCOLO"), p_.BackColor);
    p_.ForeColor = bag.readColor(QStringLiteral("FCOL"), systemColor(kColorButtonText));
    p_.ForeOver = bag.readColor(QStringLiteral("FCOLO"), p_.ForeColor);
    p_.MaskColor = bag.readColor(QStringLiteral("MCOL"), kDefaultMaskColor);
    p_.MousePointer = static_cast<qint16>(bag.readLong(QStringLiteral("MPTR"), 0));
    host_.applyPointer(p_.MousePointer, p_.MouseIcon);
    const ButtonPicture icon = readPicture(bag, QStringLiteral("MICON"));
    // A stored icon the host cannot use as a pointer is dropped and the current icon kept; the
    // pointer is applied again only when the icon is taken.
    if (icon.isNull() || host_.canBePointer(icon)) {
        p_.MouseIcon = icon;
        host_.applyPointer(p_.MousePointer, p_.MouseIcon);
    }
    p_.PictureNormal = readPicture(bag, QStringLiteral("PICN"));
    p_.PictureOver = readPicture(bag, QStringLiteral("PICH"));
    p_.UseMaskColor = bag.readBool(QStringLiteral("UMCOL"), true);
    p_.SoftBevel = bag.readBool(QStringLiteral("SOFT"), false);
    p_.PicturePosition = bag.readLong(QStringLiteral("PICPOS"), 0);
    p_.UseGreyscale = bag.readBool(QStringLiteral("NGREY"), false);
    p_.SpecialEffect = bag.readLong(QStringLiteral("FX"), 0);
    // Through its setter, so the hand decides the pointer last.
    setHandPointer(bag.readBool(QStringLiteral("HAND"), false));
    p_.CheckBoxBehaviour = bag.readBool(QStringLiteral("CHECK"), false);
    p_.Value = bag.readBool(QStringLiteral("VALUE"), false);

    // Derived state is rebuilt only after every key has been read: enabled state, colours, picture
    // size, caption layout and access key. No image is drawn here.
    host_.applyEnabled(p_.Enabled);
    painter_.ComputeColors();
    painter_.MeasurePicture();
    painter_.LayoutCaption();
    applyAccessKey();
}

void GumbCore::WriteProperties(PropertyBag& bag) const {
    bag.writeLong(QStringLiteral("BTYPE"), p_.ButtonType);
    bag.setValue(QStringLiteral("TX"), p_.Caption);
    bag.writeBool(QStringLiteral("ENAB"), p_.Enabled);
    bag.setValue(QStringLiteral("FONT"), p_.Font);
    bag.writeLong(QStringLiteral("COLTYPE"), p_.ColorScheme);
    bag.writeBool(QStringLiteral("FOCUSR"), p_.ShowFocusRect);
    bag.writeColor(QStringLiteral("BCOL"), p_.BackColor);
    bag.writeColor(QStringLiteral("BCOLO"), p_.BackOver);
    bag.writeColor(QStringLiteral("FCOL"), p_.ForeColor);
    bag.writeColor(QStringLiteral("FCOLO"), p_.ForeOver);
    bag.writeColor(QStringLiteral("MCOL"), p_.MaskColor);
    // MPTR is written as a 16-bit integer, matching the qint16 cast when it is read.
    bag.writeInteger(QStringLiteral("MPTR"), static_cast<qint16>(p_.MousePointer));
    writePicture(bag, QStringLiteral("MICON"), p_.MouseIcon);
    writePicture(bag, QStringLiteral("PICN"), p_.PictureNormal);
    // The hover picture is stored under PICH, the key ReadProperties reads it from.
    writePicture(bag, QStringLiteral("PICH"), p_.PictureOver);
    bag.writeBool(QStringLiteral("UMCOL"), p_.UseMaskColor);
    bag.writeBool(QStringLiteral("SOFT"), p_.SoftBevel);
    bag.writeLong(QStringLiteral("PICPOS"), p_.PicturePosition);
    bag.writeBool(QStringLiteral("NGREY"), p_.UseGreyscale);
    bag.writeLong(QStringLiteral("FX"), p_.SpecialEffect);
    bag.writeBool(QStringLiteral("HAND"), p_.HandPointer);
    bag.writeBool(QStringLiteral("CHECK"), p_.CheckBoxBehaviour);
    bag.writeBool(QStringLiteral("VALUE"), p_.Value);
}

void GumbCore::Resize() {
    // Nothing is recomputed while InCapture is set; negative client sizes are clamped to zero
    // below.
    if (s_.InCapture)
        return;
    const QSize size = host_.clientSize();
    s_.ButtonWidth = std::max(size.width(), 0);
    s_.ButtonHeight = std::max(size.height(), 0);
    const EdgeRect client{0, 0, s_.ButtonWidth, s_.ButtonHeight};
    // The focus rectangle's inset depends on the type: 3 pixels for types 7 to 13, 5 and then
    // moved by (1, 1) for type 14, and 4 for every other type. For a 100 by 30 client, a type 3
    // button gets {4, 4, 96, 26}.
    if (p_.ButtonType >= 7 && p_.ButtonType <= 13)
        s_.FocusRect = {client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
    else if (p_.ButtonType == 14)
        s_.FocusRect = EdgeRect{5, 5, client.right - 5, client.bottom - 5}.moved(1, 1);
    else
        s_.FocusRect = {client.left + 4, client.top + 4, client.right - 4, client.bottom - 4};
    painter_.MeasurePicture(); // the screen's scale may have changed with the size
    painter_.LayoutCaption();
    // The region is built after layout and handed to the host, which uses it as the window's mask.
    s_.ButtonRegion = painter_.MakeRegion();
    host_.applyRegion(s_.ButtonRegion);
    // A zero-height button is laid out but not drawn.
    if (s_.ButtonHeight != 0)
        painter_.DrawButton(kStateUp, true);
}

void GumbCore::Show() {
    // Type 11 captures what lies behind the button before the first draw; showing also re-enables
    // redraw and recomputes the colours.
    if (p_.ButtonType == 11)
        painter_.CaptureBackground();
    s_.RedrawEnabled = true;
    painter_.ComputeColors();
    painter_.DrawButton(kStateUp, true);
}

void GumbCore::Hide() {
    s_.RedrawEnabled = false;
}

void GumbCore::Terminate() {
    s_.RedrawEnabled = false;
    s_.BackgroundDC = QImage();
}

void GumbCore::GotFocus() {
    s_.HasFocus = true;
    redrawLast();
}

void GumbCore::LostFocus() {
    s_.HasFocus = false;
    redrawLast();
}

// ---------------------------------------------------------------------------------------
// Mouse

void GumbCore::MouseDown(int button, int shift, float x, float y) {
    // The event goes out before anything else, and its arguments are locals passed by reference,
    // so a button value changed by a handler decides what is stored and drawn. The right button
    // never draws the pressed state.
    host_.raiseMouseDown(button, shift, x, y);
    s_.LastMouseButton = static_cast<quint8>(button);
    if (button != kRightButton)
        painter_.DrawButton(kStatePressed, false);
}

void GumbCore::MouseUp(int button, int shift, float x, float y) {
    host_.raiseMouseUp(button, shift, x, y);
    if (button != kRightButton)
        painter_.DrawButton(kStateUp, false);
}

void GumbCore::ClickNotification() {
    // Only a press made with the left button, and only on an enabled button, runs the command;
    // AccessKeyPress sets LastMouseButton to the left button so that it passes.
    if (s_.LastMouseButton != kLeftButton || !p_.Enabled)
        return;
    // Value flips before the draw, so the image already shows the new state when Click is raised.
    if (p_.CheckBoxBehaviour)
        p_.Value = !p_.Value;
    painter_.DrawButton(kStateUp, true);
    host_.pushImage(); // shown released while the command runs
    host_.raiseClick();
}

void GumbCore::DblClick() {
    // Only a left-button double click is redrawn as pressed, and only then does the host capture
    // the mouse.
    if (s_.LastMouseButton != kLeftButton)
        return;
    // The second press of a double click looks and reports like a press.
    MouseDown(kLeftButton, 0, 0.0f, 0.0f);
    host_.captureMouse();
}

void GumbCore::AccessKeyPress() {
    s_.LastMouseButton = kLeftButton;
    ClickNotification();
}

void GumbCore::MouseMove(int button, int shift, float x, float y) {
    host_.raiseMouseMove(button, shift, x, y);
    // After the event is raised, a move with any button other than none or left changes nothing.
    if (button != 0 && button != kLeftButton)
        return;
    // If the pointer is outside, the button draws released. A plain move arriving over it starts
    // the over timer, marks it over, redraws and raises MouseOver once. A left drag over it draws
    // it pressed.
    if (!host_.isMouseOver()) {
        painter_.DrawButton(kStateUp, false);
    } else if (button == 0 && !s_.IsOver) {
        host_.startOverTimer();
        s_.IsOver = true;
        painter_.DrawButton(kStateUp, true);
        host_.raiseMouseOver();
    } else if (button == kLeftButton) {
        // Dragging back over the button: pressed, in the hover colours; the next plain
        // move counts as a new arrival.
        s_.IsOver = true;
        painter_.DrawButton(kStatePressed, false);
        s_.IsOver = false;
    }
}

void GumbCore::OverTimerTick() {
    // Polled by the over timer that MouseMove starts; nothing happens while the pointer stays over
    // the button. Once the pointer leaves, the timer stops, the hover look is cleared and MouseOut
    // is raised, so the next arrival can raise MouseOver again.
    if (host_.isMouseOver())
        return;
    host_.stopOverTimer();
    s_.IsOver = false;
    painter_.DrawButton(kStateUp, true);
    host_.raiseMouseOut();
}

// ---------------------------------------------------------------------------------------
// Keyboard

void GumbCore::KeyDown(int keyCode, int shift) {
    host_.raiseKeyDown(keyCode, shift);
    // The key code as a handler left it is stored; KeyUp clicks only when this stored code and the
    // released key are both space.
    s_.LastKeyCode = static_cast<quint8>(keyCode);
    switch (keyCode) {
    case kKeySpace:
        painter_.DrawButton(kStatePressed, false);
        break;
    case kKeyLeft:
    case kKeyUp:
        // Left and Up move focus backward, and Right and Down move it forward, through the host's
        // focus chain.
        host_.moveFocus(false);
        break;
    case kKeyRight:
    case kKeyDown:
        host_.moveFocus(true);
        break;
    default:
        break;
    }
}

void GumbCore::KeyPress(int keyAscii) {
    host_.raiseKeyPress(keyAscii);
}

void GumbCore::KeyUp(int keyCode, int shift) {
    host_.raiseKeyUp(keyCode, shift);
    // Space pressed and then released is the keyboard click: Value toggles in check-box mode, the
    // released image is pushed and Click is raised.
    if (s_.LastKeyCode != kKeySpace || keyCode != kKeySpace)
        return;
    if (p_.CheckBoxBehaviour)
        p_.Value = !p_.Value;
    painter_.DrawButton(kStateUp, false);
    host_.pushImage();
    host_.raiseClick();
}

void GumbCore::AmbientChange() {
    if (p_.ColorScheme == 2)
        return; // scheme 2 takes its colours from the button alone
    painter_.ComputeColors();
    redrawLast();
}

} // namespace controls
