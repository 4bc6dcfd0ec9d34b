#pragma once

#include "controls/drawn_button.h"
#include "controls/proportional_resizer.h"
#include "explorer/explorer_pane.h"
#include "window_kit/group_names_model.h"
#include "window_kit/qt_prompter.h"
#include "window_kit/window_hosts.h"

#include <QMenuBar>
#include <QWidget>

#include <array>

class QCloseEvent;

// The channel explorer: two groups of the open playlist side by side, each in a pane with
// a group box and a channel grid. Channels move and copy between the panes' groups, move
// within a pane, are deleted and get parental codes, all through the editing session. The
// main window is hidden while it is open and seen only as its window_kit::MainWindowHost;
// the player and the backup dialogs are asked for by signal.
class Channel_Explorer : public QWidget, public window_kit::DialogCaller {
    Q_OBJECT
public:
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;

    explicit Channel_Explorer(window_kit::MainWindowHost& host, QWidget* parent = nullptr);
    ~Channel_Explorer() override;

    window_kit::WindowPrompter* prompter() const { return prompter_; }
    void setPrompter(window_kit::WindowPrompter* prompter);

    // Fills both group boxes and the copy menus; both panes show the first group.
    void Load();

    ExplorerPane& pane(int side) { return panes_[std::size_t(side)]; }

    // Operations of the window.
    void Nastavitve_Grida(ExplorerPane& pane);
    void Napuni_Kombo_Group();
    void Kreiraj_Meni();
    void Prevedi();
    void Restore();
    void Restore_Backup();
    // Puts the left grid back on the screen row the channel grids remembered last.
    void Postavi_Poziciju_Kanala();

    // Commands, as their controls run them (each on the pane it belongs to).
    void selectGroup(ExplorerPane& pane);
    void previousGroup(ExplorerPane& pane);
    void nextGroup(ExplorerPane& pane);
    void goToChannel(ExplorerPane& pane, int step); // -2 first, -1 previous, 1 next, 2 last
    void moveBetweenPanes(int fromSide);
    void cmdPremakni_Desno_Click() { moveBetweenPanes(kLeft); }
    void cmdPremakni_Levo_Click() { moveBetweenPanes(kRight); }
    void copyToGroup(ExplorerPane& pane, const QString& target);
    void toggleMoveToGroupMode(ExplorerPane& pane);
    void toggleDeleteMode(ExplorerPane& pane);
    void selectAll(ExplorerPane& pane);
    void deleteChannels(ExplorerPane& pane);
    void moveOneStep(ExplorerPane& pane, bool up);
    void moveToEnd(ExplorerPane& pane, bool top);
    // The ticked channels of the pane's group: one place, or to the group's top or bottom.
    // The pane's buttons stand on the first channel moved afterwards, the popup items on
    // the pane's first row.
    void moveTickedOneStep(ExplorerPane& pane, bool up, bool fromButton = false);
    void moveTickedToEnd(ExplorerPane& pane, bool top);
    void addParentalCode(ExplorerPane& pane);
    void removeParentalCode(ExplorerPane& pane);
    // The row clicked (its store row), -1 for the current one.
    void toggleTick(ExplorerPane& pane, int column, qint64 rowid = -1);
    void playChannel(ExplorerPane& pane);
    // The channel dialogs, over the pane's group and its own current row.
    void addChannel(ExplorerPane& pane);
    void editChannel(ExplorerPane& pane);
    void cmdChannel_undo2_Click();
    void cmdSave_Click() { emit slotSaveRequested(); }
    void cmdLast_undo_Click();

    // The window kit's dialog-caller side, for the backup dialogs.
    void refreshLists() override;
    void reposition(int channelRow, int groupRow) override;
    void reloadAfterRestore() override { Restore_Backup(); }
    void dialogClosed() override;

    controls::AutoResize* Resize = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* mnuExit = nullptr;
    controls::Gumb* cmdPremakni_Desno = nullptr;
    controls::Gumb* cmdPremakni_Levo = nullptr;
    QGroupBox* Frame8 = nullptr; // restore
    controls::Gumb* cmdChannel_undo2 = nullptr;
    controls::Gumb* cmdSave = nullptr;
    controls::Gumb* cmdLast_undo = nullptr;

signals:
    // The play button of a pane with rows: play this channel among the channels of the
    // pane's group.
    void playRequested(qint64 channelRowid, const QString& group);
    // The backup buttons: show the slot dialogs with this window as their caller.
    void slotSaveRequested();
    void slotRestoreRequested();
    // Either grid's current row changed: the row last made current in the explorer.
    void channelRowChanged(int broj, int position, const QString& group);
    // The window closed; the main window is shown again.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPane(ExplorerPane& pane);
    void buildPaneMenu(ExplorerPane& pane);
    void buildSharedControls();
    void setMode(ExplorerPane& pane, ExplorerPane::Mode mode);
    void refreshPane(ExplorerPane& pane);
    // Both panes' channels read again (not the main window's grids).
    void refreshPanes();
    void rowChanged(ExplorerPane& pane);
    // After a command changed groups: both boxes and copy menus again, keeping each pane
    // on its group when that group is still there.
    void rebuildGroupLists() override;
    // `touched`: the groups whose counts alone a one-channel move or copy changed; the main
    // window's group list then reads just their rows again and stays on its group.
    void refreshMainWindow(bool groupsChanged, const QStringList& touched = {});
    bool reportFailure(bool ok, const QString& error);

    window_kit::MainWindowHost& host_;
    window_kit::QtPrompter ownPrompter_{this};
    window_kit::WindowPrompter* prompter_ = &ownPrompter_;
    std::array<ExplorerPane, 2> panes_;
    // Both panes' group lists show these entries (made at the first fill).
    window_kit::GroupNamesModel* groupNames_ = nullptr;
    bool closing_ = false;
    // The pane whose button opened the channel dialog now open: the dialog puts it back on
    // its row when it closes.
    ExplorerPane* dialogPane_ = nullptr;
};
