// The drawn styles other than the command (4) and toolbar (6) buttons: bevel and frame
// variants, the gradient buttons 3 and 14, the flat 9, the transparent 11, the round 13.
#include "controls/button_painter.h"

#include <QPainter>

#include <cmath>

namespace controls {

namespace {

// Round to the nearest integer, ties to even.
int roundEven(float value) {
    // std::nearbyint follows the current rounding mode; under the default nearest mode 2.5 gives 2
    // and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

// Draws one line per row i from 1 to H(), shifting base by the rounded value of -step × i: with
// H() = 20 and step 1.25, i = 2 gives -2.5, rounded to -2, and i = 20 gives -25.
void ButtonPainter::drawGradient(float step, Rgb base, bool scaleBlue, bool reversed) {
    const int h = H();
    for (int i = 1; i <= h; ++i) {
        const int shift = roundEven(-step * static_cast<float>(i));
        // reversed puts i = 1 on row H() - 1 and i = H() on row 0, so the largest shift lands at
        // the top.
        const int row = reversed ? h - i : i;
        DrawLine(0, row, W(), row, ShiftColor(base, shift, scaleBlue));
    }
}

void ButtonPainter::drawPlainCaption(bool bold) {
    const int mode = s_.IsOver ? 1 : 0;
    if (!bold) {
        DrawCaption(mode);
        return;
    }
    // Drawn in bold for this one caption; the layout follows the font both ways.
    const bool redraw = s_.RedrawEnabled;
    // The redraw flag is cleared around the font swap and afterwards set back to its earlier
    // value, not simply to true.
    s_.RedrawEnabled = false;
    // The font's own bold flag is saved so that a font which was already bold stays bold.
    const bool ownBold = p_.Font.bold();
    p_.Font.setBold(true);
    LayoutCaption();
    DrawCaption(mode);
    p_.Font.setBold(ownBold);
    // Laying out again leaves the caption layout matching the control's own font rather than the
    // bold one.
    LayoutCaption();
    s_.RedrawEnabled = redraw;
}

// Picks the style by p_.ButtonType; look 0 is up, look 1 is pressed, and look 2 leaves out the
// focus mark in styles 1, 5, 7, 8, 11 and 12.
void ButtonPainter::drawOtherType(int look) {
    const int w = W(), h = H();
    const Rgb d = DarkShadowColor, s = ShadowColor, l = LightColor, hi = HighlightColor,
              f = FaceColor;
    const bool up = look == 0, pressed = look == 1;
    switch (p_.ButtonType) {
    case 1:
        // Caption mode is 1 when up with the pointer over, 0 when up otherwise, 2 when pressed and
        // 3 for any other look.
        DrawCaption(up ? (s_.IsOver ? 1 : 0) : (pressed ? 2 : 3));
        if (pressed)
            DrawBevel(s, hi, s, hi, -1, false);
        else
            DrawBevel(hi, s, hi, s, -1, false);
        DrawRect(0, 0, w, h, d, true);
        if (look != 2)
            DrawFocus();
        break;
    case 2: {
        // Only with focus rectangles on and the host showing this button as default does style 2
        // get its dark outer frame and its focus mark.
        const bool asDefault = p_.ShowFocusRect && host_.displayAsDefault();
        if (up) {
            DrawCaption(s_.IsOver ? 1 : 0);
            if (asDefault) {
                DrawBevel(hi, d, l, s, -1, false);
                DrawFocus();
                DrawRect(0, 0, w, h, d, true);
            } else {
                DrawBevel(hi, d, l, s, 0, false);
            }
        } else if (pressed) {
            DrawCaption(2);
            if (asDefault) {
                DrawRect(0, 0, w, h, d, true);
                DrawRect(1, 1, w - 2, h - 2, s, true);
                DrawFocus();
            } else {
                DrawBevel(d, hi, s, l, 0, false);
            }
        } else {
            DrawCaption(3);
            DrawBevel(hi, d, l, s, 0, false);
        }
        break;
    }
    case 3:
        drawType3(look);
        break;
    case 5:
        if (up) {
            DrawRect(1, 1, w - 1, h - 1, ShiftColor(f, 12), false);
            DrawCaption(s_.IsOver ? 1 : 0);
            DrawRect(1, 1, w - 1, h - 1, hi, true);
            DrawRect(0, 0, w - 1, h - 1, ShiftColor(s, -26), true);
            DrawPixel(1, h - 2, ShiftColor(s, 26));
            DrawPixel(w - 2, 1, ShiftColor(s, 26));
        } else if (pressed) {
            DrawRect(1, 1, w - 2, h - 2, ShiftColor(s, 16), false);
            DrawRect(0, 0, w - 1, h - 1, ShiftColor(s, -26), true);
            DrawLine(w - 1, 1, w - 1, h, hi);
            DrawLine(1, h - 1, w - 1, h - 1, hi);
            // Pressed style 5 writes its caption text straight in TextOverColor instead of going
            // through DrawCaption.
            drawText(CaptionRect, TextOverColor);
        } else {
            DrawCaption(4);
            DrawRect(0, 0, w, h, s, true);
        }
        // The box reaches 2 pixels past the caption on each side and 1 above and below: a caption
        // at left 10 and 40 wide gives left 8 and width 44.
        if (look != 2 && s_.HasFocus && p_.ShowFocusRect)
            DrawRect(CaptionRect.left - 2, CaptionRect.top - 1, CaptionWidth + 4, CaptionHeight + 2,
                     rgb(153, 153, 204), true);
        break;
    case 7:
        DrawCaption(up ? (s_.IsOver ? 1 : 0) : (pressed ? 2 : 3));
        if (pressed)
            DrawBevel(s, hi, 0, 0, 0, true);
        else
            DrawBevel(hi, s, 0, 0, 0, true);
        if (look != 2)
            DrawFocus();
        break;
    case 8:
    case 12: {
        // Style 8 uses the bevel with two colours and the last flag set, 12 the four-colour form;
        // either draws a bevel only when up under the pointer or when pressed.
        const bool thin = p_.ButtonType == 8;
        DrawCaption(up ? (s_.IsOver ? 1 : 0) : (pressed ? 2 : 3));
        if (up && s_.IsOver) {
            if (thin)
                DrawBevel(hi, s, 0, 0, 0, true);
            else
                DrawBevel(hi, d, l, s, 0, false);
        } else if (pressed) {
            if (thin)
                DrawBevel(s, hi, 0, 0, 0, true);
            else
                DrawBevel(d, hi, s, l, 0, false);
        }
        if (look != 2)
            DrawFocus();
        break;
    }
    case 9:
        if (up) {
            if (s_.IsOver)
                DrawRect(1, 1, w, h, HotFillColor, false);
            DrawCaption(s_.IsOver ? 1 : 0);
            if (s_.IsOver)
                DrawRect(0, 0, w, h, HotFrameColor, true);
            DrawFocus();
        } else if (pressed) {
            // The pressed fill under the pointer depends on the scheme: scheme 2 shifts
            // HotFillColor by -32, any other scheme lightens HotFrameColor; the frame that follows
            // is drawn whether or not the pointer is over.
            if (s_.IsOver)
                DrawRect(0, 0, w, h,
                         p_.ColorScheme == 2 ? ShiftColor(HotFillColor, -32)
                                             : LightenColor(HotFrameColor, 128),
                         false);
            DrawCaption(2);
            DrawRect(0, 0, w, h, HotFrameColor, true);
            DrawFocus();
        } else {
            DrawCaption(4);
        }
        break;
    case 10:
        break; // face and picture only
    case 11: {
        // The capture is copied into image_ before the caption so the caption lies on top; without
        // a capture the caption goes on whatever image_ already holds.
        if (!s_.BackgroundDC.isNull()) {
            QPainter painter(&image_);
            painter.drawImage(QPoint(0, 0), s_.BackgroundDC, QRect(0, 0, w, h));
        }
        DrawCaption(up ? (s_.IsOver ? 1 : 0) : (pressed ? 2 : 3));
        if (look != 2)
            DrawFocus();
        break;
    }
    case 13:
        if (up) {
            // The ellipse takes ShadowColor as its first colour only while hovered; any look other
            // than up or pressed draws no ellipse.
            DrawEllipse(0, 0, w, h, s_.IsOver ? s : f, f);
            DrawCaption(s_.IsOver ? 1 : 0);
        } else if (pressed) {
            DrawEllipse(0, 0, w, h, d, ShiftColor(f, -32));
            DrawCaption(2);
        } else {
            DrawCaption(3);
        }
        break;
    case 14:
        drawType14(look);
        break;
    default:
        break; // an unknown style draws nothing of its own
    }
}

void ButtonPainter::drawType3(int look) {
    const int w = W(), h = H();
    const Rgb a = AccentColor;
    auto shiftA = [this](Rgb colour, int n) { return ShiftColor(colour, n, true); };
    // Fixed colours, not AccentColor; it is drawn after the caption so the frame lies over it.
    auto fixedFrame = [&] {
        DrawRect(0, 0, w, h, rgb(0, 60, 115), true);
        DrawPixel(1, 1, rgb(16, 77, 123));
        DrawPixel(1, h - 2, rgb(16, 77, 123));
        DrawPixel(w - 2, 1, rgb(16, 77, 123));
        DrawPixel(w - 2, h - 2, rgb(16, 77, 123));
    };
    auto glow = [&](Rgb c1, Rgb c2, Rgb c3, Rgb c4, Rgb c5) {
        DrawRect(1, 2, w - 2, h - 4, c1, true);
        DrawLine(2, h - 2, w - 2, h - 2, c2);
        DrawLine(2, 1, w - 2, 1, c3);
        DrawLine(1, 2, w - 1, 2, c4);
        DrawLine(2, 3, 2, h - 3, c5);
        DrawLine(w - 3, 3, w - 3, h - 3, c5);
    };
    // A total shift of 25 spread over the height: H() = 20 gives 1.25 per row.
    const float step = 25.0f / static_cast<float>(h);

    if (look == 2) {
        DrawRect(0, 0, w, h, shiftA(a, -24), false);
        DrawCaption(5);
        DrawRect(0, 0, w, h, shiftA(a, -84), true);
        DrawPixel(1, 1, shiftA(a, -72));
        DrawPixel(1, h - 2, shiftA(a, -72));
        DrawPixel(w - 2, 1, shiftA(a, -72));
        DrawPixel(w - 2, h - 2, shiftA(a, -72));
        return;
    }
    if (look == 1) {
        const Rgb p = shiftA(a, -32);
        drawGradient(step, p, true, true);
        DrawCaption(2);
        fixedFrame();
        DrawLine(2, h - 2, w - 2, h - 2, shiftA(p, 16));
        DrawLine(1, h - 3, w - 2, h - 3, shiftA(p, 10));
        DrawLine(w - 2, 2, w - 2, h - 2, shiftA(p, 5));
        DrawLine(w - 3, 3, w - 3, h - 3, a);
        DrawLine(2, 1, w - 2, 1, shiftA(p, -32));
        DrawLine(1, 2, w - 2, 2, shiftA(p, -24));
        DrawLine(1, 2, 1, h - 2, shiftA(p, -32));
        DrawLine(2, 2, 2, h - 2, shiftA(p, -22));
        return;
    }
    drawGradient(step, a, true, false);
    DrawCaption(s_.IsOver ? 1 : 0);
    fixedFrame();
    // Hover wins: the first glow is used whenever the pointer is over, and the second only
    // otherwise, for focus or default with focus rectangles on.
    if (s_.IsOver) {
        glow(rgb(255, 178, 49), rgb(231, 150, 0), rgb(255, 243, 206), rgb(255, 219, 140),
             rgb(255, 203, 107));
    } else if ((s_.HasFocus || host_.displayAsDefault()) && p_.ShowFocusRect) {
        glow(rgb(140, 174, 231), rgb(107, 130, 239), rgb(206, 231, 255), rgb(189, 215, 247),
             rgb(181, 209, 240));
    } else {
        // In the plain state the top two lines get positive shifts and the bottom, right and left
        // edges get negative ones.
        DrawLine(2, h - 2, w - 2, h - 2, shiftA(a, -48));
        DrawLine(1, h - 3, w - 2, h - 3, shiftA(a, -32));
        DrawLine(w - 2, 2, w - 2, h - 2, shiftA(a, -36));
        DrawLine(w - 3, 3, w - 3, h - 3, shiftA(a, -24));
        DrawLine(2, 1, w - 2, 1, shiftA(a, 16));
        DrawLine(1, 2, w - 2, 2, shiftA(a, 10));
        DrawLine(1, 2, 1, h - 2, shiftA(a, -5));
        DrawLine(2, 3, 2, h - 3, shiftA(a, -10));
    }
}

// Style 14 shades HighlightColor by a total of 58 over the height (2.9 per row when H() = 20);
// look 1 uses a flat fill with caption mode 7, and look 2 draws caption mode 6 after the frames.
void ButtonPainter::drawType14(int look) {
    const int w = W(), h = H();
    const float step = 58.0f / static_cast<float>(h);
    auto frames = [&] {
        DrawRect(0, 0, w, h, ShiftColor(ShadowColor, -50), true);
        DrawRect(1, 1, w - 2, h - 2, ShiftColor(FaceColor, -9), true);
        DrawRect(2, 2, w - 4, 2, HighlightColor, false);
        DrawRect(2, 4, 2, h - 6, HighlightColor, false);
    };
    if (look == 1) {
        DrawRect(1, 1, w, h, ShiftColor(FaceColor, -9), false);
        DrawRect(0, 0, w, h, ShiftColor(ShadowColor, -48), true);
        DrawLine(2, h - 2, w - 2, h - 2, HighlightColor);
        DrawLine(w - 2, 2, w - 2, h - 1, HighlightColor);
        DrawCaption(7);
        DrawFocus();
        return;
    }
    if (look == 2) {
        drawGradient(step, HighlightColor, false, false);
        frames();
        DrawCaption(6);
        return;
    }
    // Hovered and up: a flat LightColor fill replaces the gradient.
    if (s_.IsOver)
        DrawRect(0, 0, w, h, LightColor, false);
    else
        drawGradient(step, HighlightColor, false, false);
    drawPlainCaption(host_.displayAsDefault());
    frames();
    DrawFocus();
}

void ButtonPainter::CaptureBackground() {
    // InCapture is true only while host_.captureBackground runs.
    s_.InCapture = true;
    const QImage copy = host_.captureBackground(QSize(W(), H()));
    // A null image from the host keeps the earlier capture; the copy is kept as RGB32, which has
    // no alpha channel, for style 11's drawImage.
    if (!copy.isNull())
        s_.BackgroundDC = copy.convertToFormat(QImage::Format_RGB32);
    s_.InCapture = false;
}

} // namespace controls
