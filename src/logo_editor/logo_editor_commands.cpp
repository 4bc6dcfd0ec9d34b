// The logo archive editor's commands: the deletes, the shipped set, the backup slot, the
// multiselect menu, the import of the ticked groups and the grids' events.
#include "logo_editor/logo_editor.h"

#include "logos/logo_editing.h"
#include "store/database.h"
#include "store/ini_handling.h"
#include "store/settings.h"
#include "window_kit/busy_command.h"
#include "window_kit/texts.h"
#include "window_kit/working.h"

#include <QSqlError>

namespace {

// [Main] texts of the outcomes that have no fixed English text of their own.
constexpr int kLogoImportFailed = 257;
// Keys of the [Main] language section that mainText looks up; kArchiveNotChanged heads every
// failure that report() shows.
constexpr int kArchiveNotChanged = 320;
constexpr int kNoShippedLogos = 321;
constexpr int kBackupEmpty = 322;

// Looks the key up in the [Main] section of the current language texts.
QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

} // namespace

// Each control must already be built when this runs, since a connect from a null sender makes no
// connection.
void Logo_Editor::wireCommands() {
    connect(cmdExit, &controls::Gumb::Click, this, &Logo_Editor::cmdExit_Click);
    connect(cmdChannel_delete, &controls::Gumb::Click, this, &Logo_Editor::cmdChannel_delete_Click);
    connect(cmdBrisi_Brez_logotipa, &controls::Gumb::Click, this,
            &Logo_Editor::cmdBrisi_Brez_logotipa_Click);
    connect(cmdDelete_all_logos, &controls::Gumb::Click, this,
            &Logo_Editor::cmdDelete_all_logos_Click);
    connect(cmdDelete_group, &controls::Gumb::Click, this, &Logo_Editor::cmdDelete_group_Click);
    connect(cmdChannel_undo2, &controls::Gumb::Click, this, &Logo_Editor::cmdChannel_undo2_Click);
    connect(cmdSave2, &controls::Gumb::Click, this, &Logo_Editor::cmdSave2_Click);
    connect(cmdLast_undo, &controls::Gumb::Click, this, &Logo_Editor::cmdLast_undo_Click);
    connect(cmdImport_Logo, &controls::Gumb::Click, this, &Logo_Editor::cmdImport_Logo_Click);
    connect(cmdCapitalize_channels, &controls::Gumb::Click, this,
            &Logo_Editor::cmdCapitalize_channels_Click);
    connect(cmdUppercase_channels, &controls::Gumb::Click, this,
            &Logo_Editor::cmdUppercase_channels_Click);
    connect(cmdZamijeniIme, &controls::Gumb::Click, this, &Logo_Editor::cmdZamijeniIme_Click);
    connect(cmdCapitalize_text, &controls::Gumb::Click, this,
            &Logo_Editor::cmdCapitalize_text_Click);
    connect(cmdUpper_case_group, &controls::Gumb::Click, this,
            &Logo_Editor::cmdUpper_case_group_Click);
    connect(mnuDelete, &QAction::triggered, this, &Logo_Editor::mnuDelete_Click);
    connect(mnuImport_orginal_logo, &QAction::triggered, this,
            &Logo_Editor::mnuImport_orginal_logo_Click);
    connect(mnuMultiselect_group, &QAction::triggered, this,
            &Logo_Editor::mnuMultiselect_group_Click);
    connect(mnuDisable_multiselect, &QAction::triggered, this,
            &Logo_Editor::mnuDisable_multiselect_Click);
    connect(mnuSelet_all, &QAction::triggered, this, &Logo_Editor::mnuSelet_all_Click);
    connect(TDBGrid2, &controls::DataGrid::Row_Change, this, &Logo_Editor::TDBGrid2_Row_Change);
    connect(TDBGrid1, &controls::DataGrid::Row_Change, this, &Logo_Editor::TDBGrid1_Row_Change);
    connect(TDBGrid2, &controls::DataGrid::Column_Toggle, this,
            &Logo_Editor::TDBGrid2_Column_Toggle);
    connect(TDBGrid2, &controls::DataGrid::Mouse_Button, this,
            [this](int button, Qt::KeyboardModifiers, QPoint globalPosition) {
                // Button 2 is the right button: the popup menu opens at the click only while the
                // group grid has at least one row.
                if (button == 2 && groupMenuAvailable())
                    mnuLogo->popup(globalPosition);
            });
}

// Callers return early on false, so a failed command never refreshes the grids; the store's error
// text follows the fixed heading on its own line.
bool Logo_Editor::report(const store::CommandOutcome& outcome) {
    if (!outcome.ok)
        prompter()->showError(mainText(kArchiveNotChanged) + QStringLiteral("\n") + outcome.error);
    return outcome.ok;
}

