// The group editor's ordering and deletion: one-step moves, moves to the top or bottom,
// the sort by name, deletes, and the group delete mode with its select-all item. Moves go
// through the ordering engine and deletes through the editing session, each one
// transaction; a refused command is shown and changes nothing.
#include "group_editor/editor_groups.h"

#include "controls/twips.h"
#include "editing/moves.h"
#include "editing/rename/group_names.h"
#include "editing/session.h"
#include "store/database.h"
#include "window_kit/busy_command.h"
#include "window_kit/texts.h"

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

} // namespace

// --- Selection state --------------------------------------------------------------------

void Editor_Groups::applySelection() {
    const window_kit::GroupSelection& g = modes_.groups();
    mnuMultiselect_delete_groups->setText(mainText(g.deleteModeOn ? 76 : 77));
    mnuSelect_all_delete_group->setVisible(g.selectAllShown);
    if (g.selectAllShown)
        mnuSelect_all_delete_group->setText(mainText(g.selectAllTicks ? 70 : 71));
    showTickColumn();
    for (controls::Gumb* button : {cmdGroup_UP, cmdGroup_down, cmdNew_group, cmdEdit_group})
        button->setVisible(!g.buttonsHidden);
    for (QAction* item : {mnuAdd_group2, mnuEdit_group, mnuMove_group_up2, mnuMove_group_down2,
                          mnuMove_group_top, mnuMove_group_bottom})
        item->setEnabled(g.groupItemsEnabled);
}

void Editor_Groups::showTickColumn() {
    const window_kit::TickColumn column = modes_.groups().tickColumn;
    TDBGrid1->setColumnWidthTwips(0, window_kit::tickColumnTwips(column));
    TDBGrid1->setColumnVisible(0, column != window_kit::TickColumn::Hidden);
}

void Editor_Groups::runSelectionEffects(window_kit::SelectionEffects effects, int keepRow) {
    using window_kit::SelectionEffect;
    const editing::Session session(db());
    editing::Result result;
    if (effects.testFlag(SelectionEffect::ClearAllGroupTicks))
        result = session.setAllGroupTicks(false);
    if (effects.testFlag(SelectionEffect::TickAllGroups))
        result = session.setAllGroupTicks(true);
    reportFailure(result);
    // The layout hides the tick column; the state decides whether it shows again.
    const window_kit::TickColumn wanted = modes_.groups().tickColumn;
    if (effects.testFlag(SelectionEffect::RefreshGroups))
        Reload_Group_Grid(keepRow);
    modes_.showGroupTicks(wanted);
    applySelection();
}

void Editor_Groups::mnuMultiselect_delete_groups_Click() {
    if (Data1->RecordCount() == 0)
        return;
    runSelectionEffects(modes_.toggleGroupDelete());
}

void Editor_Groups::mnuSelect_all_delete_group_Click() {
    const window_kit::SelectionEffects effects = modes_.selectAllGroups();
    modes_.groupTicksChosen();
    runSelectionEffects(effects);
}

// --- Moves ------------------------------------------------------------------------------

void Editor_Groups::moveGroup(bool up) {
    const int position = Data1->AbsolutePosition();
    if (up ? position <= 0 : (position < 0 || Data1->RecordCount() <= position + 1))
        return;
    const qint64 rowid = currentRowid();
    const editing::OrderingResult result = up ? editing::Pozicija_Nova_Gore_Grupa(db(), rowid)
                                              : editing::Pozicija_Nova_Dole_Grupa(db(), rowid);
    if (reportFailure(result))
        return;
    // From the first move on the grid lists the groups by number, with the moved group
    // current, so that a second move moves the same group again.
    byNumber_ = true;
    controls::RecordSource source = Data1->recordSource();
    source.orderBy = QStringLiteral("broj");
    Data1->setRecordSource(source);
    Reload_Group_Grid();
    const int row = Data1->rowOfId(rowid, up ? position - 1 : position + 1);
    if (row >= 0)
        Data1->setAbsolutePosition(row);
    refreshMainWindow(false);
}

void Editor_Groups::moveGroupToEnd(bool top) {
    const int position = Data1->AbsolutePosition();
    if (top ? position <= 0 : (position < 0 || Data1->RecordCount() <= position + 1))
        return;
    const qint64 rowid = currentRowid();
    const editing::OrderingResult result =
        top ? editing::moveGroupToTop(db(), rowid) : editing::moveGroupToBottom(db(), rowid);
    if (reportFailure(result))
        return;
    byNumber_ = true;
    controls::RecordSource source = Data1->recordSource();
    source.orderBy = QStringLiteral("broj");
    Data1->setRecordSource(source);
    Reload_Group_Grid();
    const int row = Data1->rowOfId(rowid, top ? 0 : Data1->RecordCount() - 1);
    if (row >= 0)
        Data1->setAbsolutePosition(row);
    refreshMainWindow(false);
}

void Editor_Groups::Check3_Click() {
    if (!Check3->isChecked())
        return;
    const bool sort = prompter_->askYesNo(QStringLiteral(" Sorting Groups by Name ?"));
    Check3->setChecked(false);
    if (!sort)
        return;
    window_kit::BusyCommand busy(this, window_kit::BusyCommand::Progress::Show);
    const editing::Result result = runLong(
        [](const QSqlDatabase& db) { return editing::rename::GroupNameTools(db).sortByName(); });
    if (endOnFailure(busy, result))
        return;
    Reload_Group_Grid();
    // The main window lists the new order too.
    refreshMainWindow(false);
    busy.end();
    activateWindow();
}

// --- Deletes ----------------------------------------------------------------------------

void Editor_Groups::deleteGroups() {
    if (Data1->RecordCount() == 0)
        return;
    const int position = Data1->AbsolutePosition();
    if (position < 0) {
        prompter_->showMessage(mainText(17));
        return;
    }
    window_kit::BusyCommand::pump();
    const editing::Session session(db());
    // In the delete mode the ticked groups go, else the current one; either way with
    // their channels, and the groups left are numbered 1..n in their order.
    const editing::Result result = modes_.groups().deleteModeOn
                                       ? session.deleteTickedGroups()
                                       : session.deleteGroups({currentRowid()});
    if (reportFailure(result))
        return;
    // A delete always leaves the delete mode, with every group tick cleared.
    modes_.groupDeleteModeDone();
    reportFailure(session.setAllGroupTicks(false));
    Reload_Group_Grid(position);
    refreshMainWindow(true, position);
}
