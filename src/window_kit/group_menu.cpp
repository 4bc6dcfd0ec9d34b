#include "window_kit/group_menu.h"

#include <QAction>
#include <QMenu>

namespace window_kit {

GroupMenu::GroupMenu(QMenu* menu, std::function<QStringList()> names)
    : QObject(menu), menu_(menu), names_(std::move(names)) {
    connect(menu, &QMenu::aboutToShow, this, &GroupMenu::fill);
}

QString GroupMenu::caption(const QString& group) {
    return QString(group).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void GroupMenu::fill() {
    if (!stale_ || !menu_)
        return;
    stale_ = false;
    const QStringList names = names_();
    const QList<QAction*> items = menu_->actions();
    // Item 0 is "...", which stays.
    const qsizetype kept = std::min(items.size() - 1, names.size());
    for (qsizetype i = 0; i < kept; ++i) {
        QAction* item = items.at(i + 1);
        const QString& name = names.at(i);
        const QVariant data = item->data();
        if (data.typeId() == QMetaType::QString && data.toString() == name)
            continue;
        item->setText(caption(name));
        item->setData(name);
    }
    // Each removal and addition scans the menu's items, so only the difference is touched;
    // removals go from the end, where nothing follows that would move.
    for (qsizetype i = items.size() - 1; i > kept; --i)
        delete items.at(i);
    for (qsizetype i = kept; i < names.size(); ++i) {
        auto* item = new QAction(caption(names.at(i)), menu_);
        item->setData(names.at(i));
        menu_->addAction(item);
    }
}

QList<QAction*> GroupMenu::items() {
    fill();
    return menu_ ? menu_->actions() : QList<QAction*>();
}

} // namespace window_kit
