#pragma once

#include "controls/data_grid.h"
#include "controls/data_source.h"
#include "controls/drawn_button.h"
#include "controls/proportional_resizer.h"
#include "editing/result.h"
#include "window_kit/group_menu.h"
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
#include <QWidget>

#include <functional>

class QCloseEvent;

// The channel editor: the channels of one group of the open playlist, for bulk work on
// their names, order, ticks and groups. Six group lists keep in step: the group list (with
// its previous and next buttons) and the find list choose the grid's group, the sort list
// follows them, and the three tool lists give each tool its scope (entry 0 is "All").
// The main window is hidden while it is open; the editor sees it only as its
// window_kit::MainWindowHost and gives it back refreshed when it closes.
class Editor_Channels : public QWidget, public window_kit::DialogCaller {
    Q_OBJECT
public:
    explicit Editor_Channels(window_kit::MainWindowHost& host, QWidget* parent = nullptr);
    ~Editor_Channels() override;

    window_kit::WindowPrompter* prompter() const { return prompter_; }
    void setPrompter(window_kit::WindowPrompter* prompter);

    // Fills the lists and the group menus and shows the main window's current group.
    void Load();

    // Operations of the window.
    void Prevedi();
    void Nastavitve_Grida();
    void Napuni_Kombo_Group();
    void Postavi_Poziciju_Group();
    void Postavi_Poziciju_Kanala();
    void Kreiraj_Meni();
    // Binds the grid to the channels of `group`, first row current.
    void Reload_Channel_Grid(const QString& group);
    // Runs the query the grid holds again.
    void refreshChannelGrid();

    // Reactions of the lists, as a choice (by the user or from code) runs them.
    void ComboGroup_Click();
    void Combo_Group_Find_Click();
    void Combo_Group_Name_Click();
    void Combo_Grupa_Click();

    // Navigation.
    void cmd_Naz_G_Click();
    void cmdNap_G_Click();
    void cmdZac_P_Click();
    void cmdNaz_P_Click();
    void cmdNap_P_Click();
    void cmdKonec_P_Click();
    void TDBGrid1_Row_Change();
    void TDBGrid1_Mouse_Button(int button, QPoint globalPosition);

    // Moves inside the shown group. The buttons move the group's ticked channels when it
    // has any, else the current channel; the menu items always the current channel.
    void cmdChannel_up_Click() { moveTickedOrCurrent(true); }
    void cmdChannel_down_Click() { moveTickedOrCurrent(false); }
    void mnuMoveChannelUp_Click() { moveCurrentChannel(true); }
    void mnuMoveChannelDown_Click() { moveCurrentChannel(false); }
    void mnuMove_Channel_to_top_Click();
    void mnuMove_Channel_to_bottom_Click();

    // Captions and name tools: the bulk tools of the right-hand column (capitalise, upper
    // case, leading and trailing text, leading tags, find and replace), the "select
    // channels" boxes and the sort by name. Each tool runs under the progress window; a
    // failure is reported and leaves the playlist as it was.
    void cmdCapitalize_text_Click();
    void cmdUper_case_Click();
    void cmdAdd_Parameter_Click();
    void cmdAdd_last_parameter_Click();
    void cmdSpremeni_ime_Click();
    void cmdZamijeniIme_Click();
    void Check8_Click();
    void Check9_Click();
    void Check3_Click();

private:
    struct AddTextTool;
    void wireNameTools();
    // How a tool ends once its work is stored: with the closing message, with the message
    // and the main window listing the whole playlist, or without a word (the sort).
    enum class ToolEnd { Announce, AnnounceShowingAll, Silent };
    // The tools' common run: guards done, the window disabled under Working while `tool`
    // runs, then both windows' channel grids refreshed as `end` says, or the failure shown.
    bool runNameTool(const std::function<editing::Result()>& tool, ToolEnd end = ToolEnd::Announce);
    void addTextCommand(const AddTextTool& tool);
    void selectChannelsBoxToggled(QCheckBox* box, QCheckBox* partner);
    void hideTickColumn();

public:
    // The group the window last recorded: the group of the current row, or a list's choice.
    const QString& selectedGroup() const { return selectedGroup_; }
    int selectedChannelBroj() const { return selectedChannelBroj_; }
    int selectedChannelPosition() const { return selectedChannelPosition_; }
    // The main window's group when the window opened.
    const QString& mainWindowGroup() const { return mainWindowGroup_; }

    controls::AutoResize* Resize = nullptr;
    QGroupBox* Frame5 = nullptr;
    controls::Gumb* cmd_Naz_G = nullptr;
    QComboBox* ComboGroup = nullptr;
    controls::Gumb* cmdNap_G = nullptr;
    QLabel* Label10_5 = nullptr;
    controls::Gumb* cmdNew_group = nullptr;

