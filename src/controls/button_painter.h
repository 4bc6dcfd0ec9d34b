#pragma once

#include "controls/drawn_button_host.h"
#include "controls/drawn_button_properties.h"

#include <QChar>
#include <QImage>
#include <QRegion>

namespace controls {

// Turns the drawn button's properties and state into pixels on the button's own image,
// derives its colour scheme, lays out caption and picture and builds its window shape.
// It draws in device pixels straight into an image, so it needs no window: tests call it
// offscreen and read the pixels back.
class ButtonPainter {
public:
    ButtonPainter(GumbProperties& properties, GumbState& state, GumbHost& host);

    // The persistent image the button shows (ButtonWidth x ButtonHeight).
    const QImage& image() const { return image_; }

    // Paints the whole button in State (0 up, 2 pressed); an unforced request that would
    // show the same state and caption again paints nothing. Returns whether it painted.
    bool DrawButton(int state, bool force);
    void ComputeColors();
    QRegion MakeRegion() const;
    // The access key of the caption in lower case, or a null character.
    QChar SetAccessKey() const;
    void LayoutCaption();
    void MeasurePicture();
    void PlacePicture();

    // Pictures grow with the screen: a 16-pixel icon is 16 pixels at 96 dots per inch and
    // 32 at 192 (a screen scaled by 2). The pixels of a picture at its size on this screen:
    // a vector picture drawn afresh, a raster one scaled when its own pixels do not fit.
    double PictureScale() const;
    QSize ScreenSize(const ButtonPicture& picture) const;
    QImage PictureImage(const ButtonPicture& picture) const;

    // Colour helpers bound to this button's SoftBevel.
    Rgb ShiftColor(Rgb colour, int amount, bool scaleBlue = false) const;

    // Scheme colours and layout (read by tests and by the picture and style drawing).
    Rgb FaceColor = 0, LightColor = 0, HighlightColor = 0, ShadowColor = 0, DarkShadowColor = 0;
    Rgb TextColor = 0, TextOverColor = 0, MaskRGB = 0, AccentColor = 0;
    Rgb HotFrameColor = 0, HotFillColor = 0;
    EdgeRect CaptionRect, CaptionRectDown;
    int CaptionWidth = 0, CaptionHeight = 0;
    int PictureX = 0, PictureY = 0, PictureWidth = 0, PictureHeight = 0;
    quint8 LastState = kStateUp;
    QString LastCaption;
    quint8 LastCaptionMode = 0;
    int paintCount = 0; // paintings made so far (repeated requests are cheap)

    // Drawing primitives in the button's pixel conventions.
    void DrawRect(int x, int y, int width, int height, Rgb colour, bool frameOnly);
    void DrawLine(int x1, int y1, int x2, int y2, Rgb colour); // end point excluded
    void DrawPixel(int x, int y, Rgb colour);
    void DrawBevel(Rgb topLeft, Rgb bottomRight, Rgb innerTopLeft, Rgb innerBottomRight, int offset,
                   bool outerOnly);
    void DrawFocus();
    void DrawCaption(int mode);
    void DrawCaptionEffect(const EdgeRect& r);
    void DrawEllipse(int left, int top, int width, int height, Rgb pen, Rgb fill);
    void DrawPicture(int mode);
    void DrawPictureEffect(int offset, const ButtonPicture& picture);
    void BlitPicture(int x, int y, int width, int height, const ButtonPicture& picture, Rgb mask,
                     qint64 tint, bool darkOnly, bool greyscale, bool blend);
    void CaptureBackground();

private:
    void drawText(const EdgeRect& r, Rgb colour);
    void lineTo(int x, int y, Rgb colour);
    void drawType4(int state);
    void drawType6(int state);
    void drawOtherType(int state); // types 1 to 3, 5 and 7 to 14
    void drawType3(int state);
    void drawType14(int state);
    void drawPlainCaption(bool bold);
    void drawGradient(float step, Rgb base, bool scaleBlue, bool reversed);
    int W() const { return s_.ButtonWidth; }
    int H() const { return s_.ButtonHeight; }

    struct DrawnPicture {
        qint64 source = 0; // the picture's image, by its cache key
        bool bitmap = false;
        QSize size;
        QImage pixels;
    };

    GumbProperties& p_;
    GumbState& s_;
    GumbHost& host_;
    QImage image_;
    // The last two pictures drawn at screen size (the normal and the hover picture), so
    // a painting does not draw a vector picture afresh for each of its layers.
    mutable DrawnPicture drawnPictures_[2];
    mutable int nextDrawnPicture_ = 0;
    EdgeRect measureRect_;
    int penX_ = 0, penY_ = 0;
};

} // namespace controls
