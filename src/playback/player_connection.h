#pragma once

#include "playback/player_report.h"

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class QProcess;

namespace player_fence {
class MemoryGroup;
}

namespace playback {

// One player process (kalvento-player) as the editor sees it: started with an environment
// the editor chooses, told what to do a line at a time, heard a line at a time. A process
// that breaks the protocol (a line too long, a word it does not know) is killed: what it
// says is a server's doing as much as libVLC's.
class PlayerConnection : public QObject {
public:
    struct Launch {
        QString program;
        quint16 relayPort = 0;
        QString doorPath;
        // A stream that does not come through the relay (rtsp, rtmp, rtp, udp) keeps the
        // machine's network: its readers speak to the one server of the address.
        bool openNetwork = false;
        // A local file the process may read besides what libVLC needs ("" for none).
        QString readable;
        QStringList vlcOptions;
        // The watchdog's memory bound; the whole play's memory group, where the system gives
        // one, is bounded a little above it (0: no group).
        qint64 memoryBound = 0;
    };
    explicit PlayerConnection(const Launch& launch);
    // Kills the process if it still runs.
    ~PlayerConnection() override;
    PlayerConnection(const PlayerConnection&) = delete;
    PlayerConnection& operator=(const PlayerConnection&) = delete;

    // Each report, and the end of the process (on its own, by a signal, killed, or never
    // started); neither is called after close().
    std::function<void(const PlayerReport&)> onReport;
    std::function<void()> onEnd;

    // One command line, its LF added.
    void send(const QByteArray& command);
    void kill();
    bool isRunning() const;
    qint64 processId() const;
    // The memory of the whole play in bytes: the peak of its memory group where it has one
    // (memory files included; at the group's bound once the kernel ended a process of the
    // play there), else the resident memory of the process and every process it started;
    // -1 when the system does not say.
    qint64 residentBytes() const;
    // Whether the process runs in the bubblewrap box (false: bubblewrap cannot run here).
    bool isBoxed() const { return boxed_; }
    // Whether the play's memory is bounded as a whole by a memory group of its own.
    bool hasMemoryGroup() const { return memoryGroup_ != nullptr; }

    // The last bytes the process wrote to its standard error (at most kKeptErrorBytes).
    QByteArray errorTail() const { return errorTail_; }
    static constexpr qsizetype kKeptErrorBytes = 4096;

    // Asks the process to quit and lets it go: it is killed once `grace` has passed, and
    // by waitForClosedPlayers at the latest. Nobody waits for it.
    static void close(std::unique_ptr<PlayerConnection> connection,
                      std::chrono::milliseconds grace);

    // The environment the process gets: what it needs to show a picture and play a sound
    // (the display, the runtime folder, the locale, the home folder), no proxy settings, and
    // an empty PATH: libVLC's proxy lookup and its decompression filters start programs by
    // name.
    static QProcessEnvironment environment(const QProcessEnvironment& editor);

    // Waits for the processes that were closed, for at most `limit`, then kills the rest;
    // whether every one has ended.
    static bool waitForClosed(std::chrono::milliseconds limit);

private:
    void readLines();
    void readErrors();
    void end();

    static constexpr int kMaximumCountedProcesses = 256;

    std::unique_ptr<player_fence::MemoryGroup> memoryGroup_;
    QProcess* process_;
    QByteArray errorTail_;
    bool boxed_ = false;
    bool ended_ = false;
};

} // namespace playback
