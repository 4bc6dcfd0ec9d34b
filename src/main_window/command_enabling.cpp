/*
 * Switches the main window's menu items and buttons on and off by object name. setEnabledItems is
 * the shared step: it looks each name up in actions_ and skips names that have no action. The
 * Isklopi_Funkcije family turns fixed lists of channel or group items on for 1 and off for 2
 * around a mode. Isklopi_Sve and Uklopi_Sve hide or restore the frames and top-level menus.
 * Unbuilt commands stay disabled through a disabled action group, whatever the other calls set.
 */
#include "main_window/glavna.h"

#include "main_window/unbuilt_commands.h"

#include "network/web_pages.h"

#include <QActionGroup>

void Glavna::setEnabledItems(const QStringList& names, bool enabled) {
    for (const QString& name : names) {
        // A name missing from actions_ gives a null pointer and is passed over, so a list may name
        // items that do not exist.
        if (QAction* action = actions_.value(name))
            action->setEnabled(enabled);
    }
}

// The items go into one disabled action group: they keep whatever the enabling sets give
// them, but show it only once they leave the group.
void Glavna::disableUnbuiltCommands() {
    unbuilt_ = new QActionGroup(this);
    unbuilt_->setObjectName(QStringLiteral("unbuiltCommands"));
    // With no exclusion, checkable items in the group do not uncheck one another.
    unbuilt_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    // A name with no action or no button is skipped for that kind alone.
    for (const QString& name : main_window::unbuiltCommands()) {
        if (QAction* action = actions_.value(name))
            unbuilt_->addAction(action);
        // Buttons are not actions, so they are disabled one by one and do not follow the group.
        if (CommandButton* button = buttons_.value(name))
            button->setEnabled(false);
    }
    unbuilt_->setEnabled(false);
}

// The two pages live under the web site of the settings; without one they cannot open.
void Glavna::updateWebPageCommands() {
    const bool site = !network::webSite().isEmpty();
    // The two menu items and the two buttons follow the same test, so all four are on or all four
    // are off.
    setEnabledItems({QStringLiteral("mnuHomePage"), QStringLiteral("mnuCheckUpdates")}, site);
    cmdHome_Page->setEnabled(site);
    cmdCheck_Updates->setEnabled(site);
}

void Glavna::Isklopi_Funkcije(int xBroj) {
    // Any value other than 1 (switch on) or 2 (switch off) changes nothing.
    if (xBroj != 1 && xBroj != 2)
        return;
    // The list is built on the first call and reused afterwards.
    static const QStringList items{QStringLiteral("mnuAddChannelClick"),
                                   QStringLiteral("mnuAddNewChannel"),
                                   QStringLiteral("mnuEditChannelClick"),
                                   QStringLiteral("mnuEditChannel"),
                                   QStringLiteral("mnuDelete_channel2"),
                                   QStringLiteral("mnuDeleteChannel"),
                                   QStringLiteral("mnuMultiselect_delete_channels"),
                                   QStringLiteral("mnuMultiselect_delete_channels2"),
                                   QStringLiteral("mnuPlayChannel"),
                                   QStringLiteral("mnuPlayChannel2"),
                                   QStringLiteral("mnuMoveChannelUp2"),
                                   QStringLiteral("mnuUp"),
                                   QStringLiteral("mnuMoveChannelDown2"),
                                   QStringLiteral("mnuDown"),
                                   QStringLiteral("mnuMove_Channel_to_top2"),
                                   QStringLiteral("mnuMove_Channel_to_top"),
                                   QStringLiteral("mnuMove_Channel_to_bottom2"),
                                   QStringLiteral("mnuMove_Channel_to_bottom"),
                                   QStringLiteral("mnuSearch_channel")};
    // For example, Isklopi_Funkcije(2) disables all nineteen channel items at once.
    setEnabledItems(items, xBroj == 1);
}

