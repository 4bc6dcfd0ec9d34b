/*
 * Qt Test cases that paint a hosted button into its image and check single pixels, the clip region
 * and the painter's layout fields against fixed colours. Each test builds a HostedButton, which is
 * 125 by 25 by default or takes a type and a size. It then drives the button's core through mouse,
 * focus, enable and property calls and reads the result back through pixel(), painter() and
 * state(). The painter fields PictureX, CaptionRect, LastState and paintCount show where the
 * pieces were laid out and whether a request really painted.
 */
#include "button_test_host.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

using namespace controls;

// Registering Rgb lets it serve as a QTest data column, a QFETCH variable and a QCOMPARE operand
// in the data-driven cases.
Q_DECLARE_METATYPE(controls::Rgb)

namespace {

// The colours the tests expect from the default face scheme; light and highlight share one value,
// so a pixel check cannot tell those two apart.
const Rgb kFace = rgb(240, 240, 240), kLight = rgb(255, 255, 255), kHigh = rgb(255, 255, 255),
          kShadow = rgb(208, 208, 208), kDark = rgb(144, 144, 144);
const Rgb kRed = rgb(255, 0, 0);

// A 16x16 icon: a red square on a transparent ground.
ButtonPicture redIcon() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // fillRect covers all 16x16 pixels, so every icon pixel is opaque red;
    // unknownTypesDrawFaceAndPicture relies on this when it counts exactly 256 red pixels.
    painter.fillRect(0, 0, 16, 16, QColor(255, 0, 0));
    return ButtonPicture::icon(image);
}

// A channel sum under 384 counts as ink. Black text qualifies, and so does kRed, whose sum is 255.
// That is why the caption scan skips the picture's square, while the greys (sum 720 and up) never
// count.
bool isDark(Rgb c) {
    return redOf(c) + greenOf(c) + blueOf(c) < 384;
}

} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows for the slot of the
// same name.
class TestButtonPainting : public QObject {
    Q_OBJECT

private slots:
    void commandButtonUp_data();
    void commandButtonUp();
    void commandButtonPressedAndDisabled();
    void commandButtonShape();
    void commandButtonNeverShowsFocus();
    void toolbarButtonFocusRectangle();
    void toolbarPicturePlaces_data();
    void toolbarPicturePlaces();
    void captionAndPictureCentredTogether();
    void captionMeasuredRightOfThePicture();
    void repeatedRequestsPaintOnce();
    void nothingPaintedWithoutHeightOrWhileOff();
    void checkedButtonLooksPressed();
    void unknownTypesDrawFaceAndPicture_data();
    void unknownTypesDrawFaceAndPicture();
    void otherStylesDisabledFrames_data();
    void otherStylesDisabledFrames();
    void otherStylesShapes_data();
    void otherStylesShapes();
    void gradients_data();
    void gradients();
    void defaultButtonCaptionIsBoldOnlyWhilePainting();
    void transparentButtonShowsTheLastCapture();
};

// Points on a default up button and the palette entry each must show: a dark outer frame with a
// dark dot inside each corner, light and highlight lines on the top and left, and shadow on the
// right and bottom. The body reads kLight; the face colour appears only in the strip at x 122 and
// y 22, just inside the shadow.
void TestButtonPainting::commandButtonUp_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Rgb>("expected");
    QTest::newRow("outer frame top") << QPoint(60, 0) << kDark;
    QTest::newRow("outer frame right") << QPoint(124, 12) << kDark;
    QTest::newRow("corner dot") << QPoint(1, 1) << kDark;
    QTest::newRow("corner dot bottom right") << QPoint(123, 23) << kDark;
    QTest::newRow("corner softening") << QPoint(2, 1) << kFace;
    QTest::newRow("inner left is light") << QPoint(1, 12) << kLight;
    QTest::newRow("highlight top") << QPoint(60, 2) << kHigh;
    QTest::newRow("highlight left") << QPoint(2, 12) << kHigh;
    QTest::newRow("face right") << QPoint(122, 12) << kFace;
    QTest::newRow("face bottom") << QPoint(60, 22) << kFace;
    QTest::newRow("shadow right") << QPoint(123, 12) << kShadow;
    QTest::newRow("shadow bottom") << QPoint(60, 23) << kShadow;
    QTest::newRow("shadow corner") << QPoint(122, 22) << kShadow;
    QTest::newRow("face body") << QPoint(60, 12) << kLight;
}

