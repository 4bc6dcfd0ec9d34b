#pragma once

#include "playback/media_player.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>

namespace playback {

class PlayerConnection;
struct PlayerReport;
class RelayDoor;
class StreamRelay;

// The media player the windows get: libVLC plays in a process of its own, one per play
// (kalvento-player), which draws into the surface's window. libVLC's readers cannot be
// predicted byte for byte: whatever a server makes them do (crash, take memory without end,
// start a program), it ends that process, never the editor. The process shuts itself in
// where the kernel allows; a web address reaches it only as an address of the stream relay,
// which stays here and judges every request (through a door, a Unix socket, when the process
// has no network of its own).
//
// The editor watches the process and never waits for it: Stop asks it to quit and kills it
// after a short grace; past a memory bound it is killed at once. A process that ends on its
// own is an error ("the player stopped"); the next play starts a new one. The watchdog also
// stops a stream that libVLC reads without playing (more than kMaximumUnplayedBytes since a
// picture or a sound buffer was last played; a web stream's bytes counted as the relay
// delivered them), a web stream whose address is still being checked after kCheckDeadlineMs,
// and a process that holds more requests or unread answers of the relay than it allows.
class ProcessPlayer : public MediaPlayer {
public:
    static constexpr qint64 kMaximumProcessMemory = qint64(1024) * 1024 * 1024;
    static constexpr qint64 kMaximumUnplayedBytes = 64 * 1024 * 1024;
    // Ample for a first answer after redirects over a slow line.
    static constexpr int kCheckDeadlineMs = 20000;
    static constexpr int kWatchIntervalMs = 250;
    // How long a process asked to quit may take before it is killed.
    static constexpr int kQuitGraceMs = 500;

    // `program` is the player process's executable; `vlcOptions` are libVLC command-line
    // options ("--vout=dummy" and the like).
    explicit ProcessPlayer(QString program = defaultProgram(), QStringList vlcOptions = {});
    ~ProcessPlayer() override;
    ProcessPlayer(const ProcessPlayer&) = delete;
    ProcessPlayer& operator=(const ProcessPlayer&) = delete;

    // kalvento-player beside the running executable.
    static QString defaultProgram();

    void stop() override;
    void clear() override;
    void add(const QString& address) override;
    void play() override;
    void setVideoSurface(QWidget* surface) override;
    State state() const override;
    QString errorText() const override;
    QString notice() const override;
    bool showsPicture() const override;
    void setPaused(bool paused) override;
    void setVolume(int percent) override;
    void setMuted(bool muted) override;

    // Tests make the watchdog's bounds smaller.
    void setUnplayedBound(qint64 bytes) { unplayedBound_ = bytes; }
    void setMemoryBound(qint64 bytes) { memoryBound_ = bytes; }
    void setCheckDeadline(std::chrono::milliseconds deadline) { checkDeadline_ = deadline; }
    // What the process of this play was handed: the address itself, or the relay's address of
    // it ("" before a play). Tests hold the relay's requests with it as a process could.
    QString handedAddress() const { return handed_; }
    // The process playing now (0: none) and its resident memory (-1: none).
    qint64 processId() const;
    qint64 processResidentBytes() const;
    // Whether the process of this play said that its fence holds whole (false until it says).
    bool isFenced() const { return fenceKnown_ && unfencedWhy_.isEmpty(); }
    // Why it does not ("" when it does or has not said).
    QString unfencedWhy() const { return unfencedWhy_; }

private:
    // `network`: the process keeps the machine's network (a stream the relay does not carry);
    // `readable`: a local file it may read.
    void start(const QString& location, bool network = false, const QString& readable = {});
    void endProcess();
    void heard(const PlayerReport& report);
    void processEnded();
    void watch();
    // Bytes the play read: for a web stream what the relay delivered, else what the
    // process says.
    qint64 readBytes() const;
    // Ends the play; the state line says why.
    void stopByWatchdog(const QString& why);

    QString program_;
    QStringList vlcOptions_;
    std::unique_ptr<StreamRelay> relay_;
    std::unique_ptr<RelayDoor> door_;
    std::unique_ptr<PlayerConnection> process_;
    QStringList queue_;
    QString handed_;
    quint32 window_ = 0; // the X11 window the picture goes into; 0: none
    int volume_ = 100;
    bool muted_ = false;

    // The play: what the window asked for until the process says otherwise.
    State asked_ = State::Idle;
    State reported_ = State::Idle;
    bool reportedState_ = false; // the process said its state
    bool picture_ = false;
    bool played_ = false;         // seen playing
    bool processStopped_ = false; // the process ended on its own or broke the protocol
    QString failed_;              // why libVLC could not start
    QStringList errors_;          // libVLC's first errors of the play
    QString refusal_;             // why this player ended the play itself
    bool relayed_ = false;        // the play goes through the relay
    bool fenceKnown_ = false;
    QString unfencedWhy_;
    bool openNetwork_ = false; // the play keeps the machine's network (rtsp, rtmp, udp)
    QStringList missingParts_; // the parts of the box the kernel did not give, in plain words

    QTimer watchdog_;
    qint64 unplayedBound_ = kMaximumUnplayedBytes;
    qint64 memoryBound_ = kMaximumProcessMemory;
    std::chrono::milliseconds checkDeadline_{kCheckDeadlineMs};
    qint64 readCount_ = 0;    // bytes libVLC says it read
    qint64 playedCount_ = -1; // pictures and sound buffers played, as last seen
    qint64 readAtPlayed_ = 0; // bytes read when that count last grew
    QElapsedTimer sinceStart_;
};

// The player the windows get.
std::unique_ptr<MediaPlayer> makeMediaPlayer();

// Waits until the player processes that were let go have ended, for at most `limit`, and
// kills those left: no player process outlives the editor. Whether all ended in time.
bool waitForClosedPlayers(std::chrono::milliseconds limit);

} // namespace playback