// The outcome is reported only after busy.end(), so any error dialog appears once the busy state
// is over; activateWindow gives focus back to the editor afterwards.
bool Logo_Editor::runBusy(const std::function<store::CommandOutcome()>& work, qint64* rows) {
    // No second command may start while one runs: the window stays disabled throughout.
    window_kit::BusyCommand busy(this, window_kit::BusyCommand::Progress::Show);
    const store::CommandOutcome outcome = work();
    busy.end();
    // The row count is handed back even when the command failed; callers read it only after a true
    // result.
    if (rows)
        *rows = outcome.rows;
    const bool ok = report(outcome);
    activateWindow();
    return ok;
}

// The store rowid of the current group row, or -1 when the group grid has no current row (a
// negative position).
qint64 Logo_Editor::currentGroupRowid() const {
    const int row = Data2->AbsolutePosition();
    return row < 0 ? -1 : Data2->model()->rowId(row);
}

void Logo_Editor::TDBGrid2_Row_Change() {
    const int position = Data2->AbsolutePosition();
    // For example, if a refresh made rowid 12 current and the grid now reports rowid 12, the
    // channel grid keeps its query; the mark is cleared either way, so the next click on that row
    // does filter.
    const bool fromRefresh = position >= 0 && currentGroupRowid() == groupRowOfRefresh_;
    groupRowOfRefresh_ = -1;
    // A row the user chose narrows the channel grid to rows whose grupa holds that group's Grupa
    // value, sorted by tvgname, and records the position that cmdDelete_group returns to.
    if (position >= 0 && !fromRefresh) {
        controls::RecordSource rows = Data1->recordSource();
        controls::pickRowsHolding(rows, QStringLiteral("grupa"),
                                  Data2->field(QStringLiteral("Grupa")));
        rows.orderBy = QStringLiteral("tvgname");
        Data1->setRecordSource(rows);
        refreshChannels();
        selectedGroupPosition_ = position;
    }
    // The visible row is saved even for refresh-made changes and when no row is current.
    INIhandling::Write_Ini(QStringLiteral("PozicijaG"), QStringLiteral("1"),
                           QString::number(TDBGrid2->visibleRowPosition()),
                           Funkcije::Settings_File());
}

void Logo_Editor::TDBGrid1_Row_Change() {
    // The absolute position, counted from 0, unlike the main window's visible row number.
    const int position = Data1->AbsolutePosition();
    // With no current row, neither channelGridRow_ nor the settings file changes, so a later
    // delete still returns to the last real row.
    if (position < 0)
        return;
    channelGridRow_ = position;
    INIhandling::Write_Ini(QStringLiteral("PozicijaK"), QStringLiteral("1"),
                           QString::number(position), Funkcije::Settings_File());
}

// Only column 0, the tick column, toggles, and only when the archive is writable; -1 stands for
// the current group row.
void Logo_Editor::TDBGrid2_Column_Toggle(int column, qint64 rowid) {
    if (rowid < 0)
        rowid = currentGroupRowid();
    if (column != 0 || rowid < 0 || readOnly_)
        return;
    // After a successful toggle only the affected row is redrawn instead of re-running the whole
    // query.
    if (report(logos::toggleGroupTick(logoDatabase(), rowid)))
        Data2->model()->invalidateRow(Data2->rowOfId(rowid, Data2->AbsolutePosition()));
}

// Deletes the current archive row, then reapplies the grid settings and returns the cursor to the
// last position the row-change handler recorded.
void Logo_Editor::cmdChannel_delete_Click() {
    const int row = Data1->AbsolutePosition();
    if (row < 0)
        return;
    if (!report(logos::deleteArchiveRow(logoDatabase(), Data1->model()->rowId(row))))
        return;
    Data1->Refresh();
    Nastavitve_Grida();
    Data1->setAbsolutePosition(channelGridRow_);
}

// Shared by the button and the popup menu; the delete works from the current group row.
void Logo_Editor::deleteGroups() {
    if (!report(logos::deleteGroups(logoDatabase(), currentGroupRowid())))
        return;
    refreshGroups();
    // The channel grid shows every row left, so no deleted row stays on screen.
    bindAllRows();
}

// The position is taken before the delete, so the cursor goes back to the group position the user
// last picked.
void Logo_Editor::cmdDelete_group_Click() {
    const int position = selectedGroupPosition_;
    deleteGroups();
    Data2->setAbsolutePosition(position);
    Nastavitve_Grida_Grupa();
}

// Unlike the button, the menu command leaves the group grid wherever the refresh puts it.
void Logo_Editor::mnuDelete_Click() {
    deleteGroups();
}

// Both grids are bound again instead of refreshed, since every row of both is gone.
void Logo_Editor::cmdDelete_all_logos_Click() {
    if (!report(logos::deleteAllLogos(logoDatabase())))
        return;
    bindGroupList();
    bindAllRows();
}

