#pragma once

#include "controls/data_grid.h"
#include "controls/data_source.h"
#include "controls/drawn_button.h"
#include "controls/proportional_resizer.h"
#include "editing/result.h"
#include "window_kit/busy_command.h"
#include "window_kit/group_names_model.h"
#include "window_kit/qt_prompter.h"
#include "window_kit/selection_modes.h"
#include "window_kit/window_hosts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QCloseEvent;

// The group editor: every group of the open playlist in one grid, for bulk work on their
// names (capitalise, upper case, leading and trailing text, leading tags, find and
// replace), their kind, their order and their deletion. The names go through the rename
// engine, the order through the ordering engine, deletes and ticks through the editing
// session; the window itself holds no SQL. The main window is hidden while it is open and
// seen only as its window_kit::MainWindowHost; it is brought up to date after each change.
class Editor_Groups : public QWidget, public window_kit::DialogCaller {
    Q_OBJECT
public:
    explicit Editor_Groups(window_kit::MainWindowHost& host, QWidget* parent = nullptr);
    ~Editor_Groups() override;

    window_kit::WindowPrompter* prompter() const { return prompter_; }
    void setPrompter(window_kit::WindowPrompter* prompter);

    // The load sequence: captions, the grid in kind-then-number order, both combo boxes.
    void Load();

    // Operations of the window.
    void Prevedi();
    void Nastavitve_Grida_Grupa();
    void Napuni_Kombo_Grupa();
    void Postavi_Poziciju_Type(const QString& xGrupa);
    void Restore();
    void Restore_Backup();

    // The common reload of the grid: the query held runs again (in number order from the
    // first move on) and the grid is laid out. `keepRow` puts the grid back on that
    // position when it still exists; -1 leaves the first row current.
    void Reload_Group_Grid(int keepRow = -1);

    // Navigation and grid events.
    void cmdZac_G_Click();
    void cmd_Naz_G_Click();
    void cmdNap_G_Click();
    void cmdKonec_G_Click();
    void TDBGrid1_Row_Change();
    // The row clicked (its store row), -1 for the current one.
    void TDBGrid1_Column_Toggle(int column, qint64 rowid = -1);
    void TDBGrid1_Mouse_Button(int button, QPoint globalPosition);
    void TDBGrid1_Key_Down(int key);
    void Combo_Grupa_Click();

    // Dialogs, snapshot and slots.
    void editGroup();
    void addGroup();
    void cmdChannel_undo2_Click();
    void cmdSave_Click();
    void cmdLast_undo_Click();

    // Ordering and deletion.
    void moveGroup(bool up);
    void moveGroupToEnd(bool top);
    void Check3_Click();
    void deleteGroups();
    void mnuMultiselect_delete_groups_Click();
    void mnuSelect_all_delete_group_Click();

    // Name tools.
    void cmdCapitalize_text_Click();
    void cmdUper_case_Click();
    void selectGroupsBox_Click(QCheckBox* box);
    void cmdAdd_first_parameter_Click();
    void cmdAdd_last_parameter_Click();
    void cmdSpremeni_ime_Click();
    void cmdZamijeniIme_Click();
    void cmdChange_type_Click();

    // The window kit's dialog-caller side, for the group dialogs and the slot dialogs.
    void refreshLists() override;
    void rebuildGroupLists() override;
    void reposition(int channelRow, int groupRow) override;
    void reloadAfterRestore() override { Restore_Backup(); }
    void dialogClosed() override;

    const window_kit::GroupSelection& selection() const { return modes_.groups(); }
    bool listsByNumber() const { return byNumber_; }

    controls::AutoResize* Resize = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* mnuGroups_hide = nullptr; // the "Groups" menu, also the grid's popup
    QAction* mnuAdd_group2 = nullptr;
    QAction* mnuEdit_group = nullptr;
    QAction* mnuDelete_group2 = nullptr;
    QAction* mnuMultiselect_delete_groups = nullptr;
    QAction* mnuSelect_all_delete_group = nullptr;
    QAction* mnuMove_group_up2 = nullptr;
    QAction* mnuMove_group_down2 = nullptr;
    QAction* mnuMove_group_top = nullptr;
    QAction* mnuMove_group_bottom = nullptr;
    QAction* mnuExit = nullptr;

