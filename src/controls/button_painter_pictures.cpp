// The picture side of the drawn button: size and place of the picture next to the
// caption, what each look draws, and the per-pixel compositing onto the button.
#include "controls/button_painter.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace controls {

namespace {
// BlitPicture treats any negative tint as none, so a real tint is a colour in the low 24 bits.
constexpr qint64 kNoTint = -1; // BlitPicture without a tint
} // namespace

// Draws the SVG once at its nominal size so width and height have an image to read; the SVG bytes
// are kept so PictureImage can draw it again at other sizes. An invalid SVG or an empty size gives
// a null picture.
ButtonPicture ButtonPicture::vector(const QByteArray& svg, QSize nominalSize) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || nominalSize.isEmpty())
        return {};
    QImage image(nominalSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), nominalSize));
    painter.end();
    return {image, false, svg};
}

int ButtonPicture::width() const {
    // Sizes are in device-independent pixels: a 64-pixel image with ratio 2 reports 32.
    return image.isNull() ? 0 : qRound(image.width() / image.devicePixelRatio());
}

int ButtonPicture::height() const {
    return image.isNull() ? 0 : qRound(image.height() / image.devicePixelRatio());
}

double ButtonPainter::PictureScale() const {
    const double dpi = host_.dotsPerInch();
    // A missing or zero resolution falls back to scale 1.
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

QSize ButtonPainter::ScreenSize(const ButtonPicture& picture) const {
    const double scale = PictureScale();
    // For example, a 16x16 picture at 144 dpi gets scale 1.5 and becomes 24x24.
    return {qRound(picture.width() * scale), qRound(picture.height() * scale)};
}

QImage ButtonPainter::PictureImage(const ButtonPicture& picture) const {
    const QSize size = ScreenSize(picture);
    if (picture.isNull() || size.isEmpty())
        return {};
    // A hit needs the same source image, bitmap flag and target size; it returns the stored pixels
    // without drawing again.
    const qint64 source = picture.image.cacheKey();
    for (const DrawnPicture& drawn : drawnPictures_) {
        if (drawn.source == source && drawn.bitmap == picture.isBitmap && drawn.size == size)
            return drawn.pixels;
    }

    QImage pixels;
    if (picture.image.size() == size) {
        pixels = picture.image; // a vector picture is already drawn at its own size
    } else if (picture.isVector()) {
        pixels = QImage(size, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::transparent);
        QSvgRenderer renderer(picture.svg);
        QPainter painter(&pixels);
        renderer.render(&painter, QRectF(QPointF(0, 0), size));
    } else {
        // A bitmap keeps its hard pixels; an icon is smoothed.
        pixels = picture.image.scaled(size, Qt::IgnoreAspectRatio,
                                      picture.isBitmap ? Qt::FastTransformation
                                                       : Qt::SmoothTransformation);
    }
    // Ratio 1, so drawImage in BlitPicture places one source pixel on each button pixel.
    pixels.setDevicePixelRatio(1.0);
    // Bitmaps become opaque RGB32; icons keep premultiplied alpha, which BlitPicture reads as
    // coverage.
    pixels = pixels.convertToFormat(picture.isBitmap ? QImage::Format_RGB32
                                                     : QImage::Format_ARGB32_Premultiplied);
    drawnPictures_[nextDrawnPicture_] = {source, picture.isBitmap, size, pixels};
    // The slots are replaced in turn, so a third distinct picture evicts the older of the two.
    nextDrawnPicture_ = (nextDrawnPicture_ + 1) % 2;
    return pixels;
}

void ButtonPainter::MeasurePicture() {
    // Only the normal picture sets the box; a hover picture is blitted into the same box, clipped
    // to it.
    const QSize size = ScreenSize(p_.PictureNormal);
    PictureWidth = size.width();
    PictureHeight = size.height();
}

void ButtonPainter::PlacePicture() {
    // With no picture at all, the position stays as it was.
    if (p_.PictureNormal.isNull() && p_.PictureOver.isNull())
        return;
    const int w = W(), h = H();
    // A caption of only spaces counts as none, so the picture is centred.
    if (!p_.Caption.trimmed().isEmpty() && p_.PicturePosition != 4) {
        switch (p_.PicturePosition) {
        case 0:
            // The picture sits 4 pixels beside the caption, or 2 pixels above or below it;
            // positions outside 0..3 keep the old place.
            PictureX = CaptionRect.left - PictureWidth - 4;
            PictureY = (h - PictureHeight) / 2;
            break;
        case 1:
            PictureX = CaptionRect.right + 4;
            PictureY = (h - PictureHeight) / 2;
            break;
        case 2:
            PictureX = (w - PictureWidth) / 2;
            PictureY = CaptionRect.top - PictureHeight - 2;
            break;
        case 3:
            PictureX = (w - PictureWidth) / 2;
            PictureY = CaptionRect.bottom + 2;
            break;
        default:
            break;
        }
        return;
    }
    PictureX = (w - PictureWidth) / 2;
    PictureY = (h - PictureHeight) / 2;
}

void ButtonPainter::DrawPicture(int mode) {
    const ButtonPicture& normal = p_.PictureNormal;
    if (normal.isNull())
        return;
    // mode is the look from DrawButton: 0 up, 1 pressed, 2 disabled.
    const int type = p_.ButtonType;
    const int x = PictureX, y = PictureY, w = PictureWidth, h = PictureHeight;
    auto blit = [&](int at_x, int at_y, const ButtonPicture& picture, qint64 tint = kNoTint,
                    bool darkOnly = false, bool greyscale = false, bool blend = false) {
        BlitPicture(at_x, at_y, w, h, picture, MaskRGB, tint, darkOnly, greyscale, blend);
    };

    if (mode == 0) {
        if (!s_.IsOver) {
            DrawPictureEffect(0, normal);
            // At rest, type 9 mixes two parts picture with one part face, and the other types may
            // show it in grey.
            blit(x, y, normal, kNoTint, false, p_.UseGreyscale, type == 9);
        } else if (type == 9) {
            // Hovered, type 9 lifts the picture: a shadow-coloured copy one pixel down-right, the
            // picture itself one pixel up-left.
            DrawPictureEffect(-1, normal);
            blit(x + 1, y + 1, normal, ShadowColor);
            blit(x - 1, y - 1, normal);
        } else {
            const ButtonPicture& shown = p_.PictureOver.isNull() ? normal : p_.PictureOver;
            DrawPictureEffect(0, shown);
            blit(x, y, shown);
        }
    } else if (mode == 1) {
        // Pressed with a hover picture, the picture moves one pixel down-right, except on type 5;
        // type 9 always shows its normal picture.
        if (!p_.PictureOver.isNull() && type != 9) {
            const int d = type == 5 ? 0 : 1;
            blit(x + d, y + d, p_.PictureOver);
        } else if (type == 5 || type == 9) {
            DrawPictureEffect(0, normal);
            blit(x, y, normal);
        } else {
            DrawPictureEffect(1, normal);
            blit(x + 1, y + 1, normal);
        }
    } else if (mode == 2) {
        if (type == 3) {
            blit(x + 1, y + 1, normal, kNoTint, false, true);
        } else if (type == 5 || type == 6 || type == 9) {
            // Disabled, these types show only the picture's dark pixels, in the shadow colour.
            blit(x, y, normal, type == 9 ? ShiftColor(ShadowColor, 13) : ShadowColor, true);
        } else {
            // An engraved silhouette: light one pixel down-right, shadow on top.
            blit(x + 1, y + 1, normal, HighlightColor, true);
            blit(x, y, normal, ShadowColor, true);
        }
    }
    // Position 4 puts the picture under the caption, so the caption is drawn again on top.
    if (p_.PicturePosition == 4)
        DrawCaption(LastCaptionMode); // the caption lies over the picture
}

void ButtonPainter::DrawPictureEffect(int offset, const ButtonPicture& picture) {
    // Follows the same effect rules as DrawCaptionEffect, using the whole picture tinted in one
    // colour as each copy.
    if (p_.SpecialEffect <= 0)
        return;
    Rgb base = FaceColor;
    if (p_.ButtonType == 3)
        base = AccentColor;
    else if (offset == -1 && p_.ColorScheme != 2)
        base = HotFillColor;
    const bool sunken = p_.SpecialEffect == 2;
    BlitPicture(PictureX + offset + 1, PictureY + offset + 1, PictureWidth, PictureHeight, picture,
                MaskRGB, ShiftColor(base, sunken ? 40 : -40), false, false, false);
    if (p_.SpecialEffect <= 2)
        BlitPicture(PictureX + offset - 1, PictureY + offset - 1, PictureWidth, PictureHeight,
                    picture, MaskRGB, ShiftColor(base, sunken ? -40 : 40), false, false, false);
}

void ButtonPainter::BlitPicture(int x, int y, int width, int height, const ButtonPicture& picture,
                                Rgb mask, qint64 tint, bool darkOnly, bool greyscale, bool blend) {
    // A zero width or height draws nothing; a negative one means the picture's own size.
    if (width == 0 || height == 0 || picture.isNull() || image_.isNull())
        return;
    const QImage art = PictureImage(picture);
    if (width < 0)
        width = art.width();
    if (height < 0)
        height = art.height();

    // The source: a bitmap as it stands; an icon drawn at its own size over the mask colour.
    QImage source;
    // A bitmap is used as it stands, and its mask-colour pixels are what UseMaskColor removes.
    if (picture.isBitmap) {
        source = art;
    } else {
        // An icon is flattened onto the mask colour, so its fully transparent pixels become mask
        // pixels.
        source = QImage(width, height, QImage::Format_RGB32);
        source.fill(toQRgb(mask));
        QPainter painter(&source);
        painter.drawImage(0, 0, art);
    }
    // An icon's edge pixels that are only partly covered (a drawing smoothed at its edges)
    // weigh the icon's own colour against what lies under them on the button, rather than
    // against the mask colour, so no grey fringe shows on a coloured face.
    const bool weighEdges = !picture.isBitmap && p_.UseMaskColor;

    const Rgb tintColour = tint >= 0 ? static_cast<Rgb>(tint) : 0;
    for (int row = 0; row < height; ++row) {
        const int dy = y + row;
        // Rows and columns outside the image or beyond the source are skipped, so a picture may
        // hang over the edges.
        if (dy < 0 || dy >= image_.height() || row >= source.height())
            continue;
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(row));
        const auto* artLine = weighEdges && row < art.height()
                                  ? reinterpret_cast<const QRgb*>(art.constScanLine(row))
                                  : nullptr;
        auto* dst = reinterpret_cast<QRgb*>(image_.scanLine(dy));
        for (int col = 0; col < width; ++col) {
            const int dx = x + col;
            if (dx < 0 || dx >= image_.width() || col >= source.width())
                continue;
            Rgb c = fromQRgb(src[col]);
            int coverage = 255;
            if (artLine != nullptr && col < art.width()) {
                // Coverage is the icon's own alpha: 0 skips the pixel, and partial alpha takes the
                // unpremultiplied colour to be mixed below.
                coverage = qAlpha(artLine[col]);
                if (coverage == 0)
                    continue; // transparent
                if (coverage < 255)
                    c = fromQRgb(qUnpremultiply(artLine[col]));
            }
            if (p_.UseMaskColor && c == mask)
                continue; // transparent
            const Rgb background = fromQRgb(dst[dx]);
            Rgb result = c;
            if (tint >= 0 && darkOnly) {
                // Channel sums above 384 (128 each) are skipped and the rest take the tint,
                // leaving a silhouette of the dark parts.
                if (redOf(c) + greenOf(c) + blueOf(c) > 384)
                    continue;
                result = tintColour;
            } else if (tint >= 0) {
                result = tintColour;
            } else if (greyscale) {
                // Rounding to nearest, ties to even, as the weights were always applied.
                const double red = std::nearbyint(0.3 * redOf(c));
                const int g =
                    static_cast<int>(std::nearbyint(0.59 * greenOf(c) + red + 0.11 * blueOf(c)));
                result = rgb(g, g, g);
            } else if (blend) {
                // Two parts picture to one part what lies below.
                result = rgb((2 * redOf(c) + redOf(background)) / 3,
                             (2 * greenOf(c) + greenOf(background)) / 3,
                             (2 * blueOf(c) + blueOf(background)) / 3);
            }
            if (coverage < 255) {
                // A rounded mix by coverage: white at coverage 128 over black gives (255*128 +
                // 127) / 255 = 128.
                auto mix = [coverage](int over, int under) {
                    return (over * coverage + under * (255 - coverage) + 127) / 255;
                };
                result = rgb(mix(redOf(result), redOf(background)),
                             mix(greenOf(result), greenOf(background)),
                             mix(blueOf(result), blueOf(background)));
            }
            dst[dx] = toQRgb(result);
        }
    }
}

} // namespace controls
