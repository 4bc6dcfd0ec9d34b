#include "main_window/glavna.h"

#include "store/database.h"
#include "store/playlist_queries.h"

#include <QCoreApplication>

QMenu* Glavna::groupArrayMenu(GroupArray array) const {
    switch (array) {
    case GroupArray::mnuxxx:
        return mnuMoveToGroupMenu;
    case GroupArray::mnuxxx2:
        return mnumove_to_group2Menu;
    case GroupArray::mnuxxxCopy:
        return mnuCopy_to_groupMenu;
    case GroupArray::mnuxxxCopy2:
        return mnuCopy_to_group2Menu;
    }
    return nullptr;
}

// Reads the group list once; the four arrays are filled from it when a submenu is first
// opened (or asked for), so a playlist of many thousand groups starts without building
// tens of thousands of menu items that nobody opens.
void Glavna::Kreiraj_Meni() {
    QCoreApplication::processEvents();
    groupNames_ = store::groupNames(Funkcije::Main_Database());
    for (int i = 0; i < 4; ++i) {
        QMenu* menu = groupArrayMenu(GroupArray(i));
        const QList<QAction*> items = menu->actions();
        for (qsizetype k = items.size() - 1; k >= 1; --k) {
            menu->removeAction(items.at(k));
            delete items.at(k);
        }
        groupArrayStale_[i] = true;
    }
}

void Glavna::fillGroupArray(GroupArray array) {
    const int i = int(array);
    if (!groupArrayStale_[i])
        return;
    groupArrayStale_[i] = false;
    QMenu* menu = groupArrayMenu(array);
    for (const QString& name : std::as_const(groupNames_)) {
        // The caption shows "&" as itself; the real name travels in the item's data.
        QAction* action =
            menu->addAction(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setData(name);
    }
}

QList<QAction*> Glavna::groupMenuItems(GroupArray array) {
    fillGroupArray(array);
    return groupArrayMenu(array)->actions();
}
