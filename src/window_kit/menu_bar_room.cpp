/*
 * Moves each direct child down by the bar's height, puts the bar in the freed top strip and grows
 * the window to match.
 */
#include "window_kit/menu_bar_room.h"

#include <QMenuBar>
#include <QWidget>

namespace window_kit {

void makeRoomForMenuBar(QWidget& window, QMenuBar& bar) {
    const int height = bar.sizeHint().height();
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != &bar && !child->isWindow())
            child->move(child->x(), child->y() + height);
    }
    bar.setGeometry(0, 0, window.width(), height);
    // Equal minimum and maximum mean a fixed size, which resize() alone could not exceed.
    const bool fixed = window.minimumSize() == window.maximumSize();
    if (fixed)
        window.setFixedSize(window.width(), window.height() + height);
    else
        window.resize(window.width(), window.height() + height);
}

} // namespace window_kit
