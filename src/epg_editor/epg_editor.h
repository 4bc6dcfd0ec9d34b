#pragma once

#include "controls/data_grid.h"
#include "controls/data_source.h"
#include "controls/drawn_button.h"
#include "epg_editor/epg_merge_dialog.h"
#include "store/command_outcome.h"
#include "window_kit/group_names_model.h"
#include "window_kit/qt_prompter.h"
#include "window_kit/window_hosts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

class QCloseEvent;

// The EPG archive editor: the channels of one playlist group (left) beside the rows of one
// group of the user's EPG archive (right). It exports groups into the archive, imports the
// whole archive into the playlist, ticks and deletes archive rows, and opens the merge
// dialog for one channel. The main window is hidden while it is open.
class EPG_Editor : public QWidget {
    Q_OBJECT
public:
    explicit EPG_Editor(window_kit::MainWindowHost& host, QWidget* parent = nullptr);
    ~EPG_Editor() override;

    window_kit::WindowPrompter* prompter() const { return prompter_; }
    void setPrompter(window_kit::WindowPrompter* prompter);

    // Fills both sides; the playlist side settles on `selectedGroup` when the playlist has
    // a group of exactly that name, else on the first group.
    void Load(const QString& selectedGroup);

    // Operations the merge dialog uses too.
    void Nastavitve_Grida();
    void Nastavitve_Grida_Arhiv();
    void Napuni_Kombo_Arhiv();
    void Postavi_Poziciju_Group_Arhiv(const QString& group);
    void Napuni_Kombo_Group();
    void Postavi_Poziciju_Group(const QString& group);
    void Import_EPG();
    // Requeries a grid and makes the row at `position` current (the first when none is).
    void requeryPlaylist(int position);
    void requeryArchive(int position);

    // Commands, as their controls run them.
    void ComboGroup_Click();
    void ComboGroup2_Click();
    void cmd_Naz_G_Click();
    void cmdNap_G_Click();
    void cmdExport_Selected_Click();
    void cmdExport_All_Groups_Click();
    void cmdImport_All_Groups_Click();
    void cmd_Delete_Group_Click();
    void cmdDelete_All_Group_Click();
    void mnuDelete_Channel_Click();
    void mnuSelect_All_Channels_Click();
    void mnuDisable_Multiselect_mode_Click();
    void cmdExport_Selected_Group_Click();
    void cmdImport_Channel_Click();
    void TDBGrid1_Double_Click();
    void TDBGrid2_Double_Click();

    // The merge dialog while it is open (tests drive it).
    Zdruzi_Kanal_EPG* mergeDialog() const { return mergeDialog_; }

    QGroupBox* FramePlaylist = nullptr;
    controls::Gumb* cmd_Naz_G = nullptr;
    QComboBox* ComboGroup = nullptr;
    controls::Gumb* cmdNap_G = nullptr;
    controls::Gumb* cmdExport_Selected = nullptr;
    controls::DataGrid* TDBGrid1 = nullptr;
    controls::DataSource* Data1 = nullptr;
    controls::Gumb* cmdExport_Selected_Group = nullptr;
    controls::Gumb* cmdExport_All_Groups = nullptr;
    QGroupBox* FrameArchive = nullptr;
    QComboBox* ComboGroup2 = nullptr;
    controls::Gumb* cmd_Delete_Group = nullptr;
    controls::Gumb* cmdDelete_All_Group = nullptr;
    controls::DataGrid* TDBGrid2 = nullptr;
    controls::DataSource* Data2 = nullptr;
    controls::Gumb* cmdImport_Channel = nullptr;
    controls::Gumb* cmdImport_All_Groups = nullptr;
    controls::Gumb* cmdExit = nullptr;

    QMenuBar* menuBar = nullptr;
    QMenu* mnuEPG = nullptr;
    QAction* mnuSelect_Channel = nullptr;
    QAction* mnuSelect_All_Channels = nullptr;
    QAction* mnuDisable_Multiselect_mode = nullptr;
    QAction* mnuDelete_Channel = nullptr;
    QAction* mnuDelete_All_Channels = nullptr;
    QAction* mnuCopy_Channel_From_Archive = nullptr;
    QAction* mnuCopy_All_Channels_From_Archive = nullptr;
    QAction* mnuExit = nullptr;

signals:
    // The window closed; the main window is shown again.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void wireCommands();
    void layOutGrid(controls::DataGrid* grid, bool archive);
    void selectEntry(QComboBox* combo, int index);
    void refreshArchiveSide();
    // Reports a failed write; true when the outcome was a success.
    bool reportOutcome(const store::CommandOutcome& outcome);
    Zdruzi_Kanal_EPG* newMergeDialog();
    void showMergeDialog(Zdruzi_Kanal_EPG* dialog);

    window_kit::MainWindowHost& host_;
    window_kit::QtPrompter ownPrompter_{this};
    window_kit::WindowPrompter* prompter_ = &ownPrompter_;
    QPointer<Zdruzi_Kanal_EPG> mergeDialog_;
    bool ticking_ = false; // the next "Select All Channels" unticks
    bool tickColumnShown_ = false;
    // The entries of ComboGroup (the playlist's groups) and of ComboGroup2 (an empty entry,
    // then the archive's groups), made at the first fill.
    window_kit::GroupNamesModel* groupNames_ = nullptr;
    window_kit::GroupNamesModel* archiveGroupNames_ = nullptr;
    bool closing_ = false;
};
