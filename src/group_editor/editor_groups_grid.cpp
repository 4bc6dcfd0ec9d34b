// The group editor's grid: loading and reloading it, navigation, the row change, ticks,
// the popup menu, the kind combo boxes, the group dialogs, the load snapshot and the
// backup slots.
#include "group_editor/editor_groups.h"

#include "editing/session.h"
#include "store/database.h"
#include "store/group_list_order.h"
#include "store/playlist_queries.h"
#include "store/settings.h"
#include "window_kit/busy_command.h"
#include "window_kit/dialogs/group_dialogs.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/snapshot_restore.h"
#include "window_kit/texts.h"

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

const QString kGroupField = QStringLiteral("grupa");

} // namespace

void Editor_Groups::wireCommands() {
    using controls::Gumb;
    connect(cmdZac_G, &Gumb::Click, this, &Editor_Groups::cmdZac_G_Click);
    connect(cmd_Naz_G, &Gumb::Click, this, &Editor_Groups::cmd_Naz_G_Click);
    connect(cmdNap_G, &Gumb::Click, this, &Editor_Groups::cmdNap_G_Click);
    connect(cmdKonec_G, &Gumb::Click, this, &Editor_Groups::cmdKonec_G_Click);
    connect(TDBGrid1, &controls::DataGrid::Row_Change, this, &Editor_Groups::TDBGrid1_Row_Change);
    connect(TDBGrid1, &controls::DataGrid::Column_Toggle, this,
            &Editor_Groups::TDBGrid1_Column_Toggle);
    connect(TDBGrid1, &controls::DataGrid::Mouse_Button, this,
            [this](int button, Qt::KeyboardModifiers, QPoint at) {
                TDBGrid1_Mouse_Button(button, at);
            });
    connect(TDBGrid1, &controls::DataGrid::Key_Down, this,
            [this](int key, Qt::KeyboardModifiers) { TDBGrid1_Key_Down(key); });
    connect(TDBGrid1, &controls::DataGrid::Double_Click, this, &Editor_Groups::editGroup);
    connect(cmdEdit_group, &Gumb::Click, this, &Editor_Groups::editGroup);
    connect(mnuEdit_group, &QAction::triggered, this, &Editor_Groups::editGroup);
    connect(cmdNew_group, &Gumb::Click, this, &Editor_Groups::addGroup);
    connect(mnuAdd_group2, &QAction::triggered, this, &Editor_Groups::addGroup);
    connect(Combo_Grupa, &QComboBox::activated, this, &Editor_Groups::Combo_Grupa_Click);
    connect(cmdChannel_undo2, &Gumb::Click, this, &Editor_Groups::cmdChannel_undo2_Click);
    connect(cmdSave, &Gumb::Click, this, &Editor_Groups::cmdSave_Click);
    connect(cmdLast_undo, &Gumb::Click, this, &Editor_Groups::cmdLast_undo_Click);
    connect(cmdIzlaz, &Gumb::Click, this, &QWidget::close);
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);

    connect(cmdGroup_UP, &Gumb::Click, this, [this] { moveGroup(true); });
    connect(mnuMove_group_up2, &QAction::triggered, this, [this] { moveGroup(true); });
    connect(cmdGroup_down, &Gumb::Click, this, [this] { moveGroup(false); });
    connect(mnuMove_group_down2, &QAction::triggered, this, [this] { moveGroup(false); });
    connect(mnuMove_group_top, &QAction::triggered, this, [this] { moveGroupToEnd(true); });
    connect(mnuMove_group_bottom, &QAction::triggered, this, [this] { moveGroupToEnd(false); });
    connect(Check3, &QCheckBox::clicked, this, &Editor_Groups::Check3_Click);
    connect(cmdDelete_group, &Gumb::Click, this, &Editor_Groups::deleteGroups);
    connect(mnuDelete_group2, &QAction::triggered, this, &Editor_Groups::deleteGroups);
    connect(mnuMultiselect_delete_groups, &QAction::triggered, this,
            &Editor_Groups::mnuMultiselect_delete_groups_Click);
    connect(mnuSelect_all_delete_group, &QAction::triggered, this,
            &Editor_Groups::mnuSelect_all_delete_group_Click);
}