void TestButtonPainting::commandButtonUp() {
    QFETCH(QPoint, at);
    QFETCH(Rgb, expected);
    // A fresh button is already painted in the up state, so pixels can be read without any input.
    HostedButton button;
    QCOMPARE(button.pixel(at.x(), at.y()), expected);
}

void TestButtonPainting::commandButtonPressedAndDisabled() {
    HostedButton button;
    // A press inside the button repaints it at once: LastState becomes 2, the fill turns 200 grey
    // and two darker inner frames replace the highlight.
    button.core.MouseDown(1, 0, 5, 5);
    QCOMPARE(button.painter().LastState, quint8(2));
    QCOMPARE(button.pixel(60, 12), rgb(200, 200, 200)); // fill
    QCOMPARE(button.pixel(60, 0), kDark);               // outer frame
    QCOMPARE(button.pixel(60, 1), rgb(176, 176, 176));  // first inner frame
    QCOMPARE(button.pixel(2, 12), rgb(192, 192, 192));  // second inner frame
    QCOMPARE(button.pixel(60, 23), rgb(200, 200, 200)); // bottom line

    // Releasing first means the disabled check starts from the up look, which keeps the raised
    // frame of commandButtonUp.
    button.core.MouseUp(1, 0, 5, 5);
    button.core.setEnabled(false);
    QCOMPARE(button.pixel(60, 12), kLight); // disabled keeps the raised look
    QCOMPARE(button.pixel(60, 2), kHigh);
    QCOMPARE(button.pixel(60, 23), kShadow);
}

void TestButtonPainting::commandButtonShape() {
    HostedButton button;
    // The command button's clip region cuts three pixels at each corner, which gives the twelve
    // points below.
    const QRegion region = button.core.state().ButtonRegion;
    for (const QPoint& cut : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(123, 0),
                              QPoint(124, 0), QPoint(124, 1), QPoint(0, 24), QPoint(1, 24),
                              QPoint(0, 23), QPoint(123, 24), QPoint(124, 24), QPoint(124, 23)})
        QVERIFY2(!region.contains(cut),
                 qPrintable(QStringLiteral("%1,%2").arg(cut.x()).arg(cut.y())));
    for (const QPoint& kept : {QPoint(2, 0), QPoint(1, 1), QPoint(60, 12), QPoint(122, 24)})
        QVERIFY(region.contains(kept));
    // Summing the region's rectangles counts its pixels; 125 * 25 minus the 12 corner cuts proves
    // nothing else is removed.
    int pixels = 0;
    for (const QRect& r : region)
        pixels += r.width() * r.height();
    QCOMPARE(pixels, 125 * 25 - 12);

    // Type 6 at 27x25 keeps the full rectangle, with no corners cut.
    HostedButton toolbar(6, {27, 25});
    QCOMPARE(toolbar.core.state().ButtonRegion, QRegion(0, 0, 27, 25));
}

void TestButtonPainting::commandButtonNeverShowsFocus() {
    HostedButton button;
    // Focus leaves the command button's image as it was where a focus frame would sit.
    button.core.GotFocus();
    QCOMPARE(button.pixel(4, 4), kLight);
    QCOMPARE(button.pixel(60, 4), kLight);
}

