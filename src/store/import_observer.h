#pragma once

#include <QString>

namespace m3u {

// What the loading panel shows while a playlist is read.
struct LoadProgress {
    int counter = 0;     // the number given to the last counted entry
    QString groupText;   // "Group : " and the current group, without trailing blanks
    QString channelText; // the current channel name, without trailing blanks
};

// The window that runs a load implements this; the reader knows nothing of widgets.
// Every call comes from the thread that runs the load.
class ImportObserver {
public:
    virtual ~ImportObserver() = default;

    // Reading of the lines starts (again, when the first line hands the file over to the
    // one-entry-per-line form): show the loading panel and clear the stop flag.
    virtual void readingStarted() {}

    // The one-entry-per-line rewrite of the file runs / has ended. It cannot be stopped;
    // the window is disabled meanwhile and shows its progress window.
    virtual void rewriteStarted() {}
    virtual void rewriteFinished() {}

    // Asked before every line is used; true ends the load as stopped, keeping the rows
    // read so far (a load that replaces only when read whole is undone instead). Must be
    // cheap.
    virtual bool stopRequested() const { return false; }

    // Called by time, at most every 50 ms and once at the end of the lines: show the
    // count and texts on the panel. pumpEvents() follows at once.
    virtual void progress(const LoadProgress& progress) { (void)progress; }

    // Let pending window events run (the Cancel button among them). Called by time, at most
    // every 50 ms, never once per line; also during the rewrite, which shows no progress.
    virtual void pumpEvents() {}

    // The lines are read (all of them, or up to a stop or a failure). What follows cannot
    // be stopped: the indexes are made again, the groups counted and the rows committed.
    virtual void linesEnded() {}

    // A complete load goes on to copy the playlist into the load snapshot.
    virtual void snapshotStarted() {}
};

} // namespace m3u
