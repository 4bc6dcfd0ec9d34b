#pragma once

#include "store/import_observer.h"
#include "store/m3u_reader.h"
#include "window_kit/prompts/prompter.h"
#include "window_kit/window_hosts.h"

#include <QObject>

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

namespace window_kit {

class BusyCommand;
class PlaylistPane;

// The window a loading panel stands in: the panel's widgets, which the window makes and
// places, its playlist pane and its dialogs.
class LoadingHost : public MainWindowHost {
public:
    struct PanelWidgets {
        QFrame* panel = nullptr;        // shown over the grids while a load runs
        QLabel* message = nullptr;      // what is happening
        QLabel* counter = nullptr;      // the entries read so far
        QLineEdit* groupName = nullptr; // the group and channel of the entry read last
        QLineEdit* channelName = nullptr;
        QWidget* cancel = nullptr; // stops the reading
    };

    virtual QWidget* hostWindow() = 0;
    virtual PanelWidgets loadingWidgets() const = 0;
    virtual PlaylistPane& playlist() const = 0;
    virtual Prompter* prompter() const = 0;
};

// A window's side of a playlist load: the loading panel with its running count and Cancel,
// the commands locked and the grids hidden while the lines are read, the progress window
// during the one-entry-per-line rewrite, and the window's state at each end.
class LoadingPanel : public QObject, public m3u::ImportObserver {
    Q_OBJECT
public:
    // Watches the host's window for a close while a load runs; a child of that window.
    explicit LoadingPanel(LoadingHost& host);
    ~LoadingPanel() override;

    bool loading() const { return loading_; }

    // Leaves the loading state after readPlaylist() returned, as its status says.
    void finish(const m3u::ReadResult& result);

    // The loading panel's Cancel.
    void requestStop() { stop_ = true; }

    // Keeps the panel in the middle of the area it is laid in, whatever that area's size.
    void centre();
    // Centres the panel and puts it on top; which of its parts show is the caller's.
    void present();

    void readingStarted() override;
    void rewriteStarted() override;
    void rewriteFinished() override;
    bool stopRequested() const override { return stop_; }
    void progress(const m3u::LoadProgress& progress) override;
    void pumpEvents() override;
    void linesEnded() override;
    void snapshotStarted() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void beginCommand();
    void showSummary(int counter);
    void leaveLoadingState();

    LoadingHost& host_;
    QWidget* window_;
    LoadingHost::PanelWidgets w_;
    bool loading_ = false;
    bool stop_ = false;
    // The close box pressed during a load stops it; the window closes once the rows read
    // so far are committed, never while the load's transaction is open.
    bool closeWanted_ = false;
    // The load as a command of the window, from the first line read to the end.
    std::unique_ptr<BusyCommand> reading_;
};

} // namespace window_kit
