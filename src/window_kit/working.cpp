/*
 * Keeps one progress window at a time in a file-scope pointer. Open builds it on the first call
 * and starts its 100 ms timer; later calls only show and raise it. Close sets the window's closing
 * flag before closing it, which is what lets closeEvent accept: the timer stops, the pointer is
 * cleared and the window registered by setMainWindow is enabled again. Each tick widens the bar by
 * 30 twips and drops it to zero once it nears the window's outer width, so it keeps restarting
 * until Close.
 */
#include "window_kit/working.h"

#include "window_kit/fonts.h"
#include "window_kit/window_placement.h"

#include "controls/twips.h"

#include <QCloseEvent>

using controls::twipsRect;

namespace window_kit {

namespace {
// The one open window, or null; cleared in closeEvent because the window deletes itself on close,
// so the next Open must build a new one.
Working* openWindow = nullptr;
// A QPointer turns null when the registered window is destroyed, so enableMainWindow then does
// nothing instead of touching a deleted widget.
QPointer<QWidget> mainWindow;

void enableMainWindow() {
    if (mainWindow)
        mainWindow->setEnabled(true);
}
} // namespace

Working::Working() : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Working"));
    // Every accepted close deletes the window, which is why closeEvent drops openWindow.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(controls::twipsSize(5745, 1995));

    const QString highlight = palette().color(QPalette::Highlight).name();
    Shape1 = new QFrame(this);
    Shape1->setGeometry(twipsRect(120, 240, 5535, 975));
    Shape1->setStyleSheet(
        QStringLiteral("border: 1px solid %1; border-radius: 8px;").arg(highlight));
    Shape2 = new QFrame(this);
    Shape2->setGeometry(twipsRect(120, 1320, 5535, 615));
    Shape2->setStyleSheet(QStringLiteral("border: 1px solid %1;").arg(highlight));

    Label1 = new QLabel(QStringLiteral("Please wait. Working !"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(240, 480, 5295, 615));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(designFont(QStringLiteral("MS Sans Serif"), 17.25));
    Label1->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // The bar starts at barTwips_'s initial 135 twips, so it is visible before the first tick.
    Label2->setGeometry(twipsRect(240, 1440, barTwips_, 375));
    Label2->setAutoFillBackground(true);
    QPalette bar = Label2->palette();
    bar.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    Label2->setPalette(bar);

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Working::Timer1_Timer);
    setCursor(Qt::WaitCursor);
    window_kit::centreOnScreen(*this);
}

Working* Working::Open() {
    if (!openWindow) {
        openWindow = new Working();
        openWindow->Timer1->start();
    }
    openWindow->show();
    openWindow->raise();
    return openWindow;
}

void Working::setMainWindow(QWidget* window) {
    mainWindow = window;
}

Working* Working::instance() {
    return openWindow;
}

void Working::Close() {
    if (openWindow) {
        // Set before close() so closeEvent accepts; without it the close would be refused like any
        // other.
        openWindow->closing_ = true;
        openWindow->close();
    }
    // Runs even when no window was open, so a caller's Close always leaves the main window
    // enabled.
    enableMainWindow();
}

void Working::Timer1_Timer() {
    barTwips_ += 30;
    const double outer = controls::pixelsToTwips(frameGeometry().width());
    // With an outer width of 5745 twips the limit is 5245: from 135, the 171st tick reaches 5265,
    // which exceeds it, so the bar drops to 0.
    if (outer - 500 < barTwips_) {
        barTwips_ = 0;
        // From the first wrap onward the window shows the arrow cursor; nothing sets the wait
        // cursor back.
        setCursor(Qt::ArrowCursor);
    }
    Label2->setGeometry(twipsRect(240, 1440, barTwips_, 375));
    // A zero-width bar is hidden rather than drawn as an empty label.
    Label2->setVisible(barTwips_ > 0);
}

void Working::closeEvent(QCloseEvent* event) {
    // QDialog would turn the close into reject(), which does nothing here, and so refuse
    // every close: the window would stay on screen for good, and the application could
    // not quit while it is there.
    if (!closing_) {
        event->ignore();
        return;
    }
    Timer1->stop();
    // Only the window the pointer holds clears it.
    if (openWindow == this)
        openWindow = nullptr;
    enableMainWindow();
    event->accept();
}

} // namespace window_kit
