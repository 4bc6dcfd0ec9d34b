#pragma once

#include "store/import_observer.h"
#include "store/m3u_reader.h"

#include <QObject>

class Glavna;

namespace main_window {

// The main window's side of a playlist load: the loading panel with its running count and
// Cancel, the commands locked and the grids hidden while the lines are read, the progress
// window during the one-entry-per-line rewrite, and the window's state at each end.
class LoadingPanel : public QObject, public m3u::ImportObserver {
    Q_OBJECT
public:
    explicit LoadingPanel(Glavna* window);

    bool loading() const { return loading_; }

    // Leaves the loading state after readPlaylist() returned, as its status says.
    void finish(const m3u::ReadResult& result);

    // The loading panel's Cancel.
    void requestStop() { stop_ = true; }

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
    void showSummary(int counter);
    void leaveLoadingState();

    Glavna* window_;
    bool loading_ = false;
    bool stop_ = false;
    // The close box pressed during a load stops it; the window closes once the rows read
    // so far are committed, never while the load's transaction is open.
    bool closeWanted_ = false;
};

} // namespace main_window
