#pragma once

#include "controls/drawn_button_core.h"

#include <QColor>
#include <QStringList>

// A window stand-in for the drawn button's logic: a settable client size and pointer
// position, and a log of everything the button raises or asks for.
class ButtonTestHost : public controls::GumbHost {
public:
    QSize size{125, 25};
    bool over = false;
    bool asDefault = false;
    QStringList log;
    int overTimerRuns = 0;
    int pushes = 0;
    QColor behind;     // what a transparent button finds behind it
    double dpi = 96.0; // the screen's dots per inch, times its scale

    QImage captureBackground(QSize size) override {
        if (!behind.isValid())
            return {};
        QImage copy(size, QImage::Format_RGB32);
        copy.fill(behind);
        return copy;
    }

    QSize clientSize() const override { return size; }
    double dotsPerInch() const override { return dpi; }
    bool isMouseOver() const override { return over; }
    bool displayAsDefault() const override { return asDefault; }
    void startOverTimer() override { ++overTimerRuns; }
    void stopOverTimer() override { --overTimerRuns; }
    void pushImage() override { ++pushes; }
    void raiseClick() override { log << QStringLiteral("Click"); }
    void raiseMouseDown(int& b, int& s, float& x, float& y) override {
        log << QStringLiteral("MouseDown %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y);
    }
    void raiseMouseUp(int& b, int&, float&, float&) override {
        log << QStringLiteral("MouseUp %1").arg(b);
    }
    void raiseMouseOver() override { log << QStringLiteral("MouseOver"); }
    void raiseMouseOut() override { log << QStringLiteral("MouseOut"); }
    void moveFocus(bool forward) override {
        log << (forward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab"));
    }
};

// A button of the program's kind (scheme 2, soft bevel, grey face, orange hover) on a
// test host, laid out and painted once.
struct HostedButton {
    ButtonTestHost host;
    controls::GumbCore core{host};

    explicit HostedButton(int type = 4, QSize size = {125, 25}) {
        host.size = size;
        controls::PropertyBag design;
        design.set(QStringLiteral("BTYPE"), type)
            .set(QStringLiteral("COLTYPE"), 2)
            .set(QStringLiteral("SOFT"), -1)
            .set(QStringLiteral("BCOL"), 15790320)
            .set(QStringLiteral("BCOLO"), 33023)
            .set(QStringLiteral("FCOL"), 0)
            .set(QStringLiteral("FCOLO"), 0);
        core.ReadProperties(design);
        core.Resize();
    }
    controls::ButtonPainter& painter() { return core.painter(); }
    controls::Rgb pixel(int x, int y) const { return controls::fromQRgb(core.image().pixel(x, y)); }
};
