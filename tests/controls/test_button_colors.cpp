/*
 * Checks the drawn button's colour arithmetic and painting against fixed numbers: the
 * single-colour helpers, the colour set each scheme derives, the hover and pressed fills, how
 * BlitPicture lays a picture over the face, and how a caption yields its access key. Most checks
 * build a HostedButton, which reads a design, lays out and paints once on a ButtonTestHost, then
 * read the painter's colour fields or pixels of core.image(). init installs fixedSystemColor
 * before every test function and cleanup removes it, so the system scheme and system-colour
 * translations come out the same on any desktop.
 */
#include "button_test_host.h"

#include "controls/button_painter_colors.h"

#include <QApplication>
#include <QTest>

using namespace controls;

// Lets Rgb serve as a QTest data column and in QFETCH.
Q_DECLARE_METATYPE(controls::Rgb)

class TestButtonColors : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shiftColor_data();
    void shiftColor();
    void lightenColor_data();
    void lightenColor();
    void translateColor_data();
    void translateColor();
    void schemeColors_data();
    void schemeColors();
    void hoverColorsLastOnlyForThePainting();
    void compositing_data();
    void compositing();
    void oddPictureWidthsCompositeEveryPixel();
    void accessKey_data();
    void accessKey();
};

namespace {

// A fixed desktop so the system scheme gives the same colours everywhere.
qint64 fixedSystemColor(int index) {
    // Indices not listed but within 0 to 30 give rgb(1, 2, 3); anything else gives -1, which
    // TranslateColor turns into 0, as the "unknown system index" row shows.
    switch (index) {
    case kColorHighlight:
        return rgb(0, 120, 215);
    case kColorButtonFace:
        return rgb(240, 240, 240);
    case kColorButtonShadow:
        return rgb(160, 160, 160);
    case kColorButtonText:
        return rgb(0, 0, 0);
    case kColorButtonHighlight:
        return rgb(255, 255, 255);
    case kColor3DDarkShadow:
        return rgb(105, 105, 105);
    case kColor3DLight:
        return rgb(227, 227, 227);
    default:
        return index >= 0 && index <= 30 ? qint64(rgb(1, 2, 3)) : qint64(-1);
    }
}

} // namespace

void TestButtonColors::init() {
    setSystemColorSource(fixedSystemColor);
}

void TestButtonColors::cleanup() {
    // Clears the source again so no later test meets this fixed desktop.
    setSystemColorSource({});
}

void TestButtonColors::shiftColor_data() {
    QTest::addColumn<Rgb>("colour");
    QTest::addColumn<int>("amount");
    QTest::addColumn<bool>("scaleBlue");
    QTest::addColumn<bool>("soft");
    QTest::addColumn<Rgb>("expected");
    // With scaleBlue the blue step depends on blue itself: blue 0 never moves, even by +100, and
    // blue 240 shifted by -5 ends at 234, not 235.
    QTest::newRow("scaled blue down")
        << rgb(100, 100, 192) << -32 << true << false << rgb(68, 68, 160);
    QTest::newRow("blue 0 stays 0") << rgb(100, 100, 0) << -32 << true << false << rgb(68, 68, 0);
    QTest::newRow("blue 0 stays 0 upwards")
        << rgb(0, 0, 0) << 100 << true << false << rgb(100, 100, 0);
    // Each channel is clamped to 0..255 on its own: 250 + 10 stops at 255 while 0 and 128 gain the
    // full 10.
    QTest::newRow("clamped at 0") << rgb(10, 10, 10) << -64 << false << false << rgb(0, 0, 0);
    QTest::newRow("clamped at 255")
        << rgb(250, 0, 128) << 10 << false << false << rgb(255, 10, 138);
    QTest::newRow("scaled blue clamped")
        << rgb(0, 0, 200) << 100 << true << false << rgb(100, 100, 255);
    // soft halves the amount: -32 becomes -16 (100 to 84, 192 to 176), and -25 becomes -12, taking
    // 100 to 88, since the half is cut toward zero.
    QTest::newRow("soft halves") << rgb(100, 100, 192) << -32 << true << true << rgb(84, 84, 176);
    QTest::newRow("soft halves toward zero")
        << rgb(100, 100, 100) << -25 << false << true << rgb(88, 88, 88);
    QTest::newRow("scaled blue truncates toward zero")
        << rgb(0, 0, 240) << -5 << true << false << rgb(0, 0, 234);
    QTest::newRow("zero changes nothing") << rgb(1, 2, 3) << 0 << true << true << rgb(1, 2, 3);
}