void Glavna::Isklopi_Funkcije_Delete(int xBroj) {
    if (xBroj != 1 && xBroj != 2)
        return;
    static const QStringList items{QStringLiteral("mnuAddChannelClick"),
                                   QStringLiteral("mnuAddNewChannel"),
                                   QStringLiteral("mnuEditChannelClick"),
                                   QStringLiteral("mnuEditChannel"),
                                   QStringLiteral("mnuMoveToGroup"),
                                   QStringLiteral("mnumove_to_group2"),
                                   QStringLiteral("mnuMulitiselect_move_to_group"),
                                   QStringLiteral("mnuMultiselect_move_to_group2"),
                                   QStringLiteral("mnuSelect_all"),
                                   QStringLiteral("mnuEdit_all_channels"),
                                   QStringLiteral("mnuPlayChannel"),
                                   QStringLiteral("mnuPlayChannel2"),
                                   QStringLiteral("mnuMoveChannelUp2"),
                                   QStringLiteral("mnuSearch_channel"),
                                   QStringLiteral("mnuMoveChannelDown2"),
                                   QStringLiteral("mnuUp"),
                                   QStringLiteral("mnuMove_Channel_to_top2"),
                                   QStringLiteral("mnuDown"),
                                   QStringLiteral("mnuMove_Channel_to_bottom2"),
                                   QStringLiteral("mnuMove_Channel_to_top"),
                                   QStringLiteral("mnuMove_Channel_to_bottom")};
    setEnabledItems(items, xBroj == 1);
    if (xBroj == 1) {
        // Deleting the ticked channels needs this item while the mode is on, so only the
        // end of the mode touches it.
        setEnabledItems({QStringLiteral("mnuDeleteChannel")}, true);
        // Unlike setEnabledItems, these two lines expect both actions to be registered in
        // actions_.
        actions_.value(QStringLiteral("mnuSelect_all_delete"))->setVisible(false);
        actions_.value(QStringLiteral("mnuSelect_all_delete2"))->setVisible(false);
    }
}

void Glavna::Isklopi_Funkcije_Delete_Grupa(int xBroj) {
    if (xBroj != 1 && xBroj != 2)
        return;
    static const QStringList items{
        QStringLiteral("mnuAdd_group2"),        QStringLiteral("mnuAddGroup"),
        QStringLiteral("mnuEdit_group"),        QStringLiteral("mnuEdit_group2"),
        QStringLiteral("mnuMove_group_up2"),    QStringLiteral("mnuEdit_all_groups"),
        QStringLiteral("mnuMove_group_down2"),  QStringLiteral("mnuMoveUpGroup"),
        QStringLiteral("mnuMove_group_top"),    QStringLiteral("mnuMoveDownGroup"),
        QStringLiteral("mnuMove_group_bottom"), QStringLiteral("mnuMove_group_top2"),
        QStringLiteral("mnuMove_group_bottom2")};
    // Follows the same 1 and 2 rule as above, for the group items, with its list also built once.
    setEnabledItems(items, xBroj == 1);
}

void Glavna::Isklopi_Sve() {
    // Hides the frames and disables each top-level menu through its menu action, so the menus stay
    // in the bar but cannot open; the window itself stays enabled.
    Frame5->setVisible(false);
    Frame7->setVisible(false);
    Frame8->setVisible(false);
    for (QMenu* menu :
         {mnuFile, mnuGroups, mnuChannels, mnuExtra, mnuTools, mnuHelp, mnuLogo, mnuLanguage})
        menu->menuAction()->setEnabled(false);
    Frame3->setVisible(false);
}

void Glavna::Uklopi_Sve() {
    // The window is enabled here as well, although Isklopi_Sve never disables it.
    setEnabled(true);
    Frame5->setVisible(true);
    Frame7->setVisible(true);
    Frame8->setVisible(true);
    for (QMenu* menu :
         {mnuFile, mnuGroups, mnuChannels, mnuExtra, mnuTools, mnuHelp, mnuLogo, mnuLanguage})
        menu->menuAction()->setEnabled(true);
    Frame3->setVisible(true);
}
