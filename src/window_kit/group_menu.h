#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace window_kit {

// One "Move to group" or "Copy to group" submenu: its first item ("...", made by the
// window) names no group and stays; after it comes one item per group row, captioned with
// the group's name (an "&" shows as itself) and carrying the name in its data.
//
// A playlist may hold tens of thousands of group rows, and Qt adds a menu item in time that
// grows with the items already there. So the items are made only when the menu is about to
// show, and made again only when the group list changed since: a command that changes
// groups marks the menu stale and costs nothing more. A refill keeps the items it already
// has and only rewrites their caption and data where the name changed, so a rename or an
// added group costs one pass over the list.
class GroupMenu : public QObject {
    Q_OBJECT
public:
    // `names` reads the group names in the order the menu lists them; it is called when a
    // stale menu is about to show.
    GroupMenu(QMenu* menu, std::function<QStringList()> names);

    QMenu* menu() const { return menu_; }

    // The group list changed: the items are made again the next time the menu shows.
    void markStale() { stale_ = true; }
    bool isStale() const { return stale_; }

    // Makes the items now when they are stale, as showing the menu does.
    void fill();

    // The menu's items after the fill: what the user sees when it opens.
    QList<QAction*> items();

    // The caption that shows `group` as it stands.
    static QString caption(const QString& group);

private:
    QPointer<QMenu> menu_;
    std::function<QStringList()> names_;
    bool stale_ = true;
};

} // namespace window_kit
