// The drawn button on a screen scaled by 2: it paints in the screen's own pixels, so its
// text and pictures are as sharp as the rest of the window.
#include "controls/drawn_button.h"
#include "controls/drawn_button_designs.h"
#include "controls/drawn_button_pictures.h"

#include <QApplication>
#include <QTest>

using namespace controls;

class TestDrawnButtonScaled : public QObject {
    Q_OBJECT

private slots:
    void paintsInTheScreensPixels() {
        QWidget window;
        window.resize(200, 100);
        auto* toolbar =
            new Gumb(&window, toolbarButtonDesign(commandPicture(CommandPicture::Delete)));
        toolbar->setGeometry(10, 10, 27, 25);
        auto* command = new Gumb(&window, commandButtonDesign(QStringLiteral("Save")));
        command->setGeometry(50, 10, 100, 25);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(toolbar->devicePixelRatioF(), 2.0);

        QCOMPARE(toolbar->image().size(), QSize(54, 50));
        QCOMPARE(toolbar->core().painter().PictureWidth, 32);
        // What the window shows is the image, one pixel to one screen pixel.
        QImage shown = toolbar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(54, 50));
        shown.setDevicePixelRatio(1.0);
        QCOMPARE(shown, toolbar->image().convertToFormat(QImage::Format_RGB32));

        // The caption is drawn at the screen's scale too: twice as tall as at 96 dpi.
        QCOMPARE(command->image().size(), QSize(200, 50));
        QFont font = command->font();
        const int unscaled = QFontMetrics(font).height();
        QVERIFY(command->core().painter().CaptionHeight >= 2 * unscaled - 2);

        // The framed style's cut corners stay outside the window's shape.
        const QRegion shape = command->mask();
        for (const QPoint& cut : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 24), QPoint(99, 24)})
            QVERIFY(!shape.contains(cut));
        for (const QPoint& kept : {QPoint(1, 0), QPoint(0, 1), QPoint(98, 24), QPoint(50, 12)})
            QVERIFY(shape.contains(kept));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestDrawnButtonScaled test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_drawn_button_scaled.moc"
