/*
 * Builds the menu bar and two popup menus from named QActions. Each item, each submenu's action
 * and the one named separator go into actions_ under their object names, so wiring code can find
 * them by name. buildMenus creates the top menus and their items in display order, then calls
 * buildPopups. It then gives the four move-to and copy-to group submenus a first "..." item and a
 * GroupMenu that fills them with the database's group names. Items flagged hidden are still
 * created and registered but made invisible.
 */
#include "main_window/glavna.h"

#include "store/database.h"
#include "store/playlist_queries.h"

#include <QMenuBar>

// Appends one item whose object name is both its Qt name and its key in actions_. A hidden item
// still exists and can be looked up; it just does not show.
QAction* Glavna::item(QMenu* menu, const char* name, const QString& caption, bool hidden) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setVisible(!hidden);
    actions_.insert(action->objectName(), action);
    return action;
}

// A separator is registered only when it is given a name. In this file that happens once, for
// mnuMultiselect_move_to_group, so unnamed separators can only be reached through their menu.
QAction* Glavna::separator(QMenu* menu, bool hidden, const char* name) {
    QAction* action = menu->addSeparator();
    action->setVisible(!hidden);
    if (name) {
        action->setObjectName(QString::fromLatin1(name));
        actions_.insert(action->objectName(), action);
    }
    return action;
}

namespace {

// The QMenu gets the name plus "Menu" and its menu action gets the bare name, so "mnuConvert"
// gives a menu "mnuConvertMenu" and an action "mnuConvert". This helper registers nothing in
// actions_.
QMenu* submenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

} // namespace

