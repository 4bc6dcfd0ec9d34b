// The command pictures and how the drawn button draws pictures at the screen's scale.
#include "button_test_host.h"

#include "controls/drawn_button_pictures.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

using namespace controls;

// Needed for Rgb data columns and QFETCH, as in the painting tests.
Q_DECLARE_METATYPE(controls::Rgb)

namespace {

// The up face, the hover face and the disabled silhouette colour.
const Rgb kFace = rgb(240, 240, 240), kOrange = rgb(255, 128, 0), kShadow = rgb(208, 208, 208);

// Compares each channel within a tolerance, since rendering and blending are checked to within a
// few levels.
bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(redOf(a) - redOf(b)) <= tolerance &&
           std::abs(greenOf(a) - greenOf(b)) <= tolerance &&
           std::abs(blueOf(a) - blueOf(b)) <= tolerance;
}

// Formats a colour for failure messages.
QString describe(Rgb c) {
    return QStringLiteral("(%1, %2, %3)").arg(redOf(c)).arg(greenOf(c)).arg(blueOf(c));
}

} // namespace

class TestButtonPictures : public QObject {
    Q_OBJECT

private slots:
    void everyCommandPictureIsAVectorIcon();
    void vectorPicturesAreDrawnAfreshAtTheScreensScale_data();
    void vectorPicturesAreDrawnAfreshAtTheScreensScale();
    void rasterPicturesGrowWithTheScreen();
    void edgePixelsBlendWithWhatIsUnderThem_data();
    void edgePixelsBlendWithWhatIsUnderThem();
};

void TestButtonPictures::everyCommandPictureIsAVectorIcon() {
    // Each listed picture's file must exist and load as a 16x16 vector picture. Its rendering must
    // be neither empty nor a full square: an alpha sum worth at least 8 opaque pixels and at least
    // 32 of the 256 pixels fully clear.
    for (CommandPicture which : kEveryCommandPicture) {
        const QString file = commandPictureFile(which);
        QVERIFY2(QFile::exists(file), qPrintable(file));
        const ButtonPicture picture = commandPicture(which);
        QVERIFY2(picture.isVector(), qPrintable(file));
        QCOMPARE(picture.width(), 16);
        QCOMPARE(picture.height(), 16);
        // Something is drawn, and not the whole square.
        int coverage = 0, clear = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int alpha = qAlpha(picture.image.pixel(x, y));
                coverage += alpha;
                clear += alpha == 0;
            }
        }
        QVERIFY2(coverage >= 8 * 255 && clear >= 32, qPrintable(file));
    }
}

void TestButtonPictures::vectorPicturesAreDrawnAfreshAtTheScreensScale_data() {
    // The side is 16 * dpi / 96: 16, 24, 32 and 48.
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("side");
    QTest::newRow("96 dpi") << 96.0 << 16;
    QTest::newRow("scaled by 1.5") << 144.0 << 24;
    QTest::newRow("scaled by 2") << 192.0 << 32;
    QTest::newRow("scaled by 3") << 288.0 << 48;
}