void TestButtonColors::shiftColor() {
    QFETCH(Rgb, colour);
    QFETCH(int, amount);
    QFETCH(bool, scaleBlue);
    QFETCH(bool, soft);
    QFETCH(Rgb, expected);
    QCOMPARE(ShiftColor(colour, amount, scaleBlue, soft), expected);
}

void TestButtonColors::lightenColor_data() {
    QTest::addColumn<Rgb>("colour");
    QTest::addColumn<int>("amount");
    QTest::addColumn<Rgb>("expected");
    // Each channel moves toward 255 by the amount: black with 128 gives 128, white has no room to
    // move, and amount 0 leaves the colour unchanged.
    QTest::newRow("selection blue") << rgb(0, 120, 215) << 176 << rgb(176, 213, 242);
    QTest::newRow("black") << rgb(0, 0, 0) << 128 << rgb(128, 128, 128);
    QTest::newRow("white stays") << rgb(255, 255, 255) << 128 << rgb(255, 255, 255);
    QTest::newRow("nothing mixed") << rgb(10, 20, 30) << 0 << rgb(10, 20, 30);
}

void TestButtonColors::lightenColor() {
    QFETCH(Rgb, colour);
    QFETCH(int, amount);
    QFETCH(Rgb, expected);
    QCOMPARE(LightenColor(colour, amount), expected);
}

void TestButtonColors::translateColor_data() {
    QTest::addColumn<OleColor>("colour");
    QTest::addColumn<Rgb>("expected");
    // 33023 turns into rgb(255, 128, 0), the same orange HostedButton sets as its hover colour.
    QTest::newRow("plain orange") << OleColor(33023) << rgb(255, 128, 0);
    // System colours come through fixedSystemColor, installed by init, so index 15 gives the 240
    // grey set there.
    QTest::newRow("button face") << systemColor(15) << rgb(240, 240, 240);
    QTest::newRow("button text") << systemColor(18) << rgb(0, 0, 0);
    QTest::newRow("unknown system index") << systemColor(99) << Rgb(0);
    // The palette-index form yields 0 here, while the palette-relative form keeps its low three
    // bytes as the colour.
    QTest::newRow("palette index needs a palette") << OleColor(0x01000005) << Rgb(0);
    QTest::newRow("palette relative") << OleColor(0x02FF0000) << Rgb(0xFF0000);
    QTest::newRow("not a colour") << OleColor(0x7F000000) << Rgb(0);
}

void TestButtonColors::translateColor() {
    QFETCH(OleColor, colour);
    QFETCH(Rgb, expected);
    QCOMPARE(TranslateColor(colour), expected);
}

void TestButtonColors::schemeColors_data() {
    QTest::addColumn<int>("scheme");
    QTest::addColumn<bool>("soft");
    QTest::addColumn<OleColor>("back");
    QTest::addColumn<QList<Rgb>>("expected"); // face light highlight shadow dark
                                              // hotframe hotfill accent
    QTest::newRow("own grey, soft")
        << 2 << true << OleColor(15790320)
        << QList<Rgb>{rgb(240, 240, 240), rgb(255, 255, 255), rgb(255, 255, 255),
                      rgb(208, 208, 208), rgb(144, 144, 144), rgb(176, 176, 176),
                      rgb(240, 240, 240), rgb(255, 255, 255)};
    QTest::newRow("own orange, soft")
        << 2 << true << OleColor(33023)
        << QList<Rgb>{rgb(255, 128, 0), rgb(255, 143, 15), rgb(255, 151, 23), rgb(223, 96, 0),
                      rgb(159, 32, 0),  rgb(191, 64, 0),   rgb(255, 128, 0),  rgb(255, 152, 24)};
    QTest::newRow("own grey, hard")
        << 2 << false << OleColor(15790320)
        << QList<Rgb>{rgb(240, 240, 240), rgb(255, 255, 255), rgb(255, 255, 255),
                      rgb(176, 176, 176), rgb(48, 48, 48),    rgb(112, 112, 112),
                      rgb(240, 240, 240), rgb(255, 255, 255)};
    // Scheme 3 ignores the back colour: 33023 is given, yet fixed greys and a navy hot frame come
    // back.
    QTest::newRow("fixed grey") << 3 << false << OleColor(33023)
                                << QList<Rgb>{rgb(192, 192, 192), rgb(223, 223, 223),
                                              rgb(255, 255, 255), rgb(128, 128, 128),
                                              rgb(0, 0, 0),       rgb(0, 0, 128),
                                              rgb(173, 173, 209), rgb(240, 240, 240)};
    // Scheme 1 reads fixedSystemColor; its hot fill 176, 213, 242 is the highlight lightened by
    // 176, the same numbers as the "selection blue" LightenColor row.
    QTest::newRow("system") << 1 << false << OleColor(33023)
                            << QList<Rgb>{rgb(240, 240, 240), rgb(227, 227, 227),
                                          rgb(255, 255, 255), rgb(160, 160, 160),
                                          rgb(105, 105, 105), rgb(0, 120, 215),
                                          rgb(176, 213, 242), rgb(255, 255, 255)};
    // An unknown scheme number, 7, falls back to the system set.
    QTest::newRow("unknown scheme is the system's")
        << 7 << false << OleColor(33023)
        << QList<Rgb>{rgb(240, 240, 240), rgb(227, 227, 227), rgb(255, 255, 255),
                      rgb(160, 160, 160), rgb(105, 105, 105), rgb(0, 120, 215),
                      rgb(176, 213, 242), rgb(255, 255, 255)};
}