    QGroupBox* Frame5 = nullptr; // group tools
    controls::Gumb* cmdGroup_UP = nullptr;
    controls::Gumb* cmdGroup_down = nullptr;
    controls::Gumb* cmdDelete_group = nullptr;
    controls::Gumb* cmdNew_group = nullptr;
    controls::Gumb* cmdEdit_group = nullptr;
    controls::Gumb* cmdZac_G = nullptr;
    controls::Gumb* cmd_Naz_G = nullptr;
    controls::Gumb* cmdNap_G = nullptr;
    controls::Gumb* cmdKonec_G = nullptr;
    QGroupBox* Frame8 = nullptr; // restore
    controls::Gumb* cmdChannel_undo2 = nullptr;
    controls::Gumb* cmdSave = nullptr;
    controls::Gumb* cmdLast_undo = nullptr;
    controls::Gumb* cmdIzlaz = nullptr;

    controls::DataGrid* TDBGrid1 = nullptr;
    controls::DataSource* Data1 = nullptr;

    QGroupBox* Frame2_3 = nullptr; // change group type
    QComboBox* Combo_Grupa = nullptr;
    QComboBox* Combo_type = nullptr;
    controls::Gumb* cmdChange_type = nullptr;
    QGroupBox* Frame2_4 = nullptr; // remove first parameter
    controls::Gumb* cmdSpremeni_ime = nullptr;
    QGroupBox* Frame2_1 = nullptr; // add first parameter
    QCheckBox* Check1 = nullptr;
    QLineEdit* txtAdd_first_parameter = nullptr;
    controls::Gumb* cmdAdd_first_parameter = nullptr;
    QGroupBox* Frame2_0 = nullptr; // add last parameter
    QCheckBox* Check2 = nullptr;
    QLineEdit* txtAdd_last_parameter = nullptr;
    controls::Gumb* cmdAdd_last_parameter = nullptr;
    QGroupBox* Frame1_3 = nullptr; // find and replace
    QLabel* Label10_1 = nullptr;
    QLineEdit* txtIme1 = nullptr;
    QLabel* Label10_2 = nullptr;
    QLineEdit* txtIme2 = nullptr;
    controls::Gumb* cmdZamijeniIme = nullptr;
    QGroupBox* Frame3_0 = nullptr; // capitalise
    controls::Gumb* cmdCapitalize_text = nullptr;
    QGroupBox* Frame4 = nullptr; // upper case
    controls::Gumb* cmdUper_case = nullptr;
    QGroupBox* Frame6 = nullptr; // sort
    QCheckBox* Check3 = nullptr;

signals:
    // The backup buttons: show the slot dialogs with this window as their caller.
    void slotSaveRequested();
    void slotRestoreRequested();
    // The window closed; the main window is shown again.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildToolFrames();
    void buildMenu();
    void wireCommands();
    void wireTools();
    // Draws the delete mode and the select-groups state: captions, tick column, buttons
    // and the six group items.
    void applySelection();
    void runSelectionEffects(window_kit::SelectionEffects effects, int keepRow = -1);
    void showTickColumn();
    // The main window: its group grid (kept on `groupRow` when >= 0) and group menus, and
    // its channel grid when channels changed.
    void refreshMainWindow(bool channels, int groupRow = -1);
    // After a rename tool: this grid kept on its row, the main window fully, then the
    // command ends and [Main] 20 is said.
    void finishNameTool(window_kit::BusyCommand& busy, const editing::Result& result, int keepRow,
                        bool channels = true);
    // Runs a long tool inside a command opened on this window (disabled, the progress
    // window moving): the tool works on a connection of its own beside the event loop, and
    // hands its result back.
    editing::Result runLong(const std::function<editing::Result(const QSqlDatabase&)>& tool);
    // On failure ends the command and shows why; true when it failed.
    bool endOnFailure(window_kit::BusyCommand& busy, const editing::Result& result);
    // The group row now current (its store row id), -1 without one.
    qint64 currentRowid() const;
    // Shows an operation's failure; true when it failed.
    bool reportFailure(const editing::Result& result);
    // Ticks (or unticks) a select-groups box from code, running its reaction.
    void setBox(QCheckBox* box, bool ticked);

    window_kit::MainWindowHost& host_;
    // Combo_Grupa's entries: an empty one, then the groups (made at the first fill).
    window_kit::GroupNamesModel* groupNames_ = nullptr;
    window_kit::QtPrompter ownPrompter_{this};
    window_kit::WindowPrompter* prompter_ = &ownPrompter_;
    window_kit::SelectionModes modes_;
    bool byNumber_ = false;
    bool closing_ = false;
    // The group row the last row change recorded.
    qint64 lastRowid_ = -1;
    int selectedGroupPosition_ = -1;
    int selectedGroupBroj_ = 0;
    QString selectedGroup_;
};
