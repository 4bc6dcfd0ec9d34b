// The channel editor's selection modes (move, copy and delete selections, select-all,
// "Disable multiselect mode", the tick cell), the popup items they switch, and the ticked
// moves of the popup menu. The modes are one window_kit::SelectionModes state; the menu
// captions, the visible buttons, the enabled items and the tick column are drawn from it.
#include "channel_editor/editor_channels.h"

#include "editing/moves.h"
#include "editing/session.h"
#include "store/database.h"
#include "store/playlist_queries.h"
#include "window_kit/texts.h"

#include <QTableView>

using window_kit::HiddenChannelButtons;
using window_kit::SelectionEffect;
using window_kit::SelectionEffects;
using window_kit::TickColumn;

namespace {

// Column 0 is the izberi field, first in the record source that Reload_Channel_Grid builds.
constexpr int kTickColumn = 0;

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

// Without a chosen language the items keep their design captions for the off state; the
// on state always reads the language text.
QString offCaption(int key, const QString& design) {
    return window_kit::languageFileName().isEmpty() ? design : mainText(key);
}

} // namespace

// Wires first, then draws the state once, so items and buttons match the modes from the start.
void Editor_Channels::buildHandOffs() {
    wireHandOffs();
    applySelectionModes();
}

void Editor_Channels::wireHandOffs() {
    const auto onItem = [this](QAction* action, void (Editor_Channels::*command)()) {
        connect(action, &QAction::triggered, this, command);
    };
    const auto onButton = [this](controls::Gumb* button, void (Editor_Channels::*command)()) {
        connect(button, &controls::Gumb::Click, this, command);
    };
    onItem(mnuMulitiselect_move_to_group, &Editor_Channels::mnuMulitiselect_move_to_group_Click);
    onItem(mnuMultiselect_copy_to_group, &Editor_Channels::mnuMultiselect_copy_to_group_Click);
    onItem(mnuMultiselect_delete_channels, &Editor_Channels::mnuMultiselect_delete_channels_Click);
    onItem(mnuDisable_multiselect_mode, &Editor_Channels::mnuDisable_multiselect_mode_Click);
    onItem(mnuSelect_all, &Editor_Channels::mnuSelect_all_Click);
    onItem(mnuSelect_all_delete, &Editor_Channels::mnuSelect_all_delete_Click);
    onItem(mnuMultiselect_move_up, &Editor_Channels::mnuMultiselect_move_up_Click);
    onItem(mnuMultiselect_move_down, &Editor_Channels::mnuMultiselect_move_down_Click);
    onItem(mnuMultiselect_move_to_top, &Editor_Channels::mnuMultiselect_move_to_top_Click);
    onItem(mnuMultiselect_move_to_bottom, &Editor_Channels::mnuMultiselect_move_to_bottom_Click);
    onItem(mnuDelete_channel, &Editor_Channels::mnuDelete_channel_Click);
    onItem(mnuAddChannelClick, &Editor_Channels::mnuAddChannelClick_Click);
    onItem(mnuEditChannelClick, &Editor_Channels::mnuEditChannelClick_Click);
    onItem(mnuAdd_Parents_Code, &Editor_Channels::mnuAdd_Parents_Code_Click);
    onItem(mnuRemove_parents_code, &Editor_Channels::mnuRemove_parents_code_Click);
    onButton(cmdChannel_delete, &Editor_Channels::cmdChannel_delete_Click);
    onButton(cmdChannel_new, &Editor_Channels::cmdChannel_new_Click);
    onButton(cmdChannel_edit, &Editor_Channels::cmdChannel_edit_Click);
    onButton(cmdNew_group, &Editor_Channels::cmdNew_group_Click);
    onButton(cmdPlay, &Editor_Channels::cmdPlay_Click);
    onButton(cmdChannel_undo2, &Editor_Channels::cmdChannel_undo2_Click);
    onButton(cmdSave, &Editor_Channels::cmdSave_Click);
    onButton(cmdLast_undo, &Editor_Channels::cmdLast_undo_Click);
    // Each entry of the group menus names its group; "..." names none.
    connect(groupMenus_[0], &window_kit::GroupMenu::chosen, this,
            [this](int, const QString& group) { mnuxxx_Click(group); });
    connect(groupMenus_[1], &window_kit::GroupMenu::chosen, this,
            [this](int, const QString& group) { mnuCopy_Click(group); });
    connect(TDBGrid1, &controls::DataGrid::Column_Toggle, this,
            &Editor_Channels::TDBGrid1_Column_Toggle);
    connect(TDBGrid1, &controls::DataGrid::Double_Click, this,
            &Editor_Channels::TDBGrid1_Double_Click);
    // The modifiers are dropped, which is why Shift or Ctrl with Delete acts as Delete alone.
    connect(TDBGrid1, &controls::DataGrid::Key_Down, this,
            [this](int key, Qt::KeyboardModifiers) { TDBGrid1_Key_Down(key); });
}

