#include "window_kit/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace window_kit {

void centreOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect place(QPoint(), window.frameGeometry().size().expandedTo(window.size()));
    place.moveCenter(screen->availableGeometry().center());
    // A window larger than the screen keeps its title bar in sight.
    const QRect free = screen->availableGeometry();
    place.moveTopLeft(QPoint(qMax(place.left(), free.left()), qMax(place.top(), free.top())));
    window.move(place.topLeft());
}

} // namespace window_kit
