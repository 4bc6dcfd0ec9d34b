#pragma once

#include "controls/data_grid.h"
#include "controls/data_source.h"
#include "controls/drawn_button.h"
#include "logos/logo_archive.h"
#include "store/command_outcome.h"
#include "store/logo_file.h"
#include "window_kit/qt_prompter.h"
#include "window_kit/window_hosts.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <functional>
#include <memory>

class QCloseEvent;

// The logo archive editor: the groups of the user's logo archive on the left, archive rows
// on the right (all of them at first, the current group's after a group is chosen). It
// deletes rows and groups, brings back the shipped set, keeps one backup slot, writes the
// ticked groups' logos into the open playlist and rewrites names in bulk. The work is done
// by logos/logo_editing and logos/logo_name_tools; the main window is hidden while this one
// is open and sees it only through the window_kit::MainWindowHost it was given.
class Logo_Editor : public QWidget {
    Q_OBJECT
public:
    explicit Logo_Editor(window_kit::MainWindowHost& host, QWidget* parent = nullptr);
    ~Logo_Editor() override;

    // The dialogs every command asks through; tests install a scripted one (not owned).
    window_kit::WindowPrompter* prompter() const { return prompter_; }
    void setPrompter(window_kit::WindowPrompter* prompter);

    // Opens logo.mdb, fills an empty archive from the shipped set, rebuilds the group list
    // and binds both grids. False (after saying why) when the archive cannot be opened.
    bool Load();

    // Operations of the window.
    void Nastavitve_Grida();
    void Nastavitve_Grida_Grupa();
    void Prevedi();

    // Commands, as their controls run them.
    void cmdChannel_delete_Click();
    void cmdBrisi_Brez_logotipa_Click();
    void cmdDelete_all_logos_Click();
    void cmdDelete_group_Click();
    void mnuDelete_Click();
    void cmdChannel_undo2_Click();
    void mnuImport_orginal_logo_Click();
    void cmdSave2_Click();
    void cmdLast_undo_Click();
    void cmdImport_Logo_Click();
    void mnuMultiselect_group_Click();
    void mnuDisable_multiselect_Click();
    void mnuSelet_all_Click();
    void cmdExit_Click();
    void TDBGrid2_Row_Change();
    void TDBGrid1_Row_Change();
    // The row clicked (its store row), -1 for the current one.
    void TDBGrid2_Column_Toggle(int column, qint64 rowid = -1);
    // The five name tools.
    void cmdCapitalize_channels_Click();
    void cmdUppercase_channels_Click();
    void cmdZamijeniIme_Click();
    void cmdCapitalize_text_Click();
    void cmdUpper_case_group_Click();

    // Whether the group grid's popup menu would open now (it needs a group row).
    bool groupMenuAvailable() const { return Data2->RecordCount() > 0; }
    bool multiselectMode() const { return mnuDisable_multiselect->isVisible(); }
    QSqlDatabase logoDatabase() const;

    QGroupBox* Frame1[5] = {}; // 0: group side; 1: channel side; 3: group commands; 4: replace
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3[4] = {}; // the capitalise and upper-case tools
    QGroupBox* Frame8 = nullptr;
    controls::DataGrid* TDBGrid1 = nullptr;
    controls::DataGrid* TDBGrid2 = nullptr;
    controls::DataSource* Data1 = nullptr;
    controls::DataSource* Data2 = nullptr;
    controls::Gumb* cmdChannel_undo2 = nullptr;
    controls::Gumb* cmdSave2 = nullptr;
    controls::Gumb* cmdLast_undo = nullptr; // element 3 of the array
    controls::Gumb* cmdImport_Logo = nullptr;
    controls::Gumb* cmdDelete_group = nullptr;
    controls::Gumb* cmdDelete_all_logos = nullptr;
    controls::Gumb* cmdBrisi_Brez_logotipa = nullptr;
    controls::Gumb* cmdChannel_delete = nullptr;
    controls::Gumb* cmdExit = nullptr;
    controls::Gumb* cmdCapitalize_text = nullptr;
    controls::Gumb* cmdUpper_case_group = nullptr;
    controls::Gumb* cmdCapitalize_channels = nullptr;
    controls::Gumb* cmdUppercase_channels = nullptr;
    controls::Gumb* cmdZamijeniIme = nullptr;
    QLineEdit* txtIme1 = nullptr;
    QLineEdit* txtIme2 = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* mnuLogo = nullptr;
    QAction* mnuMultiselect_group = nullptr;
    QAction* c1 = nullptr;
    QAction* mnuDisable_multiselect = nullptr;
    QAction* c2 = nullptr;
    QAction* mnuSelet_all = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuImport_orginal_logo = nullptr;

signals:
    // The window closed; the main window is shown again.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildNameTools();
    void buildMenu();
    void wireCommands();
    void bindAllRows();
    // Disables every command that writes logo.mdb (a write-protected file).
    void offerReadingOnly();
    void bindGroupList();
    void refreshGroups();
    void refreshChannels();
    void deleteGroups();
    qint64 currentGroupRowid() const;
    // Runs `work` with the window disabled and the progress window shown; reports a
    // failure and returns false, else true.
    bool runBusy(const std::function<store::CommandOutcome()>& work, qint64* rows = nullptr);
    bool report(const store::CommandOutcome& outcome);
    logos::KeepResponsive keepResponsive() const;

    window_kit::MainWindowHost& host_;
    window_kit::QtPrompter ownPrompter_{this};
    window_kit::WindowPrompter* prompter_ = &ownPrompter_;
    std::unique_ptr<store::LogoFile> logoFile_;
    bool readOnly_ = false;
    int channelGridRow_ = -1;
    int selectedGroupPosition_ = -1;
    // The group row a refresh from code made current: the row change the grid reports for
    // it keeps the channel grid's present query (every row after a load or a rebind).
    qint64 groupRowOfRefresh_ = -1;
    bool closing_ = false;
};