// The grid's layout hides the tick column whatever a mode says (choosing another group
// does so), and the text tools show it on their own: the state follows the grid first.
void Editor_Channels::syncTickColumn() {
    // A shown column changes nothing; a hidden one makes the state forget its tick column.
    if (!TDBGrid1->columnVisible(kTickColumn))
        selection_.channelGridLaidOut();
}

void Editor_Channels::applySelectionModes() {
    const window_kit::ChannelSelection& c = selection_.channels();
    // While the move selection is on, the item reads Main 69, the same text as "Disable
    // multiselect mode".
    mnuMulitiselect_move_to_group->setText(
        c.moveModeOn ? mainText(69) : offCaption(68, QStringLiteral("Multiselect move to group")));
    mnuMultiselect_delete_channels->setText(
        c.deleteModeOn ? mainText(76)
                       : offCaption(74, QStringLiteral("Multiselect delete channels")));
    const QString selectAll = offCaption(70, QStringLiteral("Select all"));
    // The select-all items read "Select all" while choosing them would tick, and Main 71
    // otherwise.
    mnuSelect_all->setText(c.moveCopySelectAllTicks ? selectAll : mainText(71));
    mnuSelect_all_delete->setText(c.deleteSelectAllTicks ? selectAll : mainText(71));
    mnuSelect_all->setVisible(c.moveCopySelectAllShown);
    mnuSelect_all_delete->setVisible(c.deleteSelectAllShown);

    // The single-channel items, and the items the delete selection switches; they share
    // items, which follow the set switched last.
    const auto singleChannelItems = [this](bool enabled) {
        for (QAction* action :
             {mnuAddChannelClick, mnuEditChannelClick, mnuDelete_channel, mnuSelect_all_delete,
              mnuPlayChannel, mnuMoveChannelUp, mnuMoveChannelDown, mnuMove_Channel_to_top,
              mnuMove_Channel_to_bottom, mnuMultiselect_delete_channels})
            action->setEnabled(enabled);
    };
    const auto deleteSelectionItems = [this](bool enabled) {
        for (QAction* action :
             {mnuAddChannelClick, mnuEditChannelClick, mnuMulitiselect_move_to_group, mnuSelect_all,
              mnuxxx->menuAction(), mnuPlayChannel, mnuMoveChannelUp, mnuMoveChannelDown,
              mnuMove_Channel_to_top, mnuMove_Channel_to_bottom})
            action->setEnabled(enabled);
        // The single delete item is outside this set's list but is enabled with it; disabling the
        // set leaves it as the other set put it.
        if (enabled)
            mnuDelete_channel->setEnabled(true);
    };
    // The two sets overlap (add, edit, play and the four moves), and the set applied second
    // decides those shared items, so the order follows the set switched last.
    if (c.deleteModeSetSwitchedLast) {
        singleChannelItems(c.singleChannelItemsEnabled);
        deleteSelectionItems(c.deleteModeSetEnabled);
    } else {
        deleteSelectionItems(c.deleteModeSetEnabled);
        singleChannelItems(c.singleChannelItemsEnabled);
    }

    // Example: AllButNavigation, used by the copy selection, hides the five channel buttons and
    // the delete button and keeps the four row-navigation buttons.
    const HiddenChannelButtons hidden = c.hiddenButtons;
    for (controls::Gumb* button :
         {cmdChannel_up, cmdChannel_down, cmdChannel_new, cmdChannel_edit, cmdPlay})
        button->setVisible(hidden == HiddenChannelButtons::None);
    cmdChannel_delete->setVisible(hidden == HiddenChannelButtons::None ||
                                  hidden == HiddenChannelButtons::AllButDelete);
    for (controls::Gumb* button : {cmdZac_P, cmdNaz_P, cmdNap_P, cmdKonec_P})
        button->setVisible(hidden == HiddenChannelButtons::None ||
                           hidden == HiddenChannelButtons::AllButNavigation);

    // A hidden column gets width 0 as well; a shown one gets its width from the mode before it is
    // made visible.
    if (c.tickColumn == TickColumn::Hidden) {
        TDBGrid1->setColumnVisible(kTickColumn, false);
        TDBGrid1->setColumnWidthTwips(kTickColumn, 0);
    } else {
        TDBGrid1->setColumnWidthTwips(kTickColumn, window_kit::tickColumnTwips(c.tickColumn));
        TDBGrid1->setColumnVisible(kTickColumn, true);
        // The column comes into view.
        if (Data1->RecordCount() > 0)
            TDBGrid1->view()->scrollTo(TDBGrid1->view()->model()->index(0, kTickColumn));
    }
}

