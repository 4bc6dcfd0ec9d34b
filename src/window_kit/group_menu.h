#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace window_kit {

class GroupListAction;

// One "Move to group" or "Copy to group" submenu: its first item ("...", made by the
// window) names no group and stays; after it come the group rows, each shown with the
// group's name as it stands and carrying the name.
//
// A playlist may hold tens of thousands of group rows, and Qt adds a menu item in time that
// grows with the items already there. So the items are made only when the menu is about to
// show, and made again only when the group list changed since: a command that changes
// groups marks the menu stale and costs nothing more. A refill keeps the items it already
// has and only rewrites their caption and data where the name changed, so a rename or an
// added group costs one pass over the list.
//
// Up to `kMostItems` group rows, each is a menu item (an "&" shows as itself, the name is
// the item's data). Beyond that the groups are shown as one scrolling list inside the
// menu, in the same order: such a menu could neither be built nor crossed with its scroll
// arrows in reasonable time.
class GroupMenu : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMostItems = 2000;

    // `names` reads the group names in the order the menu lists them; it is called when a
    // stale menu is about to show.
    GroupMenu(QMenu* menu, std::function<QStringList()> names);

    QMenu* menu() const { return menu_; }

    // The group list changed: the items are made again the next time the menu shows.
    void markStale() { stale_ = true; }
    bool isStale() const { return stale_; }

    // Makes the items now when they are stale, as showing the menu does.
    void fill();

    // The menu's items after the fill: what the user sees when it opens. With a long group
    // list these are "..." and the list.
    QList<QAction*> items();

    // The groups the menu offers after the fill, in its order, whichever way it shows them.
    QStringList listedGroups();

    // The scrolling list of a long group list; null while the groups are menu items.
    GroupListAction* list() const { return list_; }

    // The caption that shows `group` as it stands.
    static QString caption(const QString& group);

signals:
    // The user chose an entry: 0 is "...", which names no group (`group` is then its data,
    // if any, as text); n is the n-th group row listed.
    void chosen(int element, const QString& group);

private:
    void fillItems(const QStringList& names);
    void fillList(const QStringList& names);

    QPointer<QMenu> menu_;
    std::function<QStringList()> names_;
    bool stale_ = true;
    GroupListAction* list_ = nullptr;
};

} // namespace window_kit
