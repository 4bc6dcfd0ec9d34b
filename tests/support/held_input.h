#pragma once

// Input given as the window system gives it (Qt's window-system interface): at once, as a
// click that starts a command, or queued, as input that arrives while a command runs and
// that an event loop excluding user input holds. A test including this links
// Qt6::GuiPrivate.
#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <qpa/qwindowsysteminterface.h>

#include <functional>

namespace held_input {

template <typename Delivery> void clickAt(QWidget* target) {
    QWindow* window = target->window()->windowHandle();
    const QPoint inWindow = target->mapTo(target->window(), target->rect().center());
    const QPoint global = target->mapToGlobal(target->rect().center());
    QWindowSystemInterface::handleMouseEvent<Delivery>(window, inWindow, global, Qt::LeftButton,
                                                       Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Delivery>(window, inWindow, global, Qt::NoButton,
                                                       Qt::LeftButton, QEvent::MouseButtonRelease);
}

// The pointer moves from `target` to a place well away from it: a press there a moment
// before no longer pairs with the next one into a double click.
inline void moveAway(QWidget* target) {
    using Sync = QWindowSystemInterface::SynchronousDelivery;
    QWindow* window = target->window()->windowHandle();
    const QPoint away = target->mapTo(target->window(), QPoint(0, 0)) - QPoint(40, 40);
    QWindowSystemInterface::handleMouseEvent<Sync>(window, away, window->mapToGlobal(away),
                                                   Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
}

// A click given and handled at once. The pointer first comes from elsewhere, as a user's
// does: a click at the same place a moment before (of an earlier case) would otherwise
// pair with this one into a double click.
inline void click(QWidget* target) {
    moveAway(target);
    clickAt<QWindowSystemInterface::SynchronousDelivery>(target);
}

// A click reported by the window system and not yet handled.
inline void queueClick(QWidget* target) {
    clickAt<QWindowSystemInterface::AsynchronousDelivery>(target);
}

// A key pressed and released on `window`'s focus widget, reported and not yet handled.
inline void queueKey(QWidget* window, int key) {
    using Async = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleKeyEvent<Async>(window->windowHandle(), QEvent::KeyPress, key,
                                                  Qt::NoModifier);
    QWindowSystemInterface::handleKeyEvent<Async>(window->windowHandle(), QEvent::KeyRelease, key,
                                                  Qt::NoModifier);
}

// The window's close box, reported and not yet handled.
inline void queueClose(QWidget* window) {
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window->windowHandle());
}

// Runs `give` once, the moment the progress window shows: while a long command runs.
class WhileWorking : public QObject {
public:
    explicit WhileWorking(std::function<void()> give) : give_(std::move(give)) {
        qApp->installEventFilter(this);
    }
    bool given = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!given && event->type() == QEvent::Show &&
            watched->objectName() == QLatin1String("Working")) {
            given = true;
            give_();
        }
        return false;
    }

private:
    std::function<void()> give_;
};

} // namespace held_input
