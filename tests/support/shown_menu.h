#pragma once

#include <QAction>
#include <QMenu>

namespace testing_support {

// The items of `menu` as the user sees them: the menu is opened, which fills a group
// submenu that a command marked stale, and closed again.
inline QList<QAction*> shownItems(QMenu* menu) {
    menu->popup(QPoint(0, 0));
    menu->hide();
    return menu->actions();
}

} // namespace testing_support