void TestButtonPainting::toolbarButtonFocusRectangle() {
    HostedButton button(6, {27, 25});
    // At 27x25 the toolbar button's focus rectangle starts 4 pixels in from the top left.
    QCOMPARE(button.core.state().FocusRect, (EdgeRect{4, 4, 23, 21}));
    QCOMPARE(button.pixel(4, 4), kFace);
    button.core.GotFocus();
    // Dotted: every other pixel of the frame inverted, the rest as it was.
    QCOMPARE(button.pixel(4, 4), rgb(15, 15, 15));
    QCOMPARE(button.pixel(5, 4), kFace);
    QCOMPARE(button.pixel(6, 4), rgb(15, 15, 15));
    QCOMPARE(button.pixel(22, 20), rgb(15, 15, 15));
    QCOMPARE(button.pixel(12, 12), kFace); // inside stays
    // Losing focus brings 4,4 back to the face colour.
    button.core.LostFocus();
    QCOMPARE(button.pixel(4, 4), kFace);
}

// Where each look puts the picture's top left. At 27x25, (27 - 16) / 2 = 5 and (25 - 16) / 2 = 4.
// Pressed shifts it one pixel down and right, and disabled draws a shadow-coloured silhouette in
// place.
void TestButtonPainting::toolbarPicturePlaces_data() {
    QTest::addColumn<int>("look"); // 0 up, 1 pressed, 2 disabled
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<Rgb>("colour");
    QTest::newRow("up") << 0 << QPoint(5, 4) << kRed;
    QTest::newRow("pressed one down-right") << 1 << QPoint(6, 5) << kRed;
    QTest::newRow("disabled silhouette") << 2 << QPoint(5, 4) << kShadow;
}

void TestButtonPainting::toolbarPicturePlaces() {
    QFETCH(int, look);
    QFETCH(QPoint, topLeft);
    QFETCH(Rgb, colour);
    HostedButton button(6, {27, 25});
    button.core.setPictureNormal(redIcon());
    // The layout fields hold the up position before any look is applied.
    QCOMPARE(button.painter().PictureX, 5);
    QCOMPARE(button.painter().PictureY, 4);
    if (look == 1)
        button.core.MouseDown(1, 0, 1, 1);
    if (look == 2)
        button.core.setEnabled(false);
    const int x = topLeft.x(), y = topLeft.y();
    QCOMPARE(button.pixel(x, y), colour);
    // Both far corners of the 16x16 square carry the colour, and the pixel just beyond each side
    // does not, which pins the square's exact place.
    QCOMPARE(button.pixel(x + 15, y + 15), colour);
    QVERIFY(button.pixel(x - 1, y + 8) != colour);
    QVERIFY(button.pixel(x + 16, y + 8) != colour);
    QVERIFY(button.pixel(x + 8, y - 1) != colour);
    QVERIFY(button.pixel(x + 8, y + 16) != colour);
}

