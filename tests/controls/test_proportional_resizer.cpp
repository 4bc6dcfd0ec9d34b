/*
 * Checks the proportional resizer against a hand-laid form. It covers which controls the resizer
 * records when the window is first shown, and how it moves, sizes and re-fonts them as the window
 * grows or shrinks. It also covers a minimum size, a kept aspect ratio, disabling, minimizing and
 * stored design properties. Each test builds a fresh Form and shows it, so the layout at load
 * becomes the base, then resizes and compares against geometries worked out from the width and
 * height factors. The twips helpers are checked on their own against the 1440 twips per inch rule.
 */
#include "controls/drawn_button.h"
#include "controls/drawn_button_designs.h"
#include "controls/proportional_resizer.h"
#include "controls/twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace controls;

namespace {

// A fixed family and fractional point sizes such as 8.25 and 9.75, so font scaling is checked on
// exact, known sizes rather than on the platform default.
QFont pointFont(double size) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(size);
    return font;
}

// A window laid out by hand, as the program's windows are: a button, a label tagged to
// stay, a group box with a child, a tab widget with a control on each page, and a panel
// whose child a layout places.
struct Form {
    QWidget window;
    // Created last in the constructor, after every control exists; the tests show it has recorded
    // nothing until the window is shown.
    AutoResize* resizer;
    Gumb* button;
    QLabel* kept;
    QGroupBox* frame;
    QLabel* inFrame;
    QTabWidget* tabs;
    QLabel* onPage1;
    QLabel* onPage2;
    QWidget* panel;
    QLabel* inLayout;

    Form() {
        window.resize(480, 360);
        button = new Gumb(&window, commandButtonDesign(QStringLiteral("Save")));
        button->setGeometry(10, 10, 100, 30);
        button->setFont(pointFont(10));
        kept = new QLabel(QStringLiteral("stays"), &window);
        kept->setGeometry(400, 300, 60, 20);
        kept->setFont(pointFont(9));
        // Tagged before the resizer exists, which keeps this label out of the recorded set, so its
        // place and 9 pt font never change.
        AutoResize::keepInPlace(kept);
        frame = new QGroupBox(QStringLiteral("Frame"), &window);
        frame->setGeometry(10, 60, 200, 150);
        frame->setFont(pointFont(8.25));
        inFrame = new QLabel(QStringLiteral("inside"), frame);
        inFrame->setGeometry(15, 25, 101, 33);
        inFrame->setFont(pointFont(9.75));
        tabs = new QTabWidget(&window);
        tabs->setGeometry(230, 60, 220, 150);
        onPage1 = new QLabel(QStringLiteral("one"));
        onPage2 = new QLabel(QStringLiteral("two"));
        auto* page1 = new QWidget;
        auto* page2 = new QWidget;
        // The labels sit on plain page widgets. The tab widget places the pages, so the pages are
        // not recorded, but the labels on both pages are, even the one on the hidden page.
        onPage1->setParent(page1);
        onPage2->setParent(page2);
        onPage1->setGeometry(5, 5, 50, 20);
        onPage2->setGeometry(7, 9, 50, 20);
        tabs->addTab(page1, QStringLiteral("1"));
        tabs->addTab(page2, QStringLiteral("2"));
        panel = new QWidget(&window);
        panel->setGeometry(10, 230, 300, 60);
        // Placed by the panel's layout rather than by hand, so the resizer leaves it out.
        inLayout = new QLabel(QStringLiteral("laid out"));
        (new QVBoxLayout(panel))->addWidget(inLayout);
        resizer = new AutoResize(&window);
    }