void Editor_Groups::Load() {
    Prevedi();
    byNumber_ = false;
    controls::RecordSource source;
    source.connection = QString::fromLatin1(Funkcije::kMainConnection);
    source.table = store::tables::live().groups;
    source.fields = QStringList{QStringLiteral("izberi"), kGroupField, QStringLiteral("type"),
                                QStringLiteral("count"), QStringLiteral("broj")};
    source.orderBy = QString(store::kGroupListOrder);
    Data1->setRecordSource(source);
    Data1->Refresh();
    Nastavitve_Grida_Grupa();
    Napuni_Kombo_Grupa();
    applySelection();
}

void Editor_Groups::Reload_Group_Grid(int keepRow) {
    Data1->Refresh();
    if (keepRow >= 0)
        Data1->setAbsolutePosition(keepRow);
    Nastavitve_Grida_Grupa();
    // While groups are being ticked the column stays, so the ticks stay in sight.
    if (modes_.groups().deleteModeOn)
        modes_.showGroupTicks(window_kit::TickColumn::Shown);
    applySelection();
}

qint64 Editor_Groups::currentRowid() const {
    const int row = Data1->AbsolutePosition();
    return row < 0 ? -1 : Data1->model()->rowId(row);
}

// --- Navigation -------------------------------------------------------------------------

void Editor_Groups::cmdZac_G_Click() {
    if (Data1->RecordCount() > 0 && Data1->AbsolutePosition() != 0)
        Data1->setAbsolutePosition(0);
}

void Editor_Groups::cmd_Naz_G_Click() {
    if (Data1->RecordCount() > 0 && Data1->AbsolutePosition() > 0)
        Data1->setAbsolutePosition(Data1->AbsolutePosition() - 1);
}

void Editor_Groups::cmdNap_G_Click() {
    if (Data1->AbsolutePosition() + 1 < Data1->RecordCount())
        Data1->setAbsolutePosition(Data1->AbsolutePosition() + 1);
}

void Editor_Groups::cmdKonec_G_Click() {
    if (Data1->AbsolutePosition() + 1 < Data1->RecordCount())
        Data1->setAbsolutePosition(Data1->RecordCount() - 1);
}

// --- Grid events ------------------------------------------------------------------------

void Editor_Groups::TDBGrid1_Row_Change() {
    if (closing_)
        return;
    const int row = Data1->AbsolutePosition();
    // A reload that leaves the same group current is no change of group.
    const qint64 rowid = currentRowid();
    const bool otherGroup = rowid != lastRowid_;
    lastRowid_ = rowid;
    if (row >= 0) {
        selectedGroupBroj_ = Data1->field(QStringLiteral("broj")).toInt();
        selectedGroupPosition_ = row;
        selectedGroup_ = Data1->field(kGroupField).toString();
    }
    Settings::Write_Position(QString::fromLatin1(Settings::Section::PozicijaG),
                             TDBGrid1->visibleRowPosition());
    if (modes_.groups().deleteModeOn && otherGroup) {
        // Another group in the delete mode: its channel ticks go, the tools come back, and
        // the mode with its group ticks stays.
        if (row >= 0)
            editing::Session(db()).clearChannelTicks(selectedGroup_);
        modes_.groupRowChangedInDeleteMode();
        applySelection();
    }
}

void Editor_Groups::TDBGrid1_Column_Toggle(int column, qint64 rowid) {
    if (column == 0)
        Data1->toggleTick(rowid);
}

void Editor_Groups::TDBGrid1_Mouse_Button(int button, QPoint globalPosition) {
    if (button == 2 && Data1->RecordCount() > 0)
        mnuGroups_hide->popup(globalPosition);
}

void Editor_Groups::TDBGrid1_Key_Down(int key) {
    if (key != Qt::Key_Delete)
        return;
    const int position = Data1->AbsolutePosition();
    if (position < 0) {
        prompter_->showMessage(window_kit::languageText(QStringLiteral("Main"), 17));
        return;
    }
    // The key deletes the current group only, and leaves the delete mode as it is.
    const editing::Result result = editing::Session(db()).deleteGroups({currentRowid()});
    if (reportFailure(result))
        return;
    Reload_Group_Grid(position);
    refreshMainWindow(true, position);
}

// --- Combo boxes ------------------------------------------------------------------------

