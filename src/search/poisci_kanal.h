#pragma once

#include "controls/data_grid.h"
#include "controls/data_source.h"
#include "controls/drawn_button.h"
#include "controls/proportional_resizer.h"
#include "store/channel_search.h"
#include "window_kit/group_menu.h"
#include "window_kit/qt_prompter.h"
#include "window_kit/window_hosts.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

class QCloseEvent;
class QPaintEvent;

// The channel search window: lists, as the user types, every channel of the playlist
// whose name contains the text, with its group; plays one, moves or copies the found
// channels (the current one, or the ticked ones in the selection mode) to a group, and
// restores the load snapshot or a backup slot. The main window is hidden while it is open
// and seen only as its window_kit::MainWindowHost; the player and the slot dialogs are
// asked for by signal.
class Poisci_Kanal : public QWidget, public window_kit::DialogCaller {
    Q_OBJECT
public:
    explicit Poisci_Kanal(window_kit::MainWindowHost& host, QWidget* parent = nullptr);
    ~Poisci_Kanal() override;

    window_kit::WindowPrompter* prompter() const { return prompter_; }
    void setPrompter(window_kit::WindowPrompter* prompter);

    // Lays out the empty grid, sets the captions and builds the group submenus; nothing
    // is searched until the first keystroke.
    void Load();

    // Operations of the window.
    void Nastavitve_Grida();
    void Prevedi();
    void Kreiraj_Meni();
    void Restore_Backup();
    void Postavi_Poziciju_Kanala();

    // Commands, as their controls run them.
    void txtNajdi_Change();
    // Whether the names are still being read; what is typed meanwhile is searched when they
    // have arrived.
    bool namesBeingRead() const { return search_.isReading(); }
    // The thread that read the names searched now (for tests: never the window's own).
    Qt::HANDLE namesReadOn() const { return search_.copyReadOn(); }
    void moveToGroup(const QString& target);
    void copyToGroup(const QString& target);
    void selectionModeOn();
    void selectionModeOff();
    void cmdPlay_Click();
    void cmdChannel_undo2_Click();
    void cmdSave_Click() { emit slotSaveRequested(); }
    void cmdLast_undo_Click();

    // Whether the selection mode is on as far as move and copy go: the tick column shows.
    bool ticksShown() const { return TDBGrid1->columnVisible(0); }

    // The window kit's dialog-caller side, for the backup dialogs.
    void refreshLists() override;
    void rebuildGroupLists() override;
    void reposition(int channelRow, int groupRow) override;
    void reloadAfterRestore() override { Restore_Backup(); }
    void dialogClosed() override;

    controls::AutoResize* Resize = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* lblIsci = nullptr;
    QLineEdit* txtNajdi = nullptr;
    controls::Gumb* cmdPlay = nullptr;
    QGroupBox* Frame8 = nullptr; // restore
    controls::Gumb* cmdChannel_undo2 = nullptr;
    controls::Gumb* cmdSave = nullptr;
    controls::Gumb* cmdLast_undo = nullptr;
    controls::Gumb* cmdExit = nullptr; // in a frame that never shows
    controls::DataSource* Data1 = nullptr;
    controls::DataGrid* TDBGrid1 = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* mChannel = nullptr;
    QMenu* mnuCopy_to_group = nullptr;
    QMenu* mnuMoveToGroup = nullptr;
    QAction* mnuMulitiselect_move_to_group = nullptr;
    QAction* c2 = nullptr;
    QAction* mnuDisable_multiselect_mode = nullptr;
    QAction* mnuExit = nullptr;

signals:
    // The play button on a found channel: play this link in the small player, captioned
    // with the channel's name, this window hidden meanwhile.
    void playRequested(const QVariant& link, const QString& name);
    // The backup buttons: show the slot dialogs with this window as their caller.
    void slotSaveRequested();
    void slotRestoreRequested();
    // The result grid's current row changed: the row last made current here.
    void channelRowChanged(int broj, int position, const QString& group);
    // The window closed; the main window is shown again.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    // Starts reading the names beside the window, once; until they have arrived the keys
    // typed are only kept in the box.
    void startNameRead();
    // The names read beside the window have arrived: the typed text is searched.
    void namesArrived();
    // Runs the search for the box's text again into the grid (not before the first one).
    void runSearch();
    // The same after a command of this window, a restore or a dialog changed the playlist;
    // `namesKept`: the names were updated in place from what it changed.
    void searchAfterOwnChange(bool namesKept);
    void rowChanged();
    bool hasResult() const { return searched_ && Data1->RecordCount() > 0; }
    qint64 currentRowid() const;
    // `touched`: the groups whose counts and kinds alone a move or copy changed; the main
    // window's group list then reads just their rows again and stays on its group. With
    // neither, no group row changed and the group list stays as it is.
    void refreshMainWindow(bool groupsChanged, const QStringList& touched = {});

    window_kit::MainWindowHost& host_;
    window_kit::QtPrompter ownPrompter_{this};
    window_kit::WindowPrompter* prompter_ = &ownPrompter_;
    store::ChannelSearch search_;
    bool searched_ = false;
    bool closing_ = false;
    // The names are read for the search once the window has painted its first frame, or
    // when a key comes before that.
    bool namesDue_ = false;
    // Fill the move and copy submenus when they are about to show (children of the menus).
    QList<window_kit::GroupMenu*> groupMenus_;
};