void TestButtonColors::schemeColors() {
    QFETCH(int, scheme);
    QFETCH(bool, soft);
    QFETCH(OleColor, back);
    QFETCH(QList<Rgb>, expected);
    HostedButton button;
    // Soft bevel and back colour are set before the scheme, and nothing else runs before the
    // painter's fields are read, so the setters alone must bring them up to date.
    button.core.setSoftBevel(soft);
    button.core.setBackColor(back);
    button.core.setColorScheme(scheme);
    const ButtonPainter& p = button.painter();
    const QList<Rgb> actual{p.FaceColor,       p.LightColor,    p.HighlightColor, p.ShadowColor,
                            p.DarkShadowColor, p.HotFrameColor, p.HotFillColor,   p.AccentColor};
    QCOMPARE(actual, expected);
    // The mask colour is the 192 grey whatever the scheme.
    QCOMPARE(p.MaskRGB, rgb(192, 192, 192));
}

void TestButtonColors::hoverColorsLastOnlyForThePainting() {
    HostedButton button;
    button.host.over = true;
    // With host.over set, a move marks the button as hovered and repaints it.
    button.core.MouseMove(0, 0, 5, 5);
    QVERIFY(button.core.state().IsOver);
    // The painting used the hover face; afterwards the colours are the own face's again.
    QCOMPARE(button.pixel(60, 12), rgb(255, 143, 15));
    // The painter's LightColor is the grey set's white again and BackColor is still the design's
    // 15790320, so hovering changed neither for good.
    QCOMPARE(button.painter().LightColor, rgb(255, 255, 255));
    QCOMPARE(button.core.properties().BackColor, OleColor(15790320));
    button.core.MouseDown(1, 0, 5, 5);
    QCOMPARE(button.pixel(60, 12), rgb(215, 88, 0)); // the pressed fill, hovered
    // With the pointer gone, the over-timer tick ends the hover; a full press and release, then
    // another press, show the pressed fill without hover.
    button.host.over = false;
    button.core.OverTimerTick();
    button.core.MouseDown(1, 0, 5, 5);
    button.core.MouseUp(1, 0, 5, 5);
    button.core.MouseDown(1, 0, 5, 5);
    QCOMPARE(button.pixel(60, 12), rgb(200, 200, 200)); // the pressed fill, not hovered
}

void TestButtonColors::compositing_data() {
    QTest::addColumn<Rgb>("source");
    QTest::addColumn<bool>("useMask");
    QTest::addColumn<qint64>("tint");
    QTest::addColumn<bool>("darkOnly");
    QTest::addColumn<bool>("greyscale");
    QTest::addColumn<bool>("blend");
    QTest::addColumn<Rgb>("background");
    QTest::addColumn<Rgb>("expected");
    // -1 as tint means no tint.
    const qint64 none = -1;
    const Rgb black = rgb(0, 0, 0), white = rgb(255, 255, 255), blue = rgb(0, 0, 255);
    QTest::newRow("plain") << rgb(10, 20, 30) << true << none << false << false << false << white
                           << rgb(10, 20, 30);
    // With the mask on, a source equal to MaskRGB lets the background show through; one step off
    // in blue is drawn.
    QTest::newRow("mask colour is transparent")
        << rgb(192, 192, 192) << true << none << false << false << false << blue << blue;
    QTest::newRow("one off the mask is drawn") << rgb(192, 192, 193) << true << none << false
                                               << false << false << blue << rgb(192, 192, 193);
    QTest::newRow("mask off draws the mask colour") << rgb(192, 192, 192) << false << none << false
                                                    << false << false << blue << rgb(192, 192, 192);
    // Greyscale weighs green far above red: pure red gives 76, pure green 150.
    QTest::newRow("greyscale red ties to even")
        << rgb(255, 0, 0) << true << none << false << true << false << white << rgb(76, 76, 76);
    QTest::newRow("greyscale green")
        << rgb(0, 255, 0) << true << none << false << true << false << white << rgb(150, 150, 150);
    QTest::newRow("greyscale of the mask grey, mask off")
        << rgb(192, 192, 192) << false << none << false << true << false << white
        << rgb(192, 192, 192);
    // With darkOnly the channel sum decides: 128 * 3 = 384 takes the tint and 385 keeps the
    // background, whatever the source's own colour.
    QTest::newRow("dark only takes the tint at 384")
        << rgb(128, 128, 128) << true << qint64(rgb(1, 2, 3)) << true << false << false << white
        << rgb(1, 2, 3);
    QTest::newRow("dark only keeps the background at 385")
        << rgb(129, 128, 128) << true << qint64(rgb(1, 2, 3)) << true << false << false << white
        << white;
    // Without darkOnly the tint paints every unmasked pixel, even near-white 250s.
    QTest::newRow("tint silhouette") << rgb(250, 250, 250) << true << qint64(rgb(1, 2, 3)) << false
                                     << false << false << white << rgb(1, 2, 3);
    // Blending gives the source two thirds and the background one third: white on black gives 170,
    // black on white 85.
    QTest::newRow("blend light over dark")
        << white << true << none << false << false << true << black << rgb(170, 170, 170);
    QTest::newRow("blend dark over light")
        << black << true << none << false << false << true << white << rgb(85, 85, 85);
}