// Filled at load and again after every change of the groups, so the list never offers a
// name that is gone; a chosen group that is still there stays chosen, with its kind.
void Editor_Groups::Napuni_Kombo_Grupa() {
    const QString chosen = Combo_Grupa->currentIndex() > 0 ? Combo_Grupa->currentText() : QString();
    const int kind = Combo_type->currentIndex();
    // An empty entry first, for no group chosen.
    const QStringList names = store::groupNames(db());
    QStringList entries;
    entries.reserve(names.size() + 1);
    entries << QString();
    entries += names;
    if (groupNames_ == nullptr)
        groupNames_ = new window_kit::GroupNamesModel(this);
    groupNames_->setNames(std::move(entries));
    window_kit::listGroupNames(Combo_Grupa, groupNames_);
    const int entry = chosen.isEmpty() ? -1 : groupNames_->entryOf(chosen);
    Combo_Grupa->setCurrentIndex(entry > 0 ? entry : 0);
    Combo_type->clear();
    Combo_type->addItems(
        {QString(), QStringLiteral("Live"), QStringLiteral("VOD"), QStringLiteral("Radio")});
    Combo_type->setCurrentIndex(entry > 0 ? kind : -1);
}

void Editor_Groups::Combo_Grupa_Click() {
    if (Combo_Grupa->currentIndex() > 0)
        Postavi_Poziciju_Type(Combo_Grupa->currentText());
}

void Editor_Groups::Postavi_Poziciju_Type(const QString& xGrupa) {
    if (Combo_Grupa->currentIndex() == 0)
        return;
    // A name the list kept after a rename or a delete leaves the kind as it is.
    const std::optional<QString> kind = store::firstGroupKind(db(), xGrupa);
    if (!kind)
        return;
    const int entry = Combo_type->findText(*kind, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0)
        Combo_type->setCurrentIndex(entry);
}

// --- Dialogs ----------------------------------------------------------------------------

void Editor_Groups::editGroup() {
    if (Data1->RecordCount() == 0 || Data1->AbsolutePosition() < 0)
        return;
    // The dialog is modal and owned by this window, which therefore stays enabled:
    // disabling an owner disables the dialog it owns.
    auto* dialog =
        new window_kit::Edit_Group(this, *this, *prompter_, db(),
                                   Data1->field(kGroupField).toString(), Data1->AbsolutePosition());
    dialog->showModal();
}

void Editor_Groups::addGroup() {
    if (Data1->RecordCount() == 0)
        return;
    auto* dialog = new window_kit::Add_Group(this, *this, *prompter_, db());
    dialog->showModal();
}

void Editor_Groups::refreshLists() {
    Reload_Group_Grid(selectedGroupPosition_);
    refreshMainWindow(false);
}

void Editor_Groups::rebuildGroupLists() {
    host_.playlist().refreshChannels();
    host_.rebuildGroupMenus();
}

void Editor_Groups::reposition(int channelRow, int groupRow) {
    Q_UNUSED(channelRow);
    if (groupRow >= 0)
        Data1->setAbsolutePosition(groupRow);
}

void Editor_Groups::dialogClosed() {
    setEnabled(true);
    show();
    activateWindow();
}

// --- Load snapshot and backup slots -----------------------------------------------------

void Editor_Groups::cmdChannel_undo2_Click() {
    Restore();
}

void Editor_Groups::Restore() {
    window_kit::restoreLoadSnapshot(*prompter_, host_, [this] {
        Reload_Group_Grid();
        Napuni_Kombo_Grupa();
    });
}

void Editor_Groups::cmdSave_Click() {
    window_kit::BusyCommand::pump();
    emit slotSaveRequested();
}

void Editor_Groups::cmdLast_undo_Click() {
    // The dialog opens when any slot holds a playlist, not only the first.
    if (!store::anySlotHoldsAPlaylist(db())) {
        prompter_->showMessage(window_kit::languageText(QStringLiteral("Main"), 21));
        return;
    }
    window_kit::BusyCommand::pump();
    emit slotRestoreRequested();
}

void Editor_Groups::Restore_Backup() {
    Reload_Group_Grid();
    refreshMainWindow(true);
}

// --- Refreshes and reports --------------------------------------------------------------

// After every change of the store: the main window's grids and group menus, and this
// window's group list, which must not offer a name that is gone.
void Editor_Groups::refreshMainWindow(bool channels, int groupRow) {
    window_kit::PlaylistPane& main = host_.playlist();
    if (channels)
        main.refreshChannels();
    main.refreshGroups();
    if (groupRow >= 0)
        main.groupData()->setAbsolutePosition(groupRow);
    host_.rebuildGroupMenus();
    Napuni_Kombo_Grupa();
}

bool Editor_Groups::reportFailure(const editing::Result& result) {
    if (result.ok)
        return false;
    prompter_->showError(window_kit::languageText(QStringLiteral("Main"), 351) +
                         QStringLiteral("\n") + result.error);
    return true;
}