    bool show() {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // A shown window's resize reaches the widget asynchronously, so this waits up to two seconds
    // for the new size and reports whether it arrived.
    bool resizeTo(QSize size) {
        window.resize(size);
        return QTest::qWaitFor([&] { return window.size() == size; }, 2000);
    }
};

// Holds geometries and point sizes in the order of the widget list, so the defaulted equality
// compares each control's place and font at once.
struct Snapshot {
    QList<QRect> geometries;
    QList<double> fonts;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot snapshot(const QList<QWidget*>& widgets) {
    Snapshot s;
    for (QWidget* w : widgets) {
        s.geometries << w->geometry();
        s.fonts << w->font().pointSizeF();
    }
    return s;
}

} // namespace

class TestProportionalResizer : public QObject {
    Q_OBJECT

private slots:
    void twipsConversions_data();
    void twipsConversions();
    void recordsTheWindowsControls();
    void widthOnlyGrowthKeepsFonts();
    void proportionalGrowthScalesFonts();
    void shrinkingShrinksFontsByTheSmallerFactor();
    void minimumSizeHeld();
    void loadSizeRestoresEveryControlExactly();
    void taggedControlsStay();
    void disabledResizerDoesNothing();
    void minimizedDoesNothingAndRestoringRescales();
    void resizeBeforeLoadMovesNothing();
    void mainWindowScalesItsCentralArea();
    void aspectRatioKept();
    void storedProperties();
};

// Pixels are twips times dpi over 1440, rounded to nearest. So 3000 twips at 120 dpi give 3000 ×
// 120 / 1440 = 250. At 96 dpi, 22 twips give 1.47, which rounds to 1, while 22.5 give exactly 1.5,
// which rounds up to 2.
void TestProportionalResizer::twipsConversions_data() {
    QTest::addColumn<double>("twips");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("pixels");
    QTest::newRow("one pixel at 96") << 15.0 << 96.0 << 1;
    QTest::newRow("minimum height at 96") << 3000.0 << 96.0 << 200;
    QTest::newRow("minimum width at 96") << 4800.0 << 96.0 << 320;
    QTest::newRow("at 120 dpi") << 3000.0 << 120.0 << 250;
    QTest::newRow("at 144 dpi") << 400.0 << 144.0 << 40;
    QTest::newRow("rounds to nearest") << 22.0 << 96.0 << 1;
    QTest::newRow("rounds half up") << 22.5 << 96.0 << 2;
}

void TestProportionalResizer::twipsConversions() {
    QFETCH(double, twips);
    QFETCH(double, dpi);
    QFETCH(int, pixels);
    QCOMPARE(twipsToPixels(twips, dpi), pixels);
    QCOMPARE(pixelsToTwips(1, 96), 15.0);
    // twipsRect sizes its rect by the same conversion as twipsToPixels with its default dpi.
    QCOMPARE(twipsRect(150, 300, 1500, 375).size(), QSize(twipsToPixels(1500), twipsToPixels(375)));
}

// Seven controls are recorded on show: the button, the group box and its child, the tab widget,
// both page labels, and the panel. The tagged label, the laid-out label and the tab pages are left
// out.
void TestProportionalResizer::recordsTheWindowsControls() {
    Form f;
    QCOMPARE(f.resizer->ControlCount(), 0);
    QVERIFY(f.show());
    QVERIFY(f.resizer->isRecorded(f.button));
    QVERIFY(f.resizer->isRecorded(f.frame));
    QVERIFY(f.resizer->isRecorded(f.inFrame));
    QVERIFY(f.resizer->isRecorded(f.tabs));
    QVERIFY(f.resizer->isRecorded(f.onPage1));
    QVERIFY(f.resizer->isRecorded(f.onPage2));
    QVERIFY(f.resizer->isRecorded(f.panel));
    QVERIFY(!f.resizer->isRecorded(f.kept));     // tagged to stay
    QVERIFY(!f.resizer->isRecorded(f.inLayout)); // its layout places it
    QVERIFY(!f.resizer->isRecorded(f.tabs->widget(0)));
    QCOMPARE(f.resizer->ControlCount(), 7);
}

// Doubling only the width doubles x and width (10 → 20, 100 → 200) while y and height stay. Fonts
// keep their sizes because the height did not grow.
void TestProportionalResizer::widthOnlyGrowthKeepsFonts() {
    Form f;
    QVERIFY(f.show());
    QVERIFY(f.resizeTo({960, 360}));
    QCOMPARE(f.button->geometry(), QRect(20, 10, 200, 30));
    QCOMPARE(f.inFrame->geometry(), QRect(30, 25, 202, 33));
    QCOMPARE(f.onPage2->geometry(), QRect(14, 9, 100, 20));
    QCOMPARE(f.button->font().pointSizeF(), 10.0);
    QCOMPARE(f.inFrame->font().pointSizeF(), 9.75);
}

// Both factors are 1.5, so every font grows by 1.5. That includes the font held in the button's
// own properties, which shows the button laid its caption out again.
void TestProportionalResizer::proportionalGrowthScalesFonts() {
    Form f;
    QVERIFY(f.show());
    QVERIFY(f.resizeTo({720, 540}));
    QCOMPARE(f.button->geometry(), QRect(15, 15, 150, 45));
    QCOMPARE(f.frame->geometry(), QRect(15, 90, 300, 225));
    QCOMPARE(f.inFrame->geometry(), QRect(23, 38, 152, 50)); // 22.5, 37.5, 151.5, 49.5
    QCOMPARE(f.button->font().pointSizeF(), 15.0);
    QCOMPARE(f.frame->font().pointSizeF(), 8.25 * 1.5);
    QCOMPARE(f.button->core().properties().Font.pointSizeF(), 15.0); // the button relaid
}

// Width scales by 0.8 and height by 0.9. Positions use each factor on its own axis (10 → 8 across,
// 10 → 9 down), but the font takes the smaller factor, 0.8, worked in float, so the expected size
// repeats that float division.
void TestProportionalResizer::shrinkingShrinksFontsByTheSmallerFactor() {
    Form f;
    QVERIFY(f.show());
    QVERIFY(f.resizeTo({384, 324})); // 0.8 wide, 0.9 high
    QCOMPARE(f.button->geometry(), QRect(8, 9, 80, 27));
    QCOMPARE(f.button->font().pointSizeF(), 10.0 * double(384.0f / 480.0f));
}

// A request for 100 by 50 is held at the minimum of 4800 by 3000 twips, which is 320 by 200 pixels
// at 96 dpi, measured on the outer frame. The short wait lets the window settle before the check.
void TestProportionalResizer::minimumSizeHeld() {
    Form f;
    QVERIFY(f.show());
    const QSize minimum(twipsToPixels(4800), twipsToPixels(3000));
    f.window.resize(100, 50);
    QTest::qWait(50);
    QVERIFY(f.window.frameGeometry().width() >= minimum.width());
    QVERIFY(f.window.frameGeometry().height() >= minimum.height());
    // Controls follow the size the window was held at, not the one asked for.
    QTRY_COMPARE(f.button->width(), qRound(100.0f * float(f.window.width()) / 480.0f));
}

// Returning to the load size must bring back every rect and font exactly. That holds only if each
// resize is computed from the sizes recorded at load, not from the previous step's rounded values.
void TestProportionalResizer::loadSizeRestoresEveryControlExactly() {
    Form f;
    QVERIFY(f.show());
    const QList<QWidget*> all{f.button,  f.frame,   f.inFrame, f.tabs,
                              f.onPage1, f.onPage2, f.panel,   f.kept};
    const Snapshot atLoad = snapshot(all);
    for (const QSize& size : {QSize(977, 353), QSize(333, 611), QSize(1021, 1003), QSize(321, 201),
                              QSize(713, 419), QSize(487, 361)}) {
        QVERIFY(f.resizeTo(size));
    }
    QVERIFY(f.resizeTo({480, 360}));
    QCOMPARE(snapshot(all), atLoad);
}

void TestProportionalResizer::taggedControlsStay() {
    Form f;
    QVERIFY(f.show());
    const QRect place = f.kept->geometry();
    QVERIFY(f.resizeTo({900, 700}));
    QCOMPARE(f.kept->geometry(), place);
    QCOMPARE(f.kept->font().pointSizeF(), 9.0);
}

// Disabled before the window is shown, the resizer leaves the button at its load rect through a
// resize.
void TestProportionalResizer::disabledResizerDoesNothing() {
    Form f;
    f.resizer->setEnabled(false);
    QVERIFY(f.show());
    QVERIFY(f.resizeTo({900, 700}));
    QCOMPARE(f.button->geometry(), QRect(10, 10, 100, 30));
}

// Resizes while minimized are ignored. On restore the controls catch up to 960 by 720, a factor of
// 2, so the button goes from (10, 10, 100, 30) to (20, 20, 200, 60).
void TestProportionalResizer::minimizedDoesNothingAndRestoringRescales() {
    Form f;
    QVERIFY(f.show());
    f.window.setWindowState(Qt::WindowMinimized);
    QVERIFY(f.window.isMinimized());
    QVERIFY(f.resizeTo({960, 720}));
    QCOMPARE(f.button->geometry(), QRect(10, 10, 100, 30));
    f.window.setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(f.button->geometry(), QRect(20, 20, 200, 60));
}

// Resizing before show moves nothing, and the rects at show become the base. A later 480 by 360
// window is half of the 960 by 720 base, so the button halves to (5, 5, 50, 15).
void TestProportionalResizer::resizeBeforeLoadMovesNothing() {
    Form f;
    f.resizer->ResizeControls();
    f.window.resize(960, 720); // not shown yet: nothing recorded
    QCOMPARE(f.button->geometry(), QRect(10, 10, 100, 30));
    QVERIFY(f.show());
    QCOMPARE(f.button->geometry(), QRect(10, 10, 100, 30)); // the layout at load is the base
    QVERIFY(f.resizeTo({480, 360}));
    QCOMPARE(f.button->geometry(), QRect(5, 5, 50, 15));
}

// Factors come from the central widget's area. Growing the window by that area's own width doubles
// the area across, so the label goes from x 40, width 80 to x 80, width 160. The status bar is not
// recorded.
void TestProportionalResizer::mainWindowScalesItsCentralArea() {
    QMainWindow window;
    auto* central = new QWidget;
    window.setCentralWidget(central);
    window.statusBar()->showMessage(QStringLiteral("ready"));
    auto* control = new QLabel(QStringLiteral("x"), central);
    control->setGeometry(40, 20, 80, 20);
    auto* resizer = new AutoResize(&window);
    window.resize(480, 360);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!resizer->isRecorded(window.statusBar()));
    const QSize area = central->size();
    window.resize(480 + area.width(), 360);
    QTRY_COMPARE(control->geometry(), QRect(80, 20, 160, 20));
}

