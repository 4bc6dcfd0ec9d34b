#pragma once

#include "controls/data_grid.h"
#include "controls/data_source.h"
#include "controls/drawn_button.h"
#include "controls/proportional_resizer.h"
#include "store/import_observer.h"
#include "window_kit/qt_prompter.h"
#include "window_kit/window_hosts.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class QCloseEvent;

// The merge window: the open playlist's groups on the left, a second playlist's on the
// right. The user picks the second playlist's file, which the shared playlist reader reads
// into the side tables (Playlist_Second, Grupa_Second) behind this window's loading panel,
// then merges it into the open playlist (editing::Session::mergeFrom) in one transaction.
// It also offers the restore of the load snapshot and the backup-slot dialogs. The main
// window is hidden while it is open; it sees it only as its window_kit::MainWindowHost and
// asks for the slot dialogs by signal.
class Merge_Playlist : public QWidget, private m3u::ImportObserver {
    Q_OBJECT
public:
    explicit Merge_Playlist(window_kit::MainWindowHost& host, QWidget* parent = nullptr);
    ~Merge_Playlist() override;

    // The dialogs every command asks through; tests install a scripted one (not owned).
    window_kit::WindowPrompter* prompter() const { return prompter_; }
    void setPrompter(window_kit::WindowPrompter* prompter);

    // Empties the side tables and binds both grids (the right one shows no rows).
    void Form_Load();

    // Operations of the window.
    void Open_Playlist();
    void Merge();
    void Restore();
    void Nastavitve_Grida();
    void Nastavitve_Grida2();

    // Commands, as their controls run them.
    void cmdOpen_Click() { Open_Playlist(); }
    void cmdMerge_Click();
    void cmdStop_Find_Click() { stopLoading_ = true; }
    void cmdChannel_undo2_Click() { Restore(); }
    void cmdSave_Click();
    void cmdLast_undo_Click();

    bool loading() const { return loading_; }

    controls::AutoResize* Resize = nullptr;
    QLabel* Label2 = nullptr; // title of the left grid
    controls::Gumb* cmdChannel_undo2 = nullptr;
    controls::Gumb* cmdSave = nullptr;
    controls::Gumb* cmdLast_undo = nullptr; // element 3 of the array
    QLabel* Label3 = nullptr;               // "Select second playlist"
    QLabel* Label4 = nullptr;               // ">>"
    controls::Gumb* cmdOpen = nullptr;
    controls::DataGrid* TDBGrid1 = nullptr;
    controls::DataSource* Data1 = nullptr;
    controls::DataGrid* TDBGrid2 = nullptr;
    controls::DataSource* Data2 = nullptr;
    QFrame* Frame1 = nullptr; // bottom frame
    controls::Gumb* cmdMerge = nullptr;
    controls::Gumb* cmdIzlaz = nullptr;
    QFrame* Picture1 = nullptr; // loading panel
    QLabel* Label1 = nullptr;
    QLabel* LabelStevec = nullptr;
    QLineEdit* txtIme_Grupe = nullptr;
    QLineEdit* txtIme_Kanala = nullptr;
    controls::Gumb* cmdStop_Find = nullptr;

signals:
    // The backup buttons passed their checks: show the slot dialogs over this window.
    // They return when the dialog has closed.
    void slotSaveRequested();
    void slotRestoreRequested();
    // A second playlist file was chosen: the open playlist is no longer a new one.
    void secondPlaylistChosen();
    // The window closed; the main window is shown again.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void wireCommands();
    void bindGrid(controls::DataSource* source, const QString& table);
    void refreshLeft();
    void refreshRight();
    void setCommandsEnabled(bool enabled);
    void showPanel();
    void hidePanel();

    // The reader's side of a load: the panel, the stop flag, events pumped by time.
    void readingStarted() override;
    void rewriteStarted() override;
    void rewriteFinished() override;
    bool stopRequested() const override { return stopLoading_; }
    void progress(const m3u::LoadProgress& progress) override;
    void pumpEvents() override;

    window_kit::MainWindowHost& host_;
    window_kit::QtPrompter ownPrompter_{this};
    window_kit::WindowPrompter* prompter_ = &ownPrompter_;
    bool stopLoading_ = false;
    bool loading_ = false;
    bool busy_ = false; // a merge runs
    // The close box pressed during a load stops it; the window closes once the rows read
    // so far are stored.
    bool closeWanted_ = false;
};