void TestButtonColors::compositing() {
    QFETCH(Rgb, source);
    QFETCH(bool, useMask);
    QFETCH(qint64, tint);
    QFETCH(bool, darkOnly);
    QFETCH(bool, greyscale);
    QFETCH(bool, blend);
    QFETCH(Rgb, background);
    QFETCH(Rgb, expected);
    HostedButton button;
    button.core.setUseMaskColor(useMask);
    ButtonPainter& painter = button.painter();
    // A 2 x 2 background under a 1 x 1 picture, so the neighbour at (11, 10) shows whether
    // anything spilled past the picture.
    painter.DrawRect(10, 10, 2, 2, background, false);
    QImage bitmap(1, 1, QImage::Format_RGB32);
    bitmap.setPixel(0, 0, toQRgb(source));
    painter.BlitPicture(10, 10, 1, 1, ButtonPicture::bitmap(bitmap), painter.MaskRGB, tint,
                        darkOnly, greyscale, blend);
    QCOMPARE(button.pixel(10, 10), expected);
    QCOMPARE(button.pixel(11, 10), background); // only the picture's own pixels
}

void TestButtonColors::oddPictureWidthsCompositeEveryPixel() {
    HostedButton button;
    // Odd widths, with -1 as width and height so the picture's own size is used; the face is
    // repainted blue before each width, so pixels left from the previous pass cannot count.
    for (int width : {15, 13, 17}) {
        QImage bitmap(width, 3, QImage::Format_RGB32);
        bitmap.fill(qRgb(200, 0, 0));
        button.painter().DrawRect(0, 0, 125, 25, rgb(0, 0, 255), false);
        button.painter().BlitPicture(5, 5, -1, -1, ButtonPicture::bitmap(bitmap), 0xC0C0C0, -1,
                                     false, false, false);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < width; ++x)
                QCOMPARE(button.pixel(5 + x, 5 + y), rgb(200, 0, 0));
            // The first pixel past the picture must still be blue, so no more than the picture's
            // width is drawn.
            QCOMPARE(button.pixel(5 + width, 5 + y), rgb(0, 0, 255));
        }
    }
}

void TestButtonColors::accessKey_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key");
    // The key is the letter after the first single ampersand, lowercased; "&&" is a literal
    // ampersand and is skipped, and an ampersand with nothing after it gives no key.
    QTest::newRow("first letter") << "&Save"
                                  << "s";
    QTest::newRow("inside") << "E&xit"
                            << "x";
    QTest::newRow("literal ampersand") << "A&&B"
                                       << "";
    QTest::newRow("key after a literal ampersand") << "A&&B&C"
                                                   << "c";
    QTest::newRow("two pairs") << "A&&B&&C"
                               << "";
    QTest::newRow("trailing ampersand") << "Save&"
                                        << "";
    QTest::newRow("one character") << "&"
                                   << "";
    QTest::newRow("none") << "Save"
                          << "";
    QTest::newRow("only the first counts") << "&Open &File"
                                           << "o";
}

void TestButtonColors::accessKey() {
    QFETCH(QString, caption);
    QFETCH(QString, key);
    HostedButton button;
    button.core.setCaption(caption);
    // A null QChar means no key and is compared as an empty string.
    const QChar actual = button.painter().SetAccessKey();
    QCOMPARE(actual.isNull() ? QString() : QString(actual), key);
}

QTEST_MAIN(TestButtonColors)
#include "test_button_colors.moc"