// Menus are added in the order users see them: File, Groups, Channels, EPG, Logo, Tools, Language,
// Help.
void Glavna::buildMenus() {
    QMenuBar* bar = menuBar();
    // Top-level menus follow the same naming as submenus and also register their menu action, so a
    // whole menu can be found in actions_ by its bare name.
    auto top = [&](const char* name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        actions_.insert(QString::fromLatin1(name), menu->menuAction());
        return menu;
    };
    // Works like submenu and also registers the action. Because it is local to this method,
    // buildPopups registers its own submenus by hand.
    auto sub = [&](QMenu* parent, const char* name, const QString& caption) {
        QMenu* menu = submenu(parent, name, caption);
        actions_.insert(QString::fromLatin1(name), menu->menuAction());
        return menu;
    };

    // Each File item except the last is followed by a separator.
    mnuFile = top("mnuFile", QStringLiteral("&File"));
    item(mnuFile, "mnuNew_playlist", QStringLiteral("Create new playlist"));
    separator(mnuFile);
    item(mnuFile, "mnuOdpriPlaylisto", QStringLiteral("Open playlist"));
    separator(mnuFile);
    item(mnuFile, "mnuOpen_link", QStringLiteral("Open URL"));
    separator(mnuFile);
    item(mnuFile, "mnuSave_playlist", QStringLiteral("Save playlist"));
    separator(mnuFile);
    item(mnuFile, "mnuClose_playlist", QStringLiteral("Close playlist"));
    separator(mnuFile);
    item(mnuFile, "mnuRestore_Orginal", QStringLiteral("Restore orginal playlist"));
    separator(mnuFile);
    item(mnuFile, "mnuIzhod", QStringLiteral("Exit"));

    mnuGroups = top("mnuGroups", QStringLiteral("&Groups"));
    item(mnuGroups, "mnuAddGroup", QStringLiteral("Add Group"));
    item(mnuGroups, "mnuEdit_group2", QStringLiteral("Edit group"));
    separator(mnuGroups);
    item(mnuGroups, "mnuFix_group_type_error", QStringLiteral("Fix group type error"));
    separator(mnuGroups);
    item(mnuGroups, "mnuEdit_all_groups", QStringLiteral("Edit all groups"));
    separator(mnuGroups);
    item(mnuGroups, "mnuDeletegroup", QStringLiteral("Delete Group"));
    item(mnuGroups, "mnuMultiselect_delete_groups2", QStringLiteral("Multiselect delete groups"));
    // Select all starts hidden while the items around it stay visible.
    item(mnuGroups, "mnuSelect_all_delete_group2", QStringLiteral("Select all"), true);
    separator(mnuGroups);
    item(mnuGroups, "mnuDisable_multiselect_mode_group2",
         QStringLiteral("Disable multiselect mode"));
    separator(mnuGroups);
    item(mnuGroups, "mnuMultiselect_move_group_to_top2", QStringLiteral("Multiselect move to top"));
    item(mnuGroups, "mnuMultiselect_move_group_to_bottom2",
         QStringLiteral("Multiselect move to bottom"));
    separator(mnuGroups);
    item(mnuGroups, "mnuMoveUpGroup", QStringLiteral("Move up Group"));
    item(mnuGroups, "mnuMoveDownGroup", QStringLiteral("Move down Group"));
    separator(mnuGroups);
    item(mnuGroups, "mnuMove_group_top2", QStringLiteral("Move group top"));
    item(mnuGroups, "mnuMove_group_bottom2", QStringLiteral("Move group bottom"));

    mnuChannels = top("mnuChannels", QStringLiteral("&Channels"));
    item(mnuChannels, "mnuAddNewChannel", QStringLiteral("Add new channel"));
    item(mnuChannels, "mnuEditChannel", QStringLiteral("Edit channel"));
    separator(mnuChannels);
    item(mnuChannels, "mnuEdit_all_channels", QStringLiteral("Channels editor"));
    separator(mnuChannels);
    item(mnuChannels, "mnuAdd_parents_code2", QStringLiteral("Add Parents Code"));
    item(mnuChannels, "mnuRemove_Parents_Code2", QStringLiteral("Remove Parents Code"));
    separator(mnuChannels);
    item(mnuChannels, "mnuDeleteChannel", QStringLiteral("Delete channel"));
    item(mnuChannels, "mnuMultiselect_delete_channels2",
         QStringLiteral("Multiselect delete channels"));
    item(mnuChannels, "mnuSelect_all_delete2", QStringLiteral("Select all"), true);
    separator(mnuChannels);
    // Play channel and the separator after it are created hidden.
    item(mnuChannels, "mnuPlayChannel2", QStringLiteral("Play channel"), true);
    separator(mnuChannels, true);
    // The search submenu gets only a separator and has its menu action hidden, so it does not
    // appear under Channels.
    mnuSearch_channelMenu = sub(mnuChannels, "mnuSearch_channel", QStringLiteral("Search channel"));
    mnuSearch_channelMenu->addSeparator();
    mnuSearch_channelMenu->menuAction()->setVisible(false);
    mnuCopy_to_group2Menu = sub(mnuChannels, "mnuCopy_to_group2", QStringLiteral("Copy to group"));
    item(mnuChannels, "mnuMultiselect_copy_to_group2", QStringLiteral("Multiselect copy to group"));
    separator(mnuChannels);
    mnumove_to_group2Menu = sub(mnuChannels, "mnumove_to_group2", QStringLiteral("Move to group"));
    item(mnuChannels, "mnuMultiselect_move_to_group2", QStringLiteral("Multiselect move to group"));
    // This is the only named separator. It starts hidden, and because it has a name it is
    // registered in actions_.
    separator(mnuChannels, true, "mnuMultiselect_move_to_group");
    item(mnuChannels, "mnuSelect_all2", QStringLiteral("Select all"), true);
    separator(mnuChannels);
    item(mnuChannels, "mnuMultiselect_move_to_top2", QStringLiteral("Multiselect move to top"));
    item(mnuChannels, "mnuMultiselect_move_to_bottom",
         QStringLiteral("Multiselect move to bottom"));
    separator(mnuChannels);
    item(mnuChannels, "mnuMultiselect_move_channel_up2",
         QStringLiteral("Multiselect move channel up"));
    item(mnuChannels, "mnuMultiselect_move_channel_down2",
         QStringLiteral("Multiselect move channel down"));
    separator(mnuChannels);
    item(mnuChannels, "mnuDisable_multiselect_move2", QStringLiteral("Disable multiselect move"));
    separator(mnuChannels);
    item(mnuChannels, "mnuUp", QStringLiteral("Move channel up"));
    item(mnuChannels, "mnuDown", QStringLiteral("Move channel down"));
    separator(mnuChannels);
    item(mnuChannels, "mnuMove_Channel_to_top", QStringLiteral("Move the channel to the top"));
    item(mnuChannels, "mnuMove_Channel_to_bottom",
         QStringLiteral("Move the channel to the bottom"));

    // The menu object is called mnuExtra even though its caption is EPG.
    mnuExtra = top("mnuExtra", QStringLiteral("&EPG"));
    item(mnuExtra, "mnuAdd_epg_url", QStringLiteral("Add EPG url"));
    separator(mnuExtra);
    item(mnuExtra, "mnuSSEpgUrl", QStringLiteral("SS IPTV EPG URL"));
    separator(mnuExtra);
    item(mnuExtra, "mnuExport_EPG_Channels_adress",
         QStringLiteral("Export EPG Channels adress to txt"));
    separator(mnuExtra);
    item(mnuExtra, "mnuImport_EPG_channels_settings",
         QStringLiteral("Import EPG channels settings"));
    separator(mnuExtra);
    item(mnuExtra, "mnuSave_EPG_settings_to_archive",
         QStringLiteral("Save EPG channels settings to archive"));
    // The EPG archive editor item and the separator before it start hidden.
    separator(mnuExtra, true);
    item(mnuExtra, "mnuEPG_editor", QStringLiteral("EPG Archive Editor"), true);

    mnuLogo = top("mnuLogo", QStringLiteral("&Logo"));
    item(mnuLogo, "mnuImport_Logos_From_Archive", QStringLiteral("Import logos from archive"));
    separator(mnuLogo);
    item(mnuLogo, "mnuExport_logos_to_archive",
         QStringLiteral("Export logos from playlist to archive"));
    separator(mnuLogo);
    item(mnuLogo, "mnuLogo_editor", QStringLiteral("Logo archive editor"));

    mnuTools = top("mnuTools", QStringLiteral("&Tools"));
    mnuConvertMenu = sub(mnuTools, "mnuConvert", QStringLiteral("Convert"));
    item(mnuConvertMenu, "mnuConvert_enigma_2", QStringLiteral("Convert to Enigma 2 playlist"));
    separator(mnuConvertMenu);
    item(mnuConvertMenu, "mnuConvert_azbox", QStringLiteral("Convert to Azbox playlist"));
    separator(mnuConvertMenu);
    item(mnuConvertMenu, "mnuConvert_openbox", QStringLiteral("Convert to Openbox playlist"));
    separator(mnuConvertMenu);
    item(mnuConvertMenu, "mnuConvert_openbox_x5",
         QStringLiteral("Convert to Openbox X5 HD playlist"));
    separator(mnuConvertMenu);
    item(mnuConvertMenu, "mnuConvert_opticum_hd", QStringLiteral("Convert to Opticum HD playlist"));
    separator(mnuConvertMenu);
    item(mnuConvertMenu, "mnuConvert_lg", QStringLiteral("Convert to LG playlist"));
    separator(mnuConvertMenu);
    item(mnuConvertMenu, "mnuConvert_samsung", QStringLiteral("Convert to Samsung playlist"));
    // This separator goes into mnuTools after the Convert submenu, not into the submenu.
    separator(mnuTools);
    item(mnuTools, "mnuMerge_playlist", QStringLiteral("Merge playlist"));
    // Check broken channels and the separator before it start hidden.
    separator(mnuTools, true);
    item(mnuTools, "mnuCheck_broken_channels", QStringLiteral("Check broken channels"), true);
    separator(mnuTools);
    item(mnuTools, "mnuSelect_rows", QStringLiteral("Choose to display rows"));

    mnuLanguage = top("mnuLanguage", QStringLiteral("&Language"));
    item(mnuLanguage, "mnuSelectLanguage", QStringLiteral("Select language"));

    mnuHelp = top("mnuHelp", QStringLiteral("&Help"));
    item(mnuHelp, "mnuAbout", QStringLiteral("About"));
    separator(mnuHelp);
    item(mnuHelp, "mnuHomePage", QStringLiteral("Home page"));
    separator(mnuHelp);
    item(mnuHelp, "mnuCheckUpdates", QStringLiteral("Check for Updates"));

    // buildPopups must run before the loop below, because mnuMoveToGroupMenu and
    // mnuCopy_to_groupMenu are created there; the other two group submenus are created above.
    buildPopups();

    // The group-name arrays: element 0 "..." is designed; the groups follow.
    for (QMenu* menu :
         {mnuMoveToGroupMenu, mnumove_to_group2Menu, mnuCopy_to_groupMenu, mnuCopy_to_group2Menu}) {
        QAction* first = menu->addAction(QStringLiteral("..."));
        // The "..." item carries an empty QString as its data.
        first->setData(QString());
    }
    const GroupArray arrays[4] = {GroupArray::mnuxxx, GroupArray::mnuxxx2, GroupArray::mnuxxxCopy,
                                  GroupArray::mnuxxxCopy2};
    for (GroupArray array : arrays) {
        // Each array gets a GroupMenu over the menu that groupArrayMenu returns. Each call of the
        // callback asks Main_Database again, so the names are not read once here.
        QMenu* menu = groupArrayMenu(array);
        groupMenus_[int(array)] = new window_kit::GroupMenu(
            menu, [] { return store::groupNames(Funkcije::Main_Database()); });
        // The lambda captures array by value, so each menu's choice is reported with its own
        // array, along with the element index and group text that chosen delivers.
        connect(groupMenus_[int(array)], &window_kit::GroupMenu::chosen, this,
                [this, array](int element, const QString& group) {
                    emit groupItemClicked(array, element, group);
                });
    }
}