void TestButtonPainting::captionAndPictureCentredTogether() {
    HostedButton button;
    button.core.setCaption(QStringLiteral("Save"));
    button.core.setPictureNormal(redIcon());
    const ButtonPainter& p = button.painter();
    QCOMPARE(p.PictureY, 4);
    // The picture sits left of the caption rectangle: 16 pixels wide plus a 4-pixel gap.
    QCOMPARE(p.PictureX, p.CaptionRect.left - 16 - 4);
    QCOMPARE(button.pixel(p.PictureX, 4), kRed);
    QCOMPARE(button.pixel(p.PictureX + 15, 19), kRed);
    QCOMPARE(button.pixel(p.PictureX + 16, 12), kLight); // the 4-pixel gap

    // The caption's ink lies inside its rectangle, and there is some.
    bool inked = false;
    // Scan inside the frame, rows 3 to 21 and columns 3 to 120, for dark pixels.
    for (int y = 3; y < 22; ++y) {
        for (int x = 3; x < 121; ++x) {
            const bool inPicture = x >= p.PictureX && x < p.PictureX + 16 && y >= 4 && y < 20;
            // The caption's bounds allow one pixel left of and above the rectangle and include its
            // right and bottom edges.
            const bool inCaption = x >= p.CaptionRect.left - 1 && x <= p.CaptionRect.right &&
                                   y >= p.CaptionRect.top - 1 && y <= p.CaptionRect.bottom;
            if (inPicture || !isDark(button.pixel(x, y)))
                continue;
            QVERIFY2(inCaption, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
            inked = true;
        }
    }
    QVERIFY(inked);
}

void TestButtonPainting::captionMeasuredRightOfThePicture() {
    HostedButton button;
    button.core.setCaption(QStringLiteral("Save"));
    button.core.setPictureNormal(redIcon());
    const ButtonPainter& p = button.painter();
    // Measured from x = 17, centred between 17 and the right edge.
    QCOMPARE(p.CaptionRect.left, 17 + (125 - (17 + p.CaptionWidth)) / 2);
    // The caption rectangle used while pressed is the same one moved one pixel right and down.
    QCOMPARE(p.CaptionRectDown, p.CaptionRect.moved(1, 1));
    QVERIFY(p.CaptionWidth > 0 && p.CaptionHeight > 0);

    // A blank caption centres the picture.
    button.core.setCaption(QStringLiteral("   "));
    QCOMPARE(p.PictureX, (125 - 16) / 2);
}

void TestButtonPainting::repeatedRequestsPaintOnce() {
    HostedButton button;
    ButtonPainter& p = button.painter();
    const int before = p.paintCount;
    // DrawButton returns false and adds no paint when the state matches the last painting and the
    // second argument is false.
    QVERIFY(!p.DrawButton(0, false)); // same state and caption as the last painting
    QVERIFY(!p.DrawButton(0, false));
    QCOMPARE(p.paintCount, before);
    // A true second argument forces a paint in the same state. A new state 2 paints too and a
    // repeat of it does not, so two paints are added in all.
    QVERIFY(p.DrawButton(0, true));
    QVERIFY(p.DrawButton(2, false));
    QVERIFY(!p.DrawButton(2, false));
    QCOMPARE(p.paintCount, before + 2);
}

void TestButtonPainting::nothingPaintedWithoutHeightOrWhileOff() {
    // A zero-height button has a null image, and DrawButton refuses even a forced request, so
    // LastState stays 0.
    HostedButton flat(4, {125, 0});
    QVERIFY(flat.core.image().isNull());
    QVERIFY(!flat.painter().DrawButton(2, true));
    QCOMPARE(flat.painter().LastState, quint8(0));

    HostedButton button;
    // With refresh disabled a press neither paints nor updates LastState, and the body keeps its
    // up colour.
    button.core.DisableRefresh();
    button.core.MouseDown(1, 0, 1, 1);
    QCOMPARE(button.painter().LastState, quint8(0));
    QCOMPARE(button.pixel(60, 12), kLight);
    button.core.MouseUp(1, 0, 1, 1);

    // While painting is off, a new face colour and a press change nothing on the image;
    // Refresh then paints the last painted state again, in the colours of now.
    button.core.Refresh();
    button.core.MouseDown(1, 0, 1, 1);
    QCOMPARE(button.pixel(60, 12), rgb(200, 200, 200));
    button.core.DisableRefresh();
    button.core.setBackColor(rgb(100, 150, 200));
    button.core.MouseUp(1, 0, 1, 1);
    // LastState is still 2 because the release came while painting was off.
    QCOMPARE(button.painter().LastState, quint8(2));
    QCOMPARE(button.pixel(60, 12), rgb(200, 200, 200));
    const int paints = button.painter().paintCount;
    // Refresh adds exactly one paint, again in state 2, and it uses the new back colour.
    button.core.Refresh();
    QCOMPARE(button.painter().paintCount, paints + 1);
    QCOMPARE(button.painter().LastState, quint8(2));
    // A second button pressed in the new colour is the reference: its fill differs from 200 grey,
    // and the refreshed button must match it on the fill and frame pixels.
    HostedButton blue;
    blue.core.setBackColor(rgb(100, 150, 200));
    blue.core.MouseDown(1, 0, 1, 1);
    QVERIFY(blue.pixel(60, 12) != rgb(200, 200, 200));
    for (const QPoint& at : {QPoint(60, 12), QPoint(60, 0), QPoint(60, 1), QPoint(2, 12)})
        QCOMPARE(button.pixel(at.x(), at.y()), blue.pixel(at.x(), at.y()));
}

void TestButtonPainting::checkedButtonLooksPressed() {
    HostedButton button;
    button.core.setCheckBoxBehaviour(true);
    // With checkbox behaviour a true value paints state 2, the pressed fill.
    button.core.setValue(true);
    QCOMPARE(button.painter().LastState, quint8(2));
    QCOMPARE(button.pixel(60, 12), rgb(200, 200, 200));
    // Even a forced DrawButton(0, true) ends in state 2, so the value overrides the requested
    // state.
    QVERIFY(button.painter().DrawButton(0, true));
    QCOMPARE(button.painter().LastState, quint8(2));
    // Hovering keeps the checked button pressed but draws it in the hover colours, with a fill of
    // 215,88,0.
    button.host.over = true;
    button.core.MouseMove(0, 0, 5, 5); // hovered: still pressed, in the hover colours
    QCOMPARE(button.pixel(60, 12), rgb(215, 88, 0));
}

void TestButtonPainting::unknownTypesDrawFaceAndPicture_data() {
    // These types at 80x30 must draw only the flat face and the picture: no frame and no caption
    // ink.
    QTest::addColumn<int>("type");
    QTest::newRow("0") << 0;
    QTest::newRow("15") << 15;
    QTest::newRow("10, picture only") << 10;
}

void TestButtonPainting::unknownTypesDrawFaceAndPicture() {
    QFETCH(int, type);
    HostedButton button(type, {80, 30});
    button.core.setCaption(QStringLiteral("W"));
    button.core.setPictureNormal(redIcon());
    int red = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 80; ++x) {
            const Rgb c = button.pixel(x, y);
            QVERIFY(c == kFace || c == kRed);
            red += c == kRed;
        }
    }
    // Exactly 256 red pixels means the whole 16x16 icon and nothing else.
    QCOMPARE(red, 256);
}

