/*
 * Fills a QMenu with group names just before it shows, from the names_ callback: up to kMostItems
 * names become one action each after the fixed "..." item, more become a single scrolling
 * GroupListAction. Both paths report a choice through chosen with the menu position, the list's
 * row offset by one for "...". stale_ gates refilling, so names_ runs only while it is set; items
 * and listedGroups fill first so they see current names.
 */
#include "window_kit/group_menu.h"

#include "window_kit/group_list_action.h"

#include <QAction>
#include <QMenu>

namespace window_kit {

GroupMenu::GroupMenu(QMenu* menu, std::function<QStringList()> names)
    : QObject(menu), menu_(menu), names_(std::move(names)) {
    // Filling waits for aboutToShow, so a stale menu costs nothing until opened; startAtTop resets
    // the list on every opening, even when nothing was refilled.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        fill();
        if (list_)
            list_->startAtTop();
    });
    connect(menu, &QMenu::triggered, this, [this](QAction* item) {
        // Only the menu's own items: a submenu's or the list's own signal is not a choice here.
        const int element = menu_ ? int(menu_->actions().indexOf(item)) : -1;
        if (element >= 0 && item != list_)
            emit chosen(element, item->data().toString());
    });
}

QString GroupMenu::caption(const QString& group) {
    // Doubling '&' stops Qt reading it as a mnemonic marker, so "R&B" shows as typed; the raw name
    // is kept in the item's data.
    return QString(group).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void GroupMenu::fill() {
    if (!stale_ || !menu_)
        return;
    stale_ = false;
    const QStringList names = names_();
    // Above kMostItems names, the item path would build and measure every action, so the list
    // takes over.
    if (names.size() > kMostItems)
        fillList(names);
    else
        fillItems(names);
}

void GroupMenu::fillItems(const QStringList& names) {
    // Deleting the list action also takes it out of the menu, leaving "..." alone before items are
    // added.
    if (list_) {
        delete list_;
        list_ = nullptr;
    }
    const QList<QAction*> items = menu_->actions();
    // Item 0 is "...", which stays.
    const qsizetype kept = std::min(items.size() - 1, names.size());
    for (qsizetype i = 0; i < kept; ++i) {
        QAction* item = items.at(i + 1);
        const QString& name = names.at(i);
        const QVariant data = item->data();
        // An item whose data already holds the name is left untouched.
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

void GroupMenu::fillList(const QStringList& names) {
    if (!list_) {
        const QList<QAction*> items = menu_->actions();
        // Switching to the list deletes every item but "..." first.
        for (qsizetype i = items.size() - 1; i > 0; --i)
            delete items.at(i);
        list_ = new GroupListAction(menu_);
        connect(list_, &GroupListAction::rowChosen, this,
                [this](int row, const QString& group) { emit chosen(row + 1, group); });
        menu_->addAction(list_);
    }
    list_->setGroups(names);
}

QList<QAction*> GroupMenu::items() {
    fill();
    return menu_ ? menu_->actions() : QList<QAction*>();
}

// Without the list, names come from each item's data rather than its text, so a doubled '&' never
// shows in the result.
QStringList GroupMenu::listedGroups() {
    fill();
    if (list_)
        return list_->groups();
    QStringList groups;
    const QList<QAction*> shown = menu_ ? menu_->actions() : QList<QAction*>();
    for (qsizetype i = 1; i < shown.size(); ++i)
        groups << shown.at(i)->data().toString();
    return groups;
}

} // namespace window_kit