void Editor_Channels::runSelectionEffects(SelectionEffects effects) {
    // The refresh lays the grid out, which hides the tick column; the command decided
    // before how the column ends up.
    const TickColumn ticks = selection_.channels().tickColumn;
    const editing::Session session(Funkcije::Main_Database());
    const QString group = ComboGroup->currentText();
    QString error;
    // Only the first failure is kept; the later effects still run.
    const auto note = [&error](const editing::Result& result) {
        if (!result.ok && error.isEmpty())
            error = result.error;
    };
    // Group ticks are cleared before group ticks are set, and the playlist-wide clear runs last,
    // so an effect set holding all three ends with no ticks.
    if (effects.testFlag(SelectionEffect::ClearGroupChannelTicks))
        note(session.setChannelTicks(group, false));
    if (effects.testFlag(SelectionEffect::TickGroupChannels))
        note(session.setChannelTicks(group, true));
    if (effects.testFlag(SelectionEffect::ClearAllChannelTicks))
        note(session.clearAllChannelTicks());
    if (effects.testFlag(SelectionEffect::RefreshChannels)) {
        refreshChannelGrid();
        // The refresh has hidden the column; the column decided before it is restored here, before
        // the redraw.
        selection_.showChannelTicks(ticks);
    }
    applySelectionModes();
    // The error is shown after the redraw, so the window already reflects what was done.
    if (!error.isEmpty())
        prompter()->showError(error);
}

// These three selections start only on a grid with rows; the other mode commands need none.
void Editor_Channels::mnuMulitiselect_move_to_group_Click() {
    if (Data1->RecordCount() == 0)
        return;
    syncTickColumn();
    runSelectionEffects(selection_.toggleMoveToGroup());
}

void Editor_Channels::mnuMultiselect_copy_to_group_Click() {
    if (Data1->RecordCount() == 0)
        return;
    syncTickColumn();
    runSelectionEffects(selection_.enterCopyToGroup(HiddenChannelButtons::AllButNavigation));
}

void Editor_Channels::mnuMultiselect_delete_channels_Click() {
    if (Data1->RecordCount() == 0)
        return;
    syncTickColumn();
    runSelectionEffects(selection_.toggleChannelDelete());
}

void Editor_Channels::mnuDisable_multiselect_mode_Click() {
    syncTickColumn();
    runSelectionEffects(selection_.disableMultiselectMove());
}

void Editor_Channels::mnuSelect_all_Click() {
    syncTickColumn();
    runSelectionEffects(selection_.selectAllMoveCopy());
}

void Editor_Channels::mnuSelect_all_delete_Click() {
    syncTickColumn();
    runSelectionEffects(selection_.selectAllDelete());
}

// Clicks in any other column do not tick; the row is named by its rowid, not by its position.
void Editor_Channels::TDBGrid1_Column_Toggle(int column, qint64 rowid) {
    if (column == kTickColumn)
        Data1->toggleTick(rowid);
}

// --- Ticked moves inside the shown group ------------------------------------------------

void Editor_Channels::multiselectStep(bool up) {
    // The tick column is made visible before the count check, so it shows even when nothing moves.
    syncTickColumn();
    selection_.showChannelTicks();
    applySelectionModes();
    const QString group = ComboGroup->currentText();
    // Without ticked channels in the shown group no move is made.
    if (store::tickedChannelCount(Funkcije::Main_Database(), group) == 0)
        return;
    const editing::TickedStepResult result =
        up ? editing::Pozicija_Nova_Gore_Sve(Funkcije::Main_Database(), group)
           : editing::Pozicija_Nova_Dole_Sve(Funkcije::Main_Database(), group);
    reportFailure(result);
    // The ticks stay, so they stay in sight; the grid starts again on its first row.
    refreshChannelGrid();
    applySelectionModes();
}

// Unlike the one-row steps, a move to the top or bottom needs a grid with rows.
void Editor_Channels::multiselectToEnd(bool top) {
    if (Data1->RecordCount() == 0)
        return;
    syncTickColumn();
    selection_.showChannelTicks();
    applySelectionModes();
    const QString group = ComboGroup->currentText();
    if (store::tickedChannelCount(Funkcije::Main_Database(), group) == 0)
        return;
    const editing::OrderingResult result =
        top ? editing::Premakni_Sve_Na_Vrh(Funkcije::Main_Database(), group)
            : editing::Premakni_Sve_Na_Dno(Funkcije::Main_Database(), group);
    reportFailure(result);
    // Every tick is gone with the move, and the layout hides the column.
    refreshChannelGrid();
    // The state follows the laid-out grid, so the next draw keeps the tick column hidden.
    selection_.channelGridLaidOut();
    applySelectionModes();
}