// The ratio is outer height over outer width, frame included. Resizing the client to 800 wide sets
// the outer height to round(outer width × ratio); the client height is that less the frame, and
// the button is scaled from it. Turning the option off resets the ratio to 0.
void TestProportionalResizer::aspectRatioKept() {
    Form f;
    QVERIFY(f.show());
    f.resizer->setKeepAspectRatio(true);
    const QSize outer = f.window.frameGeometry().size();
    const QSize frame = outer - f.window.size();
    const double ratio = double(outer.height()) / outer.width();
    QCOMPARE(f.resizer->AspectRatioValue(), ratio);
    f.window.resize(800, 300);
    // The outer height follows the outer width.
    const int height = qRound((800 + frame.width()) * ratio) - frame.height();
    QTRY_COMPARE(f.window.size(), QSize(800, height));
    QTRY_COMPARE(f.button->height(), qRound(30.0f * float(height) / 360.0f));
    f.resizer->setKeepAspectRatio(false);
    QCOMPARE(f.resizer->AspectRatioValue(), 0.0);
}

// Default values are not written, but the aspect ratio is written even for defaults. In the design
// bag, -1 reads as true and 0 as false, and the written keys come out in a fixed order.
void TestProportionalResizer::storedProperties() {
    QWidget window;
    AutoResize defaults(&window);
    PropertyBag written;
    defaults.WriteProperties(written);
    QCOMPARE(written.keys(), QStringList{"AspectRatioValue"}); // defaults leave no entry

    PropertyBag design;
    design.set(QStringLiteral("HMin"), 4000)
        .set(QStringLiteral("WMin"), 6000)
        .set(QStringLiteral("FontResizable"), 0)
        .set(QStringLiteral("KeepAspectRatio"), -1)
        .set(QStringLiteral("AspectRatioValue"), 0.5)
        .set(QStringLiteral("Enabled"), 0);
    AutoResize stored(&window, design);
    QCOMPARE(stored.HMin(), 4000);
    QCOMPARE(stored.WMin(), 6000);
    QVERIFY(!stored.FontResizable());
    QVERIFY(stored.KeepAspectRatio());
    QCOMPARE(stored.AspectRatioValue(), 0.5); // the stored ratio wins over the computed one
    QVERIFY(!stored.Enabled());
    PropertyBag again;
    stored.WriteProperties(again);
    QCOMPARE(again.keys(), (QStringList{"FontResizable", "KeepAspectRatio", "AspectRatioValue",
                                        "HMin", "WMin", "Enabled"}));
    QCOMPARE(stored.objectName(), QStringLiteral("Resize"));
}

QTEST_MAIN(TestProportionalResizer)
#include "test_proportional_resizer.moc"