// Both popups are parented to the window but never added to the bar. Their item names differ from
// the menu bar's (mnuAdd_group2 here, mnuAddGroup there), so both sets sit in actions_ and wiring
// code connects each pair, as the move commands do with mnuUp and mnuMoveChannelUp2.
void Glavna::buildPopups() {
    mnuGroups_hide = new QMenu(QStringLiteral("Groups"), this);
    mnuGroups_hide->setObjectName(QStringLiteral("mnuGroups_hide"));
    QMenu* g = mnuGroups_hide;
    item(g, "mnuAdd_group2", QStringLiteral("Add group"));
    item(g, "mnuEdit_group", QStringLiteral("Edit group"));
    separator(g);
    item(g, "mnuDelete_group2", QStringLiteral("Delete group"));
    item(g, "mnuMultiselect_delete_groups", QStringLiteral("Multiselect delete groups"));
    item(g, "mnuSelect_all_delete_group", QStringLiteral("Select all"), true);
    separator(g);
    item(g, "mnuDisable_multiselect_mode_group1", QStringLiteral("Disable multiselect mode"));
    separator(g);
    item(g, "mnuMultiselect_move_group_to_top", QStringLiteral("Multiselect move to top"));
    item(g, "mnuMultiselect_move_group_to_bottom", QStringLiteral("Multiselect move to bottom"));
    separator(g);
    item(g, "mnuMove_group_up2", QStringLiteral("Move group up"));
    item(g, "mnuMove_group_down2", QStringLiteral("Move group down"));
    separator(g);
    item(g, "mnuMove_group_top", QStringLiteral("Move group top"));
    item(g, "mnuMove_group_bottom", QStringLiteral("Move group bottom"));

    // The channel popup's title is Channel_hide, while its object name is mChannel.
    mChannel = new QMenu(QStringLiteral("Channel_hide"), this);
    mChannel->setObjectName(QStringLiteral("mChannel"));
    QMenu* c = mChannel;
    item(c, "mnuAddChannelClick", QStringLiteral("Add channel"));
    item(c, "mnuEditChannelClick", QStringLiteral("Edit channel"));
    separator(c);
    item(c, "mnuAdd_parents_code", QStringLiteral("Add Parents Code"));
    item(c, "mnuRemove_Parents_Code", QStringLiteral("Remove Parents Code"));
    separator(c);
    item(c, "mnuDelete_channel2", QStringLiteral("Delete channel"));
    item(c, "mnuMultiselect_delete_channels", QStringLiteral("Multiselect delete channels"));
    item(c, "mnuSelect_all_delete", QStringLiteral("Select all"), true);
    separator(c, true);
    item(c, "mnuPlayChannel", QStringLiteral("Play channel"), true);
    separator(c);
    // Built with submenu directly, so its action is registered by hand on the next line, matching
    // what sub does in buildMenus.
    mnuCopy_to_groupMenu = submenu(c, "mnuCopy_to_group", QStringLiteral("Copy to group"));
    actions_.insert(QStringLiteral("mnuCopy_to_group"), mnuCopy_to_groupMenu->menuAction());
    item(c, "mnuMultiselect_copy_to_group", QStringLiteral("Multiselect copy to group"));
    separator(c);
    mnuMoveToGroupMenu = submenu(c, "mnuMoveToGroup", QStringLiteral("Move to group"));
    actions_.insert(QStringLiteral("mnuMoveToGroup"), mnuMoveToGroupMenu->menuAction());
    item(c, "mnuMulitiselect_move_to_group", QStringLiteral("Multiselect move to group"));
    item(c, "mnuSelect_all", QStringLiteral("Select all"), true);
    separator(c);
    item(c, "mnuMultiselect_move_channel_up", QStringLiteral("Multiselect move channel up"));
    item(c, "mnuMultiselect_move_channel_down", QStringLiteral("Multiselect move channel down"));
    separator(c);
    item(c, "mnuDisable_multiselect_move", QStringLiteral("Disable multiselect move"));
    separator(c, true);
    // Move channel up and down start hidden in this popup, while the menu bar's items of the same
    // captions are visible.
    item(c, "mnuMoveChannelUp2", QStringLiteral("Move channel up"), true);
    item(c, "mnuMoveChannelDown2", QStringLiteral("Move channel down"), true);
    separator(c);
    item(c, "mnuMultiselect_move_to_top", QStringLiteral("Multiselect move to top"));
    item(c, "mnuMultiselect_move_to_bottom2", QStringLiteral("Multiselect move to bottom"));
    separator(c);
    item(c, "mnuMove_Channel_to_top2", QStringLiteral("Move the channel to the top"));
    item(c, "mnuMove_Channel_to_bottom2", QStringLiteral("Move the channel to the bottom"));
}
