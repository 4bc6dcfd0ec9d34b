#pragma once

#include "controls/button_painter_colors.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QMetaType>
#include <QRect>
#include <QRegion>
#include <QString>

namespace controls {

// A picture for the button: a bitmap is used pixel for pixel; an icon is drawn at its own
// size over the mask colour first, so its transparent parts take the mask colour and
// vanish in the compositing. A vector icon keeps its drawing (SVG) and is drawn afresh at
// the size the screen needs, so it stays sharp at any scale; `image` holds it drawn at its
// nominal size, which counts as its own size.
struct ButtonPicture {
    QImage image;
    bool isBitmap = false;
    QByteArray svg;

    static ButtonPicture bitmap(const QImage& image) { return {image, true, {}}; }
    static ButtonPicture icon(const QImage& image) { return {image, false, {}}; }
    // A null picture when the drawing cannot be read.
    static ButtonPicture vector(const QByteArray& svg, QSize nominalSize = QSize(16, 16));
    bool isNull() const { return image.isNull(); }
    bool isVector() const { return !svg.isEmpty(); }
    // Size in device-independent pixels.
    int width() const;
    int height() const;
    friend bool operator==(const ButtonPicture& a, const ButtonPicture& b) {
        return a.isBitmap == b.isBitmap && a.svg == b.svg && a.image == b.image;
    }
};

// A rectangle with exclusive right and bottom edges, as the painter's layout keeps them.
struct EdgeRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    EdgeRect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
    friend bool operator==(const EdgeRect&, const EdgeRect&) = default;
};

// Mouse buttons and the drawn states as the button reports and keeps them.
enum MouseButtonMask { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftMask { kShiftKey = 1, kCtrlKey = 2, kAltKey = 4 };
enum DrawnState : quint8 { kStateUp = 0, kStatePressed = 2 };

// Mouse pointer kinds of the button's MousePointer property.
enum MousePointerKind {
    kPointerDefault = 0,
    kPointerArrow = 1,
    kPointerCross = 2,
    kPointerIBeam = 3,
    kPointerIcon = 4,
    kPointerSize = 5,
    kPointerSizeNESW = 6,
    kPointerSizeNS = 7,
    kPointerSizeNWSE = 8,
    kPointerSizeWE = 9,
    kPointerUpArrow = 10,
    kPointerHourglass = 11,
    kPointerNoDrop = 12,
    kPointerArrowHourglass = 13,
    kPointerArrowQuestion = 14,
    kPointerSizeAll = 15,
    kPointerCustom = 99,
};

inline constexpr OleColor kDefaultMaskColor = 12632256; // red, green and blue 192

// The stored properties of the drawn button (their stored keys are in
// drawn_button_core.cpp). Defaults are those of a stored button that lacks every key.
struct GumbProperties {
    int ButtonType = 2;
    QString Caption;
    bool Enabled = true;
    QFont Font;
    int ColorScheme = 1;
    bool ShowFocusRect = true;
    OleColor BackColor = systemColor(kColorButtonFace);
    OleColor BackOver = systemColor(kColorButtonFace);
    OleColor ForeColor = systemColor(kColorButtonText);
    OleColor ForeOver = systemColor(kColorButtonText);
    OleColor MaskColor = kDefaultMaskColor;
    int MousePointer = kPointerDefault;
    ButtonPicture MouseIcon;
    bool HandPointer = false;
    bool SoftBevel = false;
    ButtonPicture PictureNormal;
    ButtonPicture PictureOver;
    int PicturePosition = 0;
    bool UseMaskColor = true;
    bool UseGreyscale = false;
    int SpecialEffect = 0;
    bool CheckBoxBehaviour = false;
    bool Value = false;
};

// Run-time state shared by the button's logic and its painter.
struct GumbState {
    int ButtonWidth = 0;
    int ButtonHeight = 0;
    EdgeRect FocusRect;
    QRegion ButtonRegion;
    quint8 LastMouseButton = 0;
    quint8 LastKeyCode = 0;
    bool HasFocus = false;
    bool IsOver = false;
    bool RedrawEnabled = true;
    bool InCapture = false;
    QImage BackgroundDC; // type 11: the container's pixels behind the button
};

} // namespace controls

Q_DECLARE_METATYPE(controls::ButtonPicture)