void Logo_Editor::cmdBrisi_Brez_logotipa_Click() {
    // The scan runs with the window busy; only the channel grid is refreshed, because groups are
    // not deleted here.
    if (!runBusy([this] { return logos::deleteRowsWithoutPng(logoDatabase()); }))
        return;
    refreshChannels();
    prompter()->showMessage(QStringLiteral("Finished !"));
}

void Logo_Editor::cmdChannel_undo2_Click() {
    qint64 restored = 0;
    if (!runBusy([this] { return logos::restoreShippedSet(logoDatabase(), keepResponsive()); },
                 &restored))
        return;
    // Zero restored rows means the shipped set was empty; the grids are left as they were.
    if (restored == 0) {
        prompter()->showMessage(mainText(kNoShippedLogos));
        return;
    }
    prompter()->showMessage(QStringLiteral("Copy successfully restored !"));
    refreshGroups();
    refreshChannels();
}

void Logo_Editor::mnuImport_orginal_logo_Click() {
    qint64 appended = 0;
    if (!runBusy([this] { return logos::appendShippedSet(logoDatabase(), keepResponsive()); },
                 &appended))
        return;
    // Zero appended rows gets the same message as an empty shipped set; otherwise the group list
    // and the channel grid are both bound again.
    if (appended == 0) {
        prompter()->showMessage(mainText(kNoShippedLogos));
        return;
    }
    bindGroupList();
    bindAllRows();
}

void Logo_Editor::cmdSave2_Click() {
    if (report(logos::saveBackup(logoDatabase())))
        prompter()->showMessage(QStringLiteral("Copy successfully made!"));
}

// Runs without the busy window; zero rows means the backup slot held nothing, so nothing is
// refreshed.
void Logo_Editor::cmdLast_undo_Click() {
    const store::CommandOutcome restored = logos::restoreBackup(logoDatabase());
    if (!report(restored))
        return;
    if (restored.rows == 0) {
        prompter()->showMessage(mainText(kBackupEmpty));
        return;
    }
    prompter()->showMessage(QStringLiteral("Copy successfully restored !"));
    refreshGroups();
    refreshChannels();
}

// Every tick is cleared before the tick column (400 twips) appears, and the menu switches to its
// multiselect items.
void Logo_Editor::mnuMultiselect_group_Click() {
    if (!report(logos::setAllGroupTicks(logoDatabase(), false)))
        return;
    TDBGrid2->setColumnWidthTwips(0, 400);
    TDBGrid2->setColumnVisible(0, true);
    // The grid is not run again, but the ticks it shows are gone.
    Data2->Refresh();
    mnuDisable_multiselect->setVisible(true);
    c2->setVisible(true);
    mnuSelet_all->setVisible(true);
    mnuMultiselect_group->setVisible(false);
    c1->setVisible(false);
}

// The tick column is hidden and zero-width; the ticks stored in the archive are kept.
void Logo_Editor::mnuDisable_multiselect_Click() {
    TDBGrid2->setColumnWidthTwips(0, 0);
    TDBGrid2->setColumnVisible(0, false);
    mnuMultiselect_group->setVisible(true);
    c1->setVisible(false);
    mnuDisable_multiselect->setVisible(false);
    c2->setVisible(false);
    mnuSelet_all->setVisible(false);
}

// Ticks every group and shows the tick column at 300 twips.
void Logo_Editor::mnuSelet_all_Click() {
    if (!report(logos::setAllGroupTicks(logoDatabase(), true)))
        return;
    refreshGroups();
    TDBGrid2->setColumnWidthTwips(0, 300);
    TDBGrid2->setColumnVisible(0, true);
}

void Logo_Editor::cmdImport_Logo_Click() {
    // A negative count means the count query failed, so the logo database's last error is shown.
    const qint64 ticked = logos::tickedGroupCount(logoDatabase());
    if (ticked < 0) {
        prompter()->showError(mainText(kLogoImportFailed) + QStringLiteral("\n") +
                              logoDatabase().lastError().text());
        return;
    }
    if (ticked == 0) {
        prompter()->showMessage(QStringLiteral("Please select group for import logos !"));
        return;
    }
    // The busy state begins only after both checks pass; the channel grid is refreshed before it
    // ends.
    window_kit::BusyCommand busy(this, window_kit::BusyCommand::Progress::Show);
    const store::CommandOutcome imported =
        logos::importTickedGroups(Funkcije::Main_Database(), logoDatabase(), keepResponsive());
    refreshChannels();
    busy.end();
    if (!imported.ok) {
        // Nothing was written, so the user stays here and may try again.
        prompter()->showError(mainText(kLogoImportFailed) + QStringLiteral("\n") + imported.error);
        return;
    }
    prompter()->showMessage(QString::number(imported.rows) +
                            QStringLiteral(" Logos added successfully"));
    // After a successful import the editor closes itself.
    close();
}
