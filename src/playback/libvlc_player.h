#pragma once

#include "playback/media_player.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace playback {

class CallQueue;
class StreamRelay;

// The media player over libVLC: the play list is kept here, the first address of it is
// what libVLC plays. Under X11 the picture goes into the surface widget's window; the
// sound goes to the default output. A web address (http, https) reaches libVLC only as an
// address of the player's stream relay, which makes every request of the channel itself
// (the first, its redirects, libVLC's retries, HLS sub-playlists, keys and segments) under
// one set of rules: libVLC alone would follow a redirect to a local file and read an
// endless text whole.
//
// A watchdog stops a stream that libVLC reads without playing it: more than the bound of
// bytes (kMaximumUnplayedBytes) taken in since a picture or a sound buffer was last
// played is what libVLC holds in its queues, and a fast server fills them without end.
// It also stops a stream while the editor's own memory has grown past a bound
// (kMaximumMemoryGrowth) since the stream started, whatever libVLC fetched to get there,
// and a web stream whose address is still being checked after kCheckDeadlineMs (a server
// that sends its answer a byte at a time never lets a per-read timeout run out).
//
// Every call into libVLC but the state's runs on the player's own thread, in the order the
// window asked (CallQueue): a stop waits there for the stream's threads, and the window
// goes on. Until the calls asked for have run, state() reports the state they lead to. A
// player that goes hands its last calls (the stop, the release) to that thread and does
// not wait for them.
class LibVlcPlayer : public MediaPlayer {
public:
    // Runs on the player's thread before each call into libVLC that may wait, with its name
    // ("stop", "media", "play", "pause", "volume", "mute", "window", "release"): tests hold a
    // call up with it. It runs for the release after the player is gone, so it must own
    // whatever it uses.
    using CallProbe = std::function<void(const char* call)>;

    // The player, or nothing when libVLC cannot start (no plugins found, ...). `options`
    // are libVLC command-line options ("--vout=dummy" and the like).
    static std::unique_ptr<LibVlcPlayer> create(const QStringList& options = {},
                                                CallProbe probe = {});
    static constexpr qint64 kMaximumUnplayedBytes = 64 * 1024 * 1024;
    // Far above what a 4K stream takes in decoders and pictures, far below what harms the
    // machine.
    static constexpr qint64 kMaximumMemoryGrowth = qint64(1024) * 1024 * 1024;
    // Ample for a first answer after redirects over a slow line.
    static constexpr int kCheckDeadlineMs = 20000;
    // How often the watchdog looks.
    static constexpr int kWatchIntervalMs = 250;
    ~LibVlcPlayer() override;
    LibVlcPlayer(const LibVlcPlayer&) = delete;
    LibVlcPlayer& operator=(const LibVlcPlayer&) = delete;

    void stop() override;
    void clear() override;
    void add(const QString& address) override;
    void play() override;
    void setVideoSurface(QWidget* surface) override;

    // What libVLC reports of the playing stream.
    State state() const override;
    // Why the stream started last failed, from libVLC's first errors after the start.
    QString errorText() const override;
    void setPaused(bool paused) override;
    void setVolume(int percent) override;
    void setMuted(bool muted) override;
    bool showsPicture() const override;

    // Tests make the watchdog's bounds smaller.
    void setUnplayedBound(qint64 bytes) { unplayedBound_ = bytes; }
    void setMemoryGrowthBound(qint64 bytes) { memoryGrowthBound_ = bytes; }
    void setCheckDeadline(std::chrono::milliseconds deadline) { checkDeadline_ = deadline; }
    // Whether every call into libVLC asked for has run (a stop has returned).
    bool callsDone() const;

private:
    struct ErrorLog;
    struct Engine;
    explicit LibVlcPlayer(std::shared_ptr<Engine> engine);
    // Posts `what` to the player's thread; `leadsTo` is the state reported until it has run
    // (none: the state it changes comes from libVLC only).
    void call(const char* name, std::function<void(Engine&)> what,
              std::optional<State> leadsTo = {});
    void start(const QString& address);
    void watch();
    // Stops the stream; the state line says why.
    void stopByWatchdog(const QString& why);

    std::shared_ptr<Engine> engine_;
    std::unique_ptr<CallQueue> calls_;
    QStringList queue_;
    // Whether the stream started last was seen playing.
    mutable bool played_ = false;
    // The state the calls posted last lead to, and how many state calls were posted.
    State expected_ = State::Idle;
    quint64 stateCalls_ = 0;
    // Why the player stopped the stream itself (the watchdog).
    QString refusal_;
    std::unique_ptr<StreamRelay> relay_;
    // Whether the stream started last goes through the relay.
    bool relayed_ = false;
    std::unique_ptr<QTimer> watchdog_;
    qint64 unplayedBound_ = kMaximumUnplayedBytes;
    qint64 playedCount_ = -1; // pictures and sound buffers played, as last seen
    qint64 readAtPlayed_ = 0; // bytes read when that count last grew
    qint64 memoryGrowthBound_ = kMaximumMemoryGrowth;
    qint64 residentAtStart_ = -1; // the editor's resident memory when the stream started
    std::chrono::milliseconds checkDeadline_{kCheckDeadlineMs};
    QElapsedTimer sinceStart_;
};

// The player the windows get: libVLC when it starts, else one that plays nothing.
std::unique_ptr<MediaPlayer> makeMediaPlayer();

// Waits until the players that went have stopped and released libVLC on their own threads,
// for at most `limit`; whether they all have. The program calls it once its windows are gone
// and before its display connection goes: libVLC may still be ending a picture drawn into
// one of those windows.
bool waitForClosedPlayers(std::chrono::milliseconds limit);

} // namespace playback