void TestButtonPainting::otherStylesDisabledFrames_data() {
    // The left edge pixel at 0,12 of a disabled 60x24 button, per type.
    QTest::addColumn<int>("type");
    QTest::addColumn<Rgb>("leftEdge");
    QTest::newRow("7 keeps its thin frame") << 7 << kHigh;
    QTest::newRow("8 shows no frame") << 8 << kFace;
    QTest::newRow("12 shows no frame") << 12 << kFace;
    QTest::newRow("13 shows no ellipse") << 13 << kFace;
    QTest::newRow("5 frames in shadow") << 5 << kShadow;
    QTest::newRow("1 keeps its frame") << 1 << kDark;
}

void TestButtonPainting::otherStylesDisabledFrames() {
    QFETCH(int, type);
    QFETCH(Rgb, leftEdge);
    HostedButton button(type, {60, 24});
    button.core.setEnabled(false);
    QCOMPARE(button.pixel(0, 12), leftEdge);
}

void TestButtonPainting::otherStylesShapes_data() {
    // Points each type's region must leave out at 60x24; type 9 cuts nothing.
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<QPoint>>("cut");
    QTest::newRow("1") << 1 << QList<QPoint>{{0, 0}, {59, 0}, {0, 23}, {59, 23}};
    QTest::newRow("14") << 14 << QList<QPoint>{{0, 0}, {59, 0}, {0, 23}, {59, 23}};
    QTest::newRow("5") << 5 << QList<QPoint>{{59, 0}, {0, 23}};
    QTest::newRow("3") << 3 << QList<QPoint>{{1, 0}, {0, 1}, {58, 23}, {59, 22}};
    QTest::newRow("13") << 13 << QList<QPoint>{{0, 0}, {2, 2}, {57, 21}};
    QTest::newRow("9") << 9 << QList<QPoint>{};
}

