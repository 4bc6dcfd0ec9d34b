#include "playback/libvlc_player.h"

#include "playback/call_queue.h"
#include "playback/player_texts.h"
#include "playback/stream_relay.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <vlc/vlc.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace playback {

namespace {

// The editor's resident memory, in bytes; -1 when the system does not say.
qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.read(128).split(' ');
    bool ok = false;
    const qint64 pages = fields.value(1).toLongLong(&ok);
    return ok ? pages * qint64(::sysconf(_SC_PAGESIZE)) : -1;
}

bool isWebAddress(const QString& address) {
    const QString text = address.trimmed();
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// libVLC's MMS reader follows a redirect of its server wherever it leads, a local file
// among them, and its TCP form is not HTTP that the relay could judge: such a channel is
// refused, saying why.
bool isUnguardedAddress(const QString& address) {
    const QString text = address.trimmed();
    return text.startsWith(QLatin1String("mms:"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("mmsh:"), Qt::CaseInsensitive);
}

} // namespace

// libVLC logs from its own threads. The first errors after a start name the cause ("HTTP
// 404 error", "connection failed: Connection refused"); the ones that follow only say
// that the input cannot be opened, so the first two are kept for the window's state line.
struct LibVlcPlayer::ErrorLog {
    mutable std::mutex lock;
    QStringList first;

    static void receive(void* data, int level, const libvlc_log_t*, const char* format,
                        va_list arguments) {
        if (level < LIBVLC_ERROR)
            return;
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        auto* log = static_cast<ErrorLog*>(data);
        const std::lock_guard<std::mutex> guard(log->lock);
        if (log->first.size() < 2)
            log->first << QString::fromUtf8(text);
    }
    void clear() {
        const std::lock_guard<std::mutex> guard(lock);
        first.clear();
    }
    QString text() const {
        const std::lock_guard<std::mutex> guard(lock);
        return first.join(QStringLiteral("; "));
    }
};

// The libVLC objects. Used from the player's thread, but for the state and the error log,
// which the window reads; released there by the player's last call.
struct LibVlcPlayer::Engine {
    libvlc_instance_t* instance = nullptr;
    libvlc_media_player_t* player = nullptr;
    ErrorLog errors;
    CallProbe probe;
    // How many of the state calls posted have run.
    std::atomic<quint64> stateCallsRun{0};

    void enter(const char* call) const {
        if (probe)
            probe(call);
    }
    ~Engine() {
        enter("release");
        libvlc_media_player_stop(player);
        libvlc_media_player_release(player);
        // No message may arrive once the log is gone.
        libvlc_log_unset(instance);
        libvlc_release(instance);
    }
};

std::unique_ptr<LibVlcPlayer> LibVlcPlayer::create(const QStringList& options, CallProbe probe) {
    std::vector<QByteArray> bytes;
    bytes.reserve(size_t(options.size()));
    for (const QString& option : options)
        bytes.push_back(option.toUtf8());
    std::vector<const char*> argv;
    for (const QByteArray& b : bytes)
        argv.push_back(b.constData());
    libvlc_instance_t* instance = libvlc_new(int(argv.size()), argv.data());
    if (!instance)
        return nullptr;
    libvlc_media_player_t* player = libvlc_media_player_new(instance);
    if (!player) {
        libvlc_release(instance);
        return nullptr;
    }
    auto engine = std::make_shared<Engine>();
    engine->instance = instance;
    engine->player = player;
    engine->probe = std::move(probe);
    libvlc_log_set(instance, &ErrorLog::receive, &engine->errors);
    // A double click and Escape on the picture are the window's, not libVLC's.
    libvlc_video_set_mouse_input(player, 0);
    libvlc_video_set_key_input(player, 0);
    return std::unique_ptr<LibVlcPlayer>(new LibVlcPlayer(std::move(engine)));
}

LibVlcPlayer::LibVlcPlayer(std::shared_ptr<Engine> engine)
    : engine_(std::move(engine)), calls_(std::make_unique<CallQueue>()),
      relay_(std::make_unique<StreamRelay>()), watchdog_(std::make_unique<QTimer>()) {
    watchdog_->setInterval(kWatchIntervalMs);
    QObject::connect(watchdog_.get(), &QTimer::timeout, watchdog_.get(), [this] { watch(); });
}

LibVlcPlayer::~LibVlcPlayer() {
    watchdog_->stop();
    // The relay's connections close first: a libVLC that still reads gets the end at once.
    relay_.reset();
    // The engine's last owner is this call: it stops and releases libVLC on the player's
    // thread, after every call posted before.
    calls_->post([engine = std::move(engine_)]() mutable { engine.reset(); });
    CallQueue::retire(std::move(calls_));
}

void LibVlcPlayer::call(const char* name, std::function<void(Engine&)> what,
                        std::optional<State> leadsTo) {
    Engine* engine = engine_.get(); // lives until the last call, posted after this one
    const bool changesState = leadsTo.has_value();
    if (changesState) {
        expected_ = *leadsTo;
        ++stateCalls_;
    }
    calls_->post([engine, name, what = std::move(what), changesState] {
        engine->enter(name);
        what(*engine);
        if (changesState)
            ++engine->stateCallsRun;
    });
}

void LibVlcPlayer::stop() {
    watchdog_->stop();
    relay_->dropAll();
    refusal_.clear();
    call(
        "stop", [](Engine& e) { libvlc_media_player_stop(e.player); }, State::Stopped);
}

void LibVlcPlayer::clear() {
    watchdog_->stop();
    relay_->dropAll();
    refusal_.clear();
    queue_.clear();
    call(
        "media", [](Engine& e) { libvlc_media_player_set_media(e.player, nullptr); }, State::Idle);
}

void LibVlcPlayer::add(const QString& address) {
    queue_ << address;
}

void LibVlcPlayer::play() {
    refusal_.clear();
    if (queue_.isEmpty())
        return;
    const QString address = queue_.first();
    relayed_ = isWebAddress(address);
    if (isUnguardedAddress(address)) {
        relay_->dropAll();
        refusal_ = QStringLiteral("mms streams cannot be played: their server could lead the "
                                  "player to a local file");
        return;
    }
    if (!relayed_) {
        relay_->dropAll();
        start(address);
        return;
    }
    relay_->beginPlay();
    const QUrl url(address.trimmed());
    if (!relay_->isListening()) {
        refusal_ = QStringLiteral("web streams cannot be played: the stream relay cannot start");
        return;
    }
    start(relay_->relayAddress(url));
}

void LibVlcPlayer::start(const QString& address) {
    played_ = false;
    playedCount_ = -1;
    readAtPlayed_ = 0;
    residentAtStart_ = residentBytes();
    sinceStart_.start();
    watchdog_->start();
    call(
        "media",
        [location = address.toUtf8()](Engine& e) {
            libvlc_media_t* media = libvlc_media_new_location(e.instance, location.constData());
            if (!media)
                return;
            libvlc_media_player_set_media(e.player, media);
            libvlc_media_release(media); // the player keeps its own reference
            e.errors.clear();
            e.enter("play");
            libvlc_media_player_play(e.player);
        },
        State::Opening);
}

void LibVlcPlayer::setVideoSurface(QWidget* surface) {
    // Only an X11 window can be handed to libVLC; elsewhere the picture is not embedded.
    if (!surface || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto window = uint32_t(surface->winId());
    call("window", [window](Engine& e) { libvlc_media_player_set_xwindow(e.player, window); });
}

LibVlcPlayer::State LibVlcPlayer::state() const {
    if (!refusal_.isEmpty())
        return State::Error;
    const bool checking = relayed_ && relay_->isChecking();
    if (engine_->stateCallsRun.load() < stateCalls_)
        return expected_ == State::Opening && checking ? State::Checking : expected_;
    switch (libvlc_media_player_get_state(engine_->player)) {
    case libvlc_Opening:
        return checking ? State::Checking : State::Opening;
    case libvlc_Buffering:
        return checking ? State::Checking : State::Buffering;
    case libvlc_Playing:
        played_ = true;
        return State::Playing;
    case libvlc_Paused:
        return State::Paused;
    case libvlc_Stopped:
        return State::Stopped;
    case libvlc_Ended:
        // A stream that could not be opened (a 404, a refused port, an answer the relay
        // refused) only "ends" in libVLC; it or the relay said why. An answer the relay cut
        // off (a text past its limit, more than plays) ends so too, also after libVLC began
        // to play it: that is no end of the stream.
        if ((relayed_ && !relay_->refusal().isEmpty()) || (!played_ && !errorText().isEmpty()))
            return State::Error;
        return State::Ended;
    case libvlc_Error:
        return State::Error;
    case libvlc_NothingSpecial:
        break;
    }
    return State::Idle;
}

QString LibVlcPlayer::errorText() const {
    if (!refusal_.isEmpty())
        return refusal_;
    // What the relay saw of the server names the cause; libVLC only saw the relay's answer.
    if (relayed_) {
        const QString relayed = relay_->refusal();
        if (!relayed.isEmpty())
            return relayed;
    }
    return engine_->errors.text();
}

bool LibVlcPlayer::showsPicture() const {
    if (engine_->stateCallsRun.load() < stateCalls_)
        return false;
    return libvlc_media_player_has_vout(engine_->player) > 0;
}

bool LibVlcPlayer::callsDone() const {
    return calls_->idle();
}

void LibVlcPlayer::watch() {
    if (relayed_ && relay_->isChecking() && sinceStart_.elapsed() > checkDeadline_.count()) {
        // A server that sends a byte now and then keeps each read alive; the check as a
        // whole has an end.
        stopByWatchdog(QStringLiteral("the server did not send its answer within %1 s")
                           .arg((checkDeadline_.count() + 999) / 1000));
        return;
    }
    const qint64 resident = residentBytes();
    if (resident >= 0 && residentAtStart_ >= 0 &&
        resident - residentAtStart_ > memoryGrowthBound_) {
        // Whatever libVLC fetched or queued on its own: the stream goes before the machine
        // runs out of memory.
        stopByWatchdog(
            playerText(PlayerText::MemoryGrowth) +
            QStringLiteral(" (%1 MiB)").arg((resident - residentAtStart_) / (1024 * 1024)));
        return;
    }
    libvlc_media_t* media = libvlc_media_player_get_media(engine_->player);
    libvlc_media_stats_t stats{};
    const bool counted = media && libvlc_media_get_stats(media, &stats);
    if (media)
        libvlc_media_release(media);
    const qint64 read = std::max<qint64>(relayed_ ? relay_->deliveredBytes() : 0,
                                         counted ? qint64(quint32(stats.i_read_bytes)) : 0);
    const qint64 played =
        counted ? qint64(stats.i_displayed_pictures) + qint64(stats.i_played_abuffers) : 0;
    if (played != playedCount_) {
        playedCount_ = played;
        readAtPlayed_ = read;
        return;
    }
    if (read - readAtPlayed_ <= unplayedBound_)
        return;
    // What was read and not played waits in libVLC's queues: the stream goes before they grow.
    // The language reader takes "%" for an escape: the figure is added here.
    stopByWatchdog(playerText(PlayerText::UnplayedData) +
                   QStringLiteral(" (%1 MiB)").arg((read - readAtPlayed_) / (1024 * 1024)));
}

void LibVlcPlayer::stopByWatchdog(const QString& why) {
    stop();
    refusal_ = why;
}

void LibVlcPlayer::setPaused(bool paused) {
    call("pause", [paused](Engine& e) { libvlc_media_player_set_pause(e.player, paused ? 1 : 0); });
}

void LibVlcPlayer::setVolume(int percent) {
    call("volume", [percent = qBound(0, percent, 100)](Engine& e) {
        libvlc_audio_set_volume(e.player, percent);
    });
}

void LibVlcPlayer::setMuted(bool muted) {
    call("mute", [muted](Engine& e) { libvlc_audio_set_mute(e.player, muted ? 1 : 0); });
}

namespace {

// Where libVLC cannot start the windows still open; their picture stays black.
class SilentPlayer : public MediaPlayer {
public:
    void stop() override {}
    void clear() override {}
    void add(const QString&) override {}
    void play() override {}
    void setVideoSurface(QWidget*) override {}
};

} // namespace

bool waitForClosedPlayers(std::chrono::milliseconds limit) {
    return CallQueue::waitForRetired(limit);
}

std::unique_ptr<MediaPlayer> makeMediaPlayer() {
    if (auto player = LibVlcPlayer::create({QStringLiteral("--no-video-title-show")}))
        return player;
    return std::make_unique<SilentPlayer>();
}

} // namespace playback