    QGroupBox* Frame7_2 = nullptr; // channel tools
    controls::Gumb* cmdChannel_up = nullptr;
    controls::Gumb* cmdChannel_down = nullptr;
    controls::Gumb* cmdChannel_delete = nullptr;
    controls::Gumb* cmdChannel_new = nullptr;
    controls::Gumb* cmdChannel_edit = nullptr;
    controls::Gumb* cmdZac_P = nullptr;
    controls::Gumb* cmdNaz_P = nullptr;
    controls::Gumb* cmdNap_P = nullptr;
    controls::Gumb* cmdKonec_P = nullptr;
    controls::Gumb* cmdPlay = nullptr;

    QGroupBox* Frame8 = nullptr; // restore
    controls::Gumb* cmdChannel_undo2 = nullptr;
    controls::Gumb* cmdSave = nullptr;
    controls::Gumb* cmdLast_undo = nullptr;

    controls::DataGrid* TDBGrid1 = nullptr;
    controls::DataSource* Data1 = nullptr;

    QGroupBox* Frame6 = nullptr; // sort
    QCheckBox* Check3 = nullptr;
    QComboBox* Combo_Group_Name = nullptr;
    QGroupBox* Frame2 = nullptr; // leading tag
    QComboBox* Combo_Grupa1 = nullptr;
    controls::Gumb* cmdSpremeni_ime = nullptr;
    QGroupBox* Frame3_0 = nullptr; // capitalise
    QComboBox* Combo_Grupa2 = nullptr;
    controls::Gumb* cmdCapitalize_text = nullptr;
    QGroupBox* Frame4 = nullptr; // upper case
    QComboBox* Combo_Grupa3 = nullptr;
    controls::Gumb* cmdUper_case = nullptr;
    QGroupBox* Frame3_1 = nullptr; // leading text
    QCheckBox* Check8 = nullptr;
    QLineEdit* txtAdd_First_Parameter = nullptr;
    controls::Gumb* cmdAdd_Parameter = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check5 = nullptr;
    QGroupBox* Frame9 = nullptr; // trailing text
    QCheckBox* Check9 = nullptr;
    QLineEdit* txtAdd_last_parameter = nullptr;
    controls::Gumb* cmdAdd_last_parameter = nullptr;
    QCheckBox* Check6 = nullptr;
    QCheckBox* Check7 = nullptr;
    QGroupBox* Frame1_3 = nullptr; // find and replace
    QLabel* Label10_4 = nullptr;
    QComboBox* Combo_Group_Find = nullptr;
    QLabel* Label10_1 = nullptr;
    QLineEdit* txtIme1 = nullptr;
    QLabel* Label10_2 = nullptr;
    QLineEdit* txtIme2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    controls::Gumb* cmdZamijeniIme = nullptr;
    controls::Gumb* cmdIzlaz = nullptr;

    // The menu bar: "Channel", which is also the grid's popup menu, with its two group
    // submenus ("..." and then one item per group, the group name in the item's data), and
    // "Exit".
    QMenuBar* menuBar = nullptr;
    QMenu* mChannel = nullptr;
    QMenu* mnuxxx = nullptr;
    QMenu* mnuCopy = nullptr;
    QAction* mnuMoveChannelUp = nullptr;
    QAction* mnuMoveChannelDown = nullptr;
    QAction* mnuMove_Channel_to_top = nullptr;
    QAction* mnuMove_Channel_to_bottom = nullptr;
    QAction* mnuExit = nullptr;

    // Modes, group moves, deletes, dialogs, hand-offs
    // Selection modes: the move, copy and delete selections, select-all, the tick cell.
    void mnuMulitiselect_move_to_group_Click();
    void mnuMultiselect_copy_to_group_Click();
    void mnuMultiselect_delete_channels_Click();
    void mnuDisable_multiselect_mode_Click();
    void mnuSelect_all_Click();
    void mnuSelect_all_delete_Click();
    // The row clicked (its store row), -1 for the current one.
    void TDBGrid1_Column_Toggle(int column, qint64 rowid = -1);
    const window_kit::SelectionModes& selectionModes() const { return selection_; }
    // The ticked channels of the shown group: one place up or down, to the top or bottom.
    void mnuMultiselect_move_up_Click() { multiselectStep(true); }
    void mnuMultiselect_move_down_Click() { multiselectStep(false); }
    void mnuMultiselect_move_to_top_Click() { multiselectToEnd(true); }
    void mnuMultiselect_move_to_bottom_Click() { multiselectToEnd(false); }
    // Move or copy the current channel, or the ticked ones while the tick column shows, to
    // the group an item of the submenus carries in its data.
    void mnuxxx_Click(const QString& target);
    void mnuCopy_Click(const QString& target);
    // Deletes: the current channel, or the ticked channels of the group in the delete
    // selection. The popup item leaves the grid on its first row, the others on the row
    // that followed the deleted one.
    void cmdChannel_delete_Click() { deleteChannels(true); }
    void mnuDelete_channel_Click() { deleteChannels(false); }
    void TDBGrid1_Key_Down(int key);
    // Dialogs, parental codes, player and restores.
    void cmdChannel_new_Click();
    void mnuAddChannelClick_Click();
    void cmdChannel_edit_Click() { editChannel(false); }
    void mnuEditChannelClick_Click() { editChannel(false); }
    void TDBGrid1_Double_Click() { editChannel(true); }
    void cmdNew_group_Click();
    void mnuAdd_Parents_Code_Click();
    void mnuRemove_parents_code_Click();
    void cmdPlay_Click();
    void cmdChannel_undo2_Click();
    void cmdSave_Click();
    void cmdLast_undo_Click();
    void Restore_Backup();