void TestButtonPainting::otherStylesShapes() {
    QFETCH(int, type);
    QFETCH(QList<QPoint>, cut);
    HostedButton button(type, {60, 24});
    const QRegion region = button.core.state().ButtonRegion;
    for (const QPoint& point : cut)
        QVERIFY(!region.contains(point));
    QVERIFY(region.contains(QPoint(30, 12)));
    if (type == 5)
        QVERIFY(region.contains(QPoint(0, 0)) && region.contains(QPoint(59, 23)));
    // An empty cut list means the region must be the whole rectangle.
    if (cut.isEmpty())
        QCOMPARE(region, QRegion(0, 0, 60, 24));
}

void TestButtonPainting::gradients_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("row");
    QTest::addColumn<Rgb>("expected");
    // Type 3 on RGB(100,100,192), hard bevel: accent (148,148,240), shift -row at row.
    QTest::newRow("3 row 5") << 3 << 5 << rgb(143, 143, 234);
    QTest::newRow("3 row 12") << 3 << 12 << rgb(136, 136, 225);
    // Type 14 from the highlight (255): shifts -2, -5, -7, -9, -12 ... over 25 rows.
    QTest::newRow("14 row 5") << 14 << 5 << rgb(243, 243, 243);
    QTest::newRow("14 row 6") << 14 << 6 << rgb(241, 241, 241);
    QTest::newRow("14 row 10") << 14 << 10 << rgb(232, 232, 232);
}

void TestButtonPainting::gradients() {
    QFETCH(int, type);
    QFETCH(int, row);
    QFETCH(Rgb, expected);
    HostedButton button(type, {125, 25});
    button.core.setSoftBevel(false);
    button.core.setBackColor(rgb(100, 100, 192));
    if (type == 14)
        button.core.setColorScheme(3);
    QCOMPARE(button.pixel(60, row), expected);
}

void TestButtonPainting::defaultButtonCaptionIsBoldOnlyWhilePainting() {
    // Whatever Refresh does for a default button, the stored font must stay plain, the measured
    // width must keep its plain value and redrawing must be enabled again afterwards.
    HostedButton button(14, {125, 25});
    button.core.setCaption(QStringLiteral("Default"));
    const int plainWidth = button.painter().CaptionWidth;
    button.host.asDefault = true;
    button.core.Refresh();
    QVERIFY(!button.core.properties().Font.bold());
    QCOMPARE(button.painter().CaptionWidth, plainWidth);
    QVERIFY(button.core.state().RedrawEnabled);
}

void TestButtonPainting::transparentButtonShowsTheLastCapture() {
    HostedButton button(4, {60, 24});
    button.host.behind = QColor(10, 20, 30);
    // Switching to type 11 shows what lies behind the button, taken from host.behind.
    button.core.setButtonType(11);
    QCOMPARE(button.pixel(30, 2), rgb(10, 20, 30));
    button.host.behind = QColor(200, 100, 50);
    // The press repaints from the capture already held, so the old colour stays until Refresh
    // takes a new capture.
    button.core.MouseDown(1, 0, 1, 1); // a painting, but no new capture
    QCOMPARE(button.pixel(30, 2), rgb(10, 20, 30));
    button.core.Refresh();
    QCOMPARE(button.pixel(30, 2), rgb(200, 100, 50));
}

// QTEST_MAIN supplies main, creating the application object that painting needs and running every
// slot.
QTEST_MAIN(TestButtonPainting)
#include "test_button_painting.moc"
