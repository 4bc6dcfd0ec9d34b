#include "main_window/glavna.h"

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

// The four arrays list the groups by kind, then number. A change of groups only marks
// them stale: each is filled when it is next opened (or asked for), so a playlist of many
// thousand groups neither starts nor runs its commands building menu items nobody opens.
void Glavna::Kreiraj_Meni() {
    // Called at the end of many commands: the windows repaint, but no user input runs
    // inside the command that is finishing.
    window_kit::BusyCommand::pump();
    for (window_kit::GroupMenu* menu : groupMenus_)
        menu->markStale();
}

QList<QAction*> Glavna::groupMenuItems(GroupArray array) {
    return groupMenus_[int(array)]->items();
}