void TestButtonPictures::vectorPicturesAreDrawnAfreshAtTheScreensScale() {
    QFETCH(double, dpi);
    QFETCH(int, side);
    const double scale = dpi / 96.0;
    // The button grows by the same factor: at 144 dpi, 27x25 becomes qRound(40.5) = 41 by
    // qRound(37.5) = 38, which centres a 24-pixel picture at (41 - 24) / 2 = 8 and (38 - 24) / 2 =
    // 7.
    const QSize size(qRound(27 * scale), qRound(25 * scale));
    HostedButton button(6, size);
    // The dpi is set before the picture, so the layout uses it.
    button.host.dpi = dpi;
    // A round drawing: enlarged pixels would show its steps.
    const ButtonPicture picture = commandPicture(CommandPicture::Search);
    button.core.setPictureNormal(picture);
    ButtonPainter& painter = button.painter();
    QCOMPARE(painter.PictureWidth, side);
    QCOMPARE(painter.PictureHeight, side);
    QCOMPARE(painter.PictureX, (size.width() - side) / 2);
    QCOMPARE(painter.PictureY, (size.height() - side) / 2);

    // The drawing itself at that size over the face, not the 16-pixel picture enlarged.
    QImage expected(side, side, QImage::Format_RGB32);
    expected.fill(toQRgb(kFace));
    {
        QPainter onFace(&expected);
        QSvgRenderer(picture.svg).render(&onFace, QRectF(0, 0, side, side));
    }
    // The counter-reference is the 16-pixel raster enlarged to the same size.
    QImage enlarged(side, side, QImage::Format_RGB32);
    enlarged.fill(toQRgb(kFace));
    {
        QPainter onFace(&enlarged);
        onFace.drawImage(QRect(0, 0, side, side), picture.image);
    }
    int unlikeEnlarged = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Rgb shown = button.pixel(painter.PictureX + x, painter.PictureY + y);
            const Rgb wanted = fromQRgb(expected.pixel(x, y));
            QVERIFY2(near(shown, wanted, 2),
                     qPrintable(QStringLiteral("%1,%2: %3 for %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(describe(shown), describe(wanted))));
            // Pixels more than 24 levels from the enlarged raster prove the picture was rendered
            // afresh. At 96 dpi both images are the same size, so no difference is required there.
            unlikeEnlarged += !near(shown, fromQRgb(enlarged.pixel(x, y)), 24);
        }
    }
    if (side > 16)
        QVERIFY(unlikeEnlarged > 0);
}

void TestButtonPictures::rasterPicturesGrowWithTheScreen() {
    // A bitmap keeps its hard pixels: at twice the scale each pixel is a 2x2 block.
    QImage bitmap(2, 2, QImage::Format_RGB32);
    bitmap.setPixel(0, 0, qRgb(255, 0, 0));
    bitmap.setPixel(1, 0, qRgb(0, 255, 0));
    bitmap.setPixel(0, 1, qRgb(0, 0, 255));
    bitmap.setPixel(1, 1, qRgb(10, 20, 30));
    // 54x50 is 27x25 doubled, matching 192 dpi.
    HostedButton button(6, {54, 50});
    button.host.dpi = 192;
    button.core.setPictureNormal(ButtonPicture::bitmap(bitmap));
    ButtonPainter& painter = button.painter();
    // At twice the scale the 2-pixel bitmap becomes 4 pixels wide, and x / 2, y / 2 maps each
    // shown pixel back to its source.
    QCOMPARE(painter.PictureWidth, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            QCOMPARE(button.pixel(painter.PictureX + x, painter.PictureY + y),
                     fromQRgb(bitmap.pixel(x / 2, y / 2)));
    }
}

void TestButtonPictures::edgePixelsBlendWithWhatIsUnderThem_data() {
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("useMask");
    QTest::addColumn<Rgb>("expected");
    // A black pixel half covered by the icon's drawing.
    QTest::newRow("on the face") << false << false << true << rgb(120, 120, 120);
    // Over the hover orange: 255 * 127 / 255 = 127 and 128 * 127 / 255 is about 64.
    QTest::newRow("on the hover face") << true << false << true << rgb(127, 64, 0);
    // Half-strength shadow 208 over 240 gives 240 - 32 * 128 / 255, about 224; with the mask off,
    // the 192 ground gives 192 * 127 / 255, about 96.
    QTest::newRow("disabled silhouette") << false << true << true << rgb(224, 224, 224);
    // With the mask colour off an icon's ground shows in the mask colour, edges included.
    QTest::newRow("mask colour off") << false << false << false << rgb(96, 96, 96);
}

void TestButtonPictures::edgePixelsBlendWithWhatIsUnderThem() {
    QFETCH(bool, hovered);
    QFETCH(bool, disabled);
    QFETCH(bool, useMask);
    QFETCH(Rgb, expected);
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    // Pixel 3,3 is half covered and 4,3 fully covered; the rest of the icon is clear.
    icon.setPixel(3, 3, qRgba(0, 0, 0, 128));
    icon.setPixel(4, 3, qRgba(0, 0, 0, 255));
    HostedButton button(6, {27, 25});
    // The mask setting comes before the picture, so it applies when the picture is taken in.
    button.core.setUseMaskColor(useMask);
    button.core.setPictureNormal(ButtonPicture::icon(icon));
    if (hovered) {
        button.host.over = true;
        button.core.MouseMove(0, 0, 5, 5);
    }
    if (disabled)
        button.core.setEnabled(false);
    // The picture's placed origin, so the offsets below address icon pixels.
    const int x = button.painter().PictureX, y = button.painter().PictureY;
    const Rgb shown = button.pixel(x + 3, y + 3);
    QVERIFY2(near(shown, expected, 1), qPrintable(describe(shown)));
    // The fully covered pixel beside it is the icon's own colour, or the silhouette's.
    QCOMPARE(button.pixel(x + 4, y + 3), disabled ? kShadow : rgb(0, 0, 0));
    // Outside the drawing the face shows.
    QCOMPARE(button.pixel(x + 8, y + 8),
             useMask ? (hovered ? kOrange : kFace) : rgb(192, 192, 192));
}

// Supplies main for the picture tests.
QTEST_MAIN(TestButtonPictures)
#include "test_button_pictures.moc"