    // The dialogs' caller.
    void refreshLists() override;
    void rebuildGroupLists() override;
    void reposition(int channelRow, int groupRow) override;
    void reloadAfterRestore() override { Restore_Backup(); }
    void dialogClosed() override;

    QAction* mnuAddChannelClick = nullptr;
    QAction* mnuEditChannelClick = nullptr;
    QAction* mnuDelete_channel = nullptr;
    QAction* mnuMultiselect_delete_channels = nullptr;
    QAction* mnuSelect_all_delete = nullptr;
    QAction* mnuPlayChannel = nullptr;
    QAction* mnuMulitiselect_move_to_group = nullptr;
    QAction* mnuSelect_all = nullptr;
    QAction* mnuMultiselect_copy_to_group = nullptr;
    QAction* mnuDisable_multiselect_mode = nullptr;
    QAction* mnuMultiselect_move_up = nullptr;
    QAction* mnuMultiselect_move_down = nullptr;
    QAction* mnuMultiselect_move_to_top = nullptr;
    QAction* mnuMultiselect_move_to_bottom = nullptr;
    QAction* mnuAdd_Parents_Code = nullptr;
    QAction* mnuRemove_parents_code = nullptr;

signals:
    // The play button: play this channel among the channels of its group, with this
    // window hidden while the player shows.
    void playRequested(qint64 channelRowid, const QString& group);
    // The backup buttons: show the slot dialogs with this window as their caller.
    void slotSaveRequested();
    void slotRestoreRequested();

private:
    void buildHandOffs();
    void wireHandOffs();
    void applySelectionModes();
    void syncTickColumn();
    void runSelectionEffects(window_kit::SelectionEffects effects);
    void multiselectStep(bool up);
    void multiselectToEnd(bool top);
    void deleteChannels(bool stayOnFollowingRow);
    void editChannel(bool disableWhileOpen);
    qint64 currentRowid() const;
    // After a command changed the store: the main window's grids, and its group menus
    // when groups changed.
    // `touched`: the groups whose counts alone a move or copy changed.
    void refreshMainWindow(bool groupsChanged, const QStringList& touched = {});

    window_kit::SelectionModes selection_;

signals:
    // The window closed; the main window is shown again.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildToolFrames();
    void buildMenu();
    void buildGroupMenus();
    void wireCommands();
    // Selects `index` in `box` from code: the box's reaction runs only when the index changes.
    void choose(QComboBox* box, int index);
    void runReaction(QComboBox* box);
    void setCaptionFor(const QString& group);
    void setCountFooter();
    void moveCurrentChannel(bool up);
    void moveTickedOrCurrent(bool up);
    void followChannel(qint64 rowid, int hint);
    bool shownGroupHasTicks() const;
    void showTickColumn();
    // Shows an operation's failure; true when it failed.
    bool reportFailure(const editing::Result& result);

    window_kit::MainWindowHost& host_;
    window_kit::QtPrompter ownPrompter_{this};
    window_kit::WindowPrompter* prompter_ = &ownPrompter_;
    QString selectedGroup_;
    QString mainWindowGroup_;
    int selectedChannelBroj_ = 0;
    int selectedChannelPosition_ = -1;
    bool closing_ = false;
    // Fill mnuxxx and mnuCopy when they are about to show (children of the two menus).
    window_kit::GroupMenu* groupMenus_[2] = {};
    // The six group lists' entries: the group list shows the groups, the other five show
    // "All" and then the groups (made at the first fill, children of the window).
    window_kit::GroupNamesModel* groupNames_ = nullptr;
    window_kit::GroupNamesModel* groupNamesWithAll_ = nullptr;
};
