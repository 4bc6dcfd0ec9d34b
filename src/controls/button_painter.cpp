/*
 * Paints a drawn button pixel by pixel into its own RGB32 image, from its properties (p_), its
 * state (s_) and its host. ComputeColors derives the colour scheme, and LayoutCaption measures and
 * centres the wrapped caption and then places the picture; both store results in members that
 * DrawButton reads, so they must have run for the current properties or a painting uses stale
 * values. DrawButton clears the image, fills the face and hands off to a drawer chosen by
 * ButtonType, then draws the picture. Rectangle, pixel and line drawing clip to the image, so
 * drawers may pass coordinates outside it. MakeRegion gives the window shape for each button type.
 */
#include "controls/button_painter.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>

namespace controls {

namespace {

// TextShowMnemonic shows "&&" as one ampersand and underlines the letter after a single "&", the
// same letter SetAccessKey returns.
constexpr int kTextFlags =
    Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

// QImage stores resolution per metre: 96 dpi / 0.0254 = 3779.5, which rounds to 3780.
int dotsPerMeter(double dpi) {
    return qRound(dpi / 0.0254);
}

} // namespace

// Holds references only, so the properties, state and host must outlive the painter.
ButtonPainter::ButtonPainter(GumbProperties& properties, GumbState& state, GumbHost& host)
    : p_(properties), s_(state), host_(host) {}

// With SoftBevel set, a shift of -64 becomes -32 before it is applied.
Rgb ButtonPainter::ShiftColor(Rgb colour, int amount, bool scaleBlue) const {
    return controls::ShiftColor(colour, amount, scaleBlue, p_.SoftBevel);
}

// ---------------------------------------------------------------------------------------
// Colours

void ButtonPainter::ComputeColors() {
    // Schemes 2 and 4 derive the 3-D shades from the face by fixed shifts: without SoftBevel, a
    // face of (128,128,128) gets shadow (64,64,64), light (159,159,159) and highlight
    // (175,175,175). Scheme 3 is a fixed grey table, and any other value reads the system colours.
    switch (p_.ColorScheme) {
    case 2: // the button's own colours
        FaceColor = TranslateColor(p_.BackColor);
        TextColor = TranslateColor(p_.ForeColor);
        TextOverColor = TranslateColor(p_.ForeOver);
        ShadowColor = ShiftColor(FaceColor, -64);
        LightColor = ShiftColor(FaceColor, 31);
        HighlightColor = ShiftColor(FaceColor, 47);
        // A shift of -192 clamps a channel at 0 unless it is above 192, so a face of 192 or below
        // per channel gets a black outer shadow.
        DarkShadowColor = ShiftColor(FaceColor, -192);
        HotFrameColor = ShiftColor(FaceColor, -128);
        // In the button's own scheme the hot fill is the face itself.
        HotFillColor = FaceColor;
        break;
    case 3: // fixed grey
        FaceColor = rgb(192, 192, 192);
        TextColor = TextOverColor = rgb(0, 0, 0);
        ShadowColor = rgb(128, 128, 128);
        LightColor = rgb(223, 223, 223);
        HighlightColor = rgb(255, 255, 255);
        DarkShadowColor = rgb(0, 0, 0);
        HotFrameColor = rgb(0, 0, 128);
        HotFillColor = rgb(173, 173, 209);
        break;
    case 4: // the container's colours
        FaceColor = host_.containerBackColor();
        TextColor = TextOverColor = host_.containerForeColor();
        ShadowColor = ShiftColor(FaceColor, -64);
        LightColor = ShiftColor(FaceColor, 31);
        HighlightColor = ShiftColor(FaceColor, 47);
        DarkShadowColor = ShiftColor(FaceColor, -192);
        HotFrameColor = TranslateColor(systemColor(kColorHighlight));
        // LightenColor mixes 176/255 white in: a highlight of (0,120,215) becomes (176, 176 +
        // 79*120/255 = 213, 176 + 79*215/255 = 242).
        HotFillColor = LightenColor(HotFrameColor, 176);
        break;
    default: // the system's colours
        FaceColor = TranslateColor(systemColor(kColorButtonFace));
        TextColor = TextOverColor = TranslateColor(systemColor(kColorButtonText));
        ShadowColor = TranslateColor(systemColor(kColorButtonShadow));
        LightColor = TranslateColor(systemColor(kColor3DLight));
        HighlightColor = TranslateColor(systemColor(kColorButtonHighlight));
        DarkShadowColor = TranslateColor(systemColor(kColor3DDarkShadow));
        HotFrameColor = TranslateColor(systemColor(kColorHighlight));
        HotFillColor = LightenColor(HotFrameColor, 176);
        break;
    }
    // The colour BlitPicture treats as transparent in pictures when UseMaskColor is set.
    MaskRGB = TranslateColor(p_.MaskColor);
    // Computed after the switch because it depends on the final face; for ButtonType 3 blue grows
    // by blue*48/192, a quarter of itself, instead of by 48.
    AccentColor = ShiftColor(FaceColor, 48, p_.ButtonType == 3);
}

// ---------------------------------------------------------------------------------------
// Painting

bool ButtonPainter::DrawButton(int state, bool force) {
    // A checkbox-style button that is on always shows as pressed, whatever state the caller asked
    // for.
    if (p_.CheckBoxBehaviour && p_.Value)
        state = kStatePressed;
    // The skip test comes first, so repeated requests for an unchanged button cost only this
    // comparison.
    if (!force && p_.Caption == LastCaption && state == LastState)
        return false;
    // A zero height or suspended redraw paints nothing and leaves LastState and LastCaption as
    // they were, so the next request for the new state is not skipped.
    if (H() == 0 || !s_.RedrawEnabled)
        return false;
    // Recorded before drawing because the caption drawing reads LastState (DrawCaptionEffect
    // checks it for type 9).
    LastState = static_cast<quint8>(state);
    LastCaption = p_.Caption;

    // The image is reallocated only when the size changes; otherwise it is reused and overwritten.
    if (image_.width() != W() || image_.height() != H())
        image_ = QImage(W(), H(), QImage::Format_RGB32);
    // Set on every painting so that text drawn through QPainter is sized for the host's current
    // dots per inch.
    const int dpm = dotsPerMeter(host_.dotsPerInch());
    image_.setDotsPerMeterX(dpm);
    image_.setDotsPerMeterY(dpm);
    image_.fill(Qt::black);

    // While hovered, every colour of this painting derives from the hover face.
    const bool swapped = s_.IsOver && p_.ColorScheme == 2;
    // BackColor is a shared property: it is saved so the hover face can stand in for this painting
    // only, and leaving it swapped would make the next ComputeColors use the hover face.
    const OleColor ownBackColor = p_.BackColor;
    if (swapped) {
        p_.BackColor = p_.BackOver;
        ComputeColors();
    }

    // The face covers the whole image; every look draws over it.
    DrawRect(0, 0, W(), H(), FaceColor, false);
    // Look 2 is disabled, 0 up and 1 pressed; any other state gives -1, which leaves only the
    // plain face with no caption or picture. For example, enabled with state 2 gives look 1.
    const int look = !p_.Enabled ? 2 : (state == kStateUp ? 0 : (state == kStatePressed ? 1 : -1));
    if (look >= 0) {
        if (p_.ButtonType == 4)
            drawType4(look);
        else if (p_.ButtonType == 6)
            drawType6(look);
        else
            drawOtherType(look);
        // The picture goes on after the type's drawing, so it lies over the bevel and caption.
        DrawPicture(look);
    }

    // Restores the button's own back colour and derives the scheme again, so the stored colours
    // match the properties once more.
    if (swapped) {
        p_.BackColor = ownBackColor;
        ComputeColors();
    }
    ++paintCount;
    // The host is told only once the image is complete.
    host_.imageChanged();
    return true;
}

// Type 4 is drawn entirely here. Pressed gets a dark sunken fill with rings that darken outward;
// up and disabled get a light raised fill with a highlight and shadow bevel. The caption goes in
// before the frames, so the frames lie over any text that reaches the edges.
void ButtonPainter::drawType4(int look) {
    const int w = W(), h = H();
    if (look == 1) {
        const Rgb s = ShadowColor;
        const Rgb fill = ShiftColor(s, -16);
        DrawRect(1, 1, w - 2, h - 2, fill, false);
        // DrawCaptionEffect bases types 3, 4 and 14 on AccentColor, so the accent is briefly the
        // pressed fill for the embossing; it is then set back to face + 48, the value
        // ComputeColors gives type 4.
        AccentColor = fill;
        DrawCaption(2);
        AccentColor = ShiftColor(FaceColor, 48);
        // Three nested frames: the dark shadow outside, then shadow - 64, then shadow - 32.
        DrawRect(0, 0, w, h, DarkShadowColor, true);
        DrawRect(1, 1, w - 2, h - 2, ShiftColor(s, -64), true);
        DrawRect(2, 2, w - 4, h - 4, ShiftColor(s, -32), true);
        DrawPixel(2, 2, ShiftColor(s, -64));
        DrawPixel(3, 3, ShiftColor(s, -32));
        // Corner pixels of the second ring take the outer colour; together with the corner pixels
        // MakeRegion cuts for type 4, this rounds the corners.
        DrawPixel(1, 1, DarkShadowColor);
        DrawPixel(1, h - 2, DarkShadowColor);
        DrawPixel(w - 2, 1, DarkShadowColor);
        DrawPixel(w - 2, h - 2, DarkShadowColor);
        DrawLine(w - 3, 1, w - 3, h - 3, s);
        DrawLine(1, h - 3, w - 2, h - 3, s);
        DrawPixel(w - 4, h - 4, s);
        DrawLine(w - 2, 3, w - 2, h - 2, ShiftColor(s, -16));
        DrawLine(3, h - 2, w - 2, h - 2, ShiftColor(s, -16));
        DrawLine(w - 2, h - 3, w - 4, h - 1, ShiftColor(s, -32));
        DrawPixel(2, h - 2, ShiftColor(s, -32));
        DrawPixel(w - 2, 2, ShiftColor(s, -32));
        return;
    }
    // Up and disabled share the raised look; only the caption differs.
    DrawRect(1, 1, w - 2, h - 2, LightColor, false);
    // A disabled caption uses mode 3 (a highlight copy one pixel down-right with shadow text on
    // top); an up button uses mode 1 while hovered for the hover text colour.
    DrawCaption(look == 2 ? 3 : (s_.IsOver ? 1 : 0));
    DrawRect(0, 0, w, h, DarkShadowColor, true);
    DrawPixel(1, 1, DarkShadowColor);
    DrawPixel(1, h - 2, DarkShadowColor);
    DrawPixel(w - 2, 1, DarkShadowColor);
    DrawPixel(w - 2, h - 2, DarkShadowColor);
    // Because the end point is excluded, this draws only (1,2) and (2,1), a two-pixel diagonal at
    // the top-left inner corner.
    DrawLine(1, 2, 2, 0, FaceColor);
    DrawLine(3, 2, w - 3, 2, HighlightColor);
    DrawLine(2, 2, 2, h - 3, HighlightColor);
    DrawPixel(3, 3, HighlightColor);
    DrawLine(w - 3, 1, w - 3, h - 3, FaceColor);
    DrawLine(1, h - 3, w - 3, h - 3, FaceColor);
    DrawPixel(w - 4, h - 4, FaceColor);
    DrawLine(w - 2, 2, w - 2, h - 2, ShadowColor);
    DrawLine(2, h - 2, w - 2, h - 2, ShadowColor);
    DrawPixel(w - 3, h - 3, ShadowColor);
}

// Swapping light and shadow between up and pressed turns the two-ring bevel from raised to sunken.
// The disabled look keeps the raised bevel, draws the caption flat in the shadow colour and shows
// no focus frame.
void ButtonPainter::drawType6(int look) {
    const Rgb l8 = ShiftColor(LightColor, 8);
    switch (look) {
    case 0:
        DrawCaption(s_.IsOver ? 1 : 0);
        DrawBevel(l8, ShadowColor, l8, ShadowColor, 0, false);
        DrawFocus();
        break;
    case 1:
        DrawCaption(2);
        DrawBevel(ShadowColor, l8, ShadowColor, l8, 0, false);
        DrawFocus();
        break;
    default:
        DrawCaption(4);
        DrawBevel(l8, ShadowColor, l8, ShadowColor, 0, false);
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Primitives

void ButtonPainter::DrawRect(int x, int y, int width, int height, Rgb colour, bool frameOnly) {
    // Zero or negative sizes draw nothing, so the inner frames of a tiny button (w - 4 < 1) are
    // dropped.
    if (width <= 0 || height <= 0)
        return;
    // Four lines whose excluded end points meet exactly: a 4x3 frame at 0,0 touches columns 0 to 3
    // and rows 0 to 2, with each corner drawn by two lines.
    if (frameOnly) {
        DrawLine(x, y, x + width, y, colour);
        DrawLine(x, y + height - 1, x + width, y + height - 1, colour);
        DrawLine(x, y, x, y + height, colour);
        DrawLine(x + width - 1, y, x + width - 1, y + height, colour);
        return;
    }
    // Clipped to the image first, so the loop can write scan lines with no further checks.
    const QRect area = QRect(x, y, width, height).intersected(image_.rect());
    const QRgb value = toQRgb(colour);
    for (int row = area.top(); row <= area.bottom(); ++row) {
        // Direct 32-bit writes rely on the RGB32 format DrawButton creates the image in.
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(row));
        for (int col = area.left(); col <= area.right(); ++col)
            line[col] = value;
    }
}

void ButtonPainter::DrawPixel(int x, int y, Rgb colour) {
    // Out-of-range coordinates are dropped, which is what makes DrawLine clip.
    if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height())
        reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = toQRgb(colour);
}

void ButtonPainter::DrawLine(int x1, int y1, int x2, int y2, Rgb colour) {
    // Bresenham from the first point up to, not including, the second.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    // dy is kept negative so err weighs both axes: from (0,0) to (3,1) it plots (0,0), (1,0) and
    // (2,1), then stops at (3,1).
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    // A line whose ends coincide draws nothing.
    while (x != x2 || y != y2) {
        DrawPixel(x, y, colour);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// Consecutive calls chain into a polyline; each shared corner is drawn once, by the segment that
// starts there.
void ButtonPainter::lineTo(int x, int y, Rgb colour) {
    DrawLine(penX_, penY_, x, y, colour);
    penX_ = x;
    penY_ = y;
}

// Goes up the left side, along the top, down the right side and back along the bottom. A negative
// offset moves the right and bottom edges in (x = W - 1 + offset), while |offset| insets the top
// and left. With offset 0 on a 10x6 button, the outer ring covers x 0..9 and y 0..5, and the inner
// ring x 1..8 and y 1..4.
void ButtonPainter::DrawBevel(Rgb topLeft, Rgb bottomRight, Rgb innerTopLeft, Rgb innerBottomRight,
                              int offset, bool outerOnly) {
    const int o = std::abs(offset);
    const int x = W() - 1 + offset;
    const int y = H() - 1 + offset;
    penX_ = o;
    penY_ = y;
    lineTo(o, o, topLeft);
    lineTo(x, o, topLeft);
    lineTo(x, y, bottomRight);
    // Ends at o - 1 because the end point is excluded, so the bottom edge reaches column o and
    // closes the ring.
    lineTo(o - 1, y, bottomRight);
    // The pen moves to the inner ring's start; with outerOnly it is left there.
    penX_ = o + 1;
    penY_ = y - 1;
    if (outerOnly)
        return;
    lineTo(o + 1, o + 1, innerTopLeft);
    lineTo(x - 1, o + 1, innerTopLeft);
    lineTo(x - 1, y - 1, innerBottomRight);
    lineTo(o, y - 1, innerBottomRight);
}

void ButtonPainter::DrawFocus() {
    if (!p_.ShowFocusRect || !s_.HasFocus)
        return;
    // A dotted frame drawn by inverting: the dots invert the pixels against white, the
    // gaps against the text colour (black leaves them unchanged).
    const EdgeRect& r = s_.FocusRect;
    // The right and bottom edges are exclusive: the frame runs over columns left to right - 1 and
    // rows top to bottom - 1.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    auto invert = [this](int x, int y) {
        if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
            return;
        QRgb& pixel = reinterpret_cast<QRgb*>(image_.scanLine(y))[x];
        const Rgb pattern = ((x + y) % 2 == 0) ? rgb(255, 255, 255) : TextColor;
        pixel = toQRgb(fromQRgb(pixel) ^ pattern);
    };
    for (int x = r.left; x < r.right; ++x) {
        invert(x, r.top);
        // In a one-row rectangle the bottom row is the top row; inverting it twice would undo it,
        // so the second pass is skipped.
        if (r.bottom - 1 != r.top)
            invert(x, r.bottom - 1);
    }
    // The sides run strictly between the top and bottom rows, so each corner is inverted only
    // once.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        invert(r.left, y);
        // A one-column rectangle likewise inverts its column only once.
        if (r.right - 1 != r.left)
            invert(r.right - 1, y);
    }
}

void ButtonPainter::DrawEllipse(int left, int top, int width, int height, Rgb pen, Rgb fill) {
    QPainter painter(&image_);
    painter.setPen(QPen(QColor(toQRgb(pen)), 2));
    painter.setBrush(QColor(toQRgb(fill)));
    // A 2-pixel pen centred on an outline inset by one pixel, so with the full button size the
    // stroke's outer edge reaches the image edge.
    painter.drawEllipse(QRectF(left + 1.0, top + 1.0, width - 2.0, height - 2.0));
}

// ---------------------------------------------------------------------------------------
// Caption

void ButtonPainter::drawText(const EdgeRect& r, Rgb colour) {
    if (p_.Caption.isEmpty() || image_.isNull())
        return;
    QPainter painter(&image_);
    painter.setFont(p_.Font);
    painter.setPen(QColor(toQRgb(colour)));
    // The rectangle comes from LayoutCaption, which measures with the same font at the same
    // resolution.
    painter.drawText(r.toQRect(), kTextFlags, p_.Caption);
}

void ButtonPainter::DrawCaption(int mode) {
    // Remembered so DrawPicture can draw the caption again, in the same mode, over a centred
    // picture.
    LastCaptionMode = static_cast<quint8>(mode);
    // Only modes 0 to 2 draw the special effect before the text; modes 3, 6 and 7 are two-layer
    // embossed or engraved text, and any other mode draws nothing.
    switch (mode) {
    case 0:
        DrawCaptionEffect(CaptionRect);
        drawText(CaptionRect, TextColor);
        break;
    case 1:
        DrawCaptionEffect(CaptionRect);
        drawText(CaptionRect, TextOverColor);
        break;
    case 2:
        DrawCaptionEffect(CaptionRectDown);
        drawText(CaptionRectDown, p_.ButtonType == 4 ? LightColor : TextOverColor);
        break;
    case 3:
        drawText(CaptionRectDown, HighlightColor);
        drawText(CaptionRect, ShadowColor);
        break;
    case 4:
        drawText(CaptionRect, ShadowColor);
        break;
    case 5:
        // A darker shade of the accent with blue scaled: blue falls by blue*104/192, a little over
        // half of itself.
        drawText(CaptionRect, ShiftColor(AccentColor, -104, true));
        break;
    case 6:
        drawText(CaptionRectDown, HighlightColor);
        drawText(CaptionRect, FaceColor);
        break;
    case 7:
        drawText(CaptionRectDown, ShiftColor(ShadowColor, -50));
        drawText(CaptionRect, HighlightColor);
        break;
    default:
        break;
    }
}

void ButtonPainter::DrawCaptionEffect(const EdgeRect& r) {
    // SpecialEffect 1 is raised (dark copy down-right, light copy up-left), 2 is sunken (the
    // reverse) and above 2 only the down-right copy is drawn; 0 or below draws nothing.
    if (p_.SpecialEffect <= 0)
        return;
    Rgb base = FaceColor;
    // Type 9 uses the hot fill as the base only while hovered in the up state and outside the
    // button's own colour scheme.
    if (p_.ButtonType == 3 || p_.ButtonType == 4 || p_.ButtonType == 14)
        base = AccentColor;
    else if (p_.ButtonType == 9 && LastState == kStateUp && s_.IsOver && p_.ColorScheme != 2)
        base = HotFillColor;
    const bool sunken = p_.SpecialEffect == 2;
    drawText(r.moved(1, 1), ShiftColor(base, sunken ? 40 : -40));
    if (p_.SpecialEffect <= 2)
        drawText(r.moved(-1, -1), ShiftColor(base, sunken ? -40 : 40));
}

// Reads PictureWidth and PictureHeight, so MeasurePicture must run first. Positions 0 to 3 keep
// room for the picture to the left, right, top or bottom of the area inside a one-pixel border;
// position 4 puts the picture behind the caption and uses the whole area.
void ButtonPainter::LayoutCaption() {
    const int w = W(), h = H();
    switch (p_.PicturePosition) {
    case 0:
        measureRect_ = {PictureWidth + 1, 1, w - 2, h - 2};
        break;
    case 1:
        measureRect_ = {1, 1, w - 2 - PictureWidth, h - 2};
        break;
    case 2:
        measureRect_ = {1, PictureHeight + 1, w - 2, h - 2};
        break;
    case 3:
        measureRect_ = {1, 1, w - 2, h - 2 - PictureHeight};
        break;
    case 4:
        measureRect_ = {1, 1, w - 2, h - 2};
        break;
    default:
        break; // the rectangle stays as it was
    }

    // Measure the wrapped caption: left and top stay, right and bottom follow the text.
    QImage device(1, 1, QImage::Format_RGB32);
    const int dpm = dotsPerMeter(host_.dotsPerInch());
    device.setDotsPerMeterX(dpm);
    device.setDotsPerMeterY(dpm);
    // The 1x1 image carries the host's resolution, so the metrics match the text DrawButton later
    // draws.
    const QFontMetrics metrics(p_.Font, &device);
    EdgeRect measured = measureRect_;
    // An empty caption measures as zero size at the area's top-left corner.
    if (p_.Caption.isEmpty()) {
        measured.right = measured.left;
        measured.bottom = measured.top;
    } else {
        // At least 1x1, so boundingRect gets a usable wrap width even on a tiny button.
        const QRect area(measureRect_.left, measureRect_.top, std::max(measureRect_.width(), 1),
                         std::max(measureRect_.height(), 1));
        const QRect bounds = metrics.boundingRect(
            area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
            p_.Caption);
        measured.right = measured.left + bounds.width();
        measured.bottom = measured.top + bounds.height();
    }
    CaptionRect = measured;
    CaptionWidth = measured.width();
    CaptionHeight = measured.height();

    // Centres the text box: with w = 100 and the text measured at 1..61 (position 4), dx = (100 -
    // 61) / 2 = 19, so the text spans 20..80. Positions 1 and 3 also subtract the picture and a
    // 4-pixel gap, so caption and picture are centred together. Any other position leaves the text
    // where it was measured.
    if (p_.PicturePosition >= 0 && p_.PicturePosition <= 4) {
        const int dx = p_.PicturePosition == 1 ? (w - measured.right - PictureWidth - 4) / 2
                                               : (w - measured.right) / 2;
        const int dy = p_.PicturePosition == 3 ? (h - measured.bottom - PictureHeight - 4) / 2
                                               : (h - measured.bottom) / 2;
        CaptionRect = measured.moved(dx, dy);
    }
    // The pressed caption sits one pixel down and right of the normal one.
    CaptionRectDown = CaptionRect.moved(1, 1);
    // The picture is placed from the final caption rectangle, so this must follow the centring.
    PlacePicture();
}

QChar ButtonPainter::SetAccessKey() const {
    const QString& caption = p_.Caption;
    const qsizetype n = caption.size();
    // Fewer than two characters cannot hold an "&" and a key.
    if (n < 2)
        return {};
    const qsizetype first = caption.indexOf(QLatin1Char('&'));
    // No "&", or one at the very end, gives no key.
    if (first < 0 || first == n - 1)
        return {};
    // For example, "&Save" gives 's'.
    if (caption[first + 1] != QLatin1Char('&'))
        return caption[first + 1].toLower();
    // "&&" stands for an ampersand: the key, if any, follows the next single "&".
    const qsizetype next = caption.indexOf(QLatin1Char('&'), first + 2);
    // Only the first "&&" is skipped: "R&&&D" gives 'd', while "a&&b&&c" gives no key because the
    // next "&" is doubled too.
    if (next < 0 || next == n - 1 || caption[next + 1] == QLatin1Char('&'))
        return {};
    return caption[next + 1].toLower();
}

// ---------------------------------------------------------------------------------------
// Shape

QRegion ButtonPainter::MakeRegion() const {
    // Starts from the full rectangle and removes single pixels: types 1 and 14 lose the four
    // corners, type 5 the top-right and bottom-left, and types 3 and 4 three pixels at each
    // corner; type 13 becomes an ellipse, and other types stay rectangular.
    const int w = W(), h = H();
    QRegion region(0, 0, w, h);
    auto cut = [&region](int x, int y) { region -= QRegion(x, y, 1, 1); };
    switch (p_.ButtonType) {
    case 1:
    case 14:
        cut(0, 0);
        cut(w - 1, 0);
        cut(0, h - 1);
        cut(w - 1, h - 1);
        break;
    case 5:
        cut(w - 1, 0);
        cut(0, h - 1);
        break;
    case 3:
    case 4:
        cut(0, 0), cut(1, 0), cut(0, 1);
        cut(w - 2, 0), cut(w - 1, 0), cut(w - 1, 1);
        cut(0, h - 1), cut(1, h - 1), cut(0, h - 2);
        cut(w - 2, h - 1), cut(w - 1, h - 1), cut(w - 1, h - 2);
        break;
    case 13:
        region = QRegion(0, 0, w, h, QRegion::Ellipse);
        break;
    default:
        break;
    }
    return region;
}

} // namespace controls
