#include "playback/libvlc_player.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>

#include <vlc/vlc.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace playback {

std::unique_ptr<LibVlcPlayer> LibVlcPlayer::create(const QStringList& options) {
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
    return std::unique_ptr<LibVlcPlayer>(new LibVlcPlayer(instance, player));
}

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

LibVlcPlayer::LibVlcPlayer(libvlc_instance_t* instance, libvlc_media_player_t* player)
    : instance_(instance), player_(player), errors_(std::make_unique<ErrorLog>()) {
    libvlc_log_set(instance_, &ErrorLog::receive, errors_.get());
}

LibVlcPlayer::~LibVlcPlayer() {
    libvlc_media_player_stop(player_);
    libvlc_media_player_release(player_);
    // No message may arrive once the log is gone.
    libvlc_log_unset(instance_);
    libvlc_release(instance_);
}

void LibVlcPlayer::stop() {
    libvlc_media_player_stop(player_);
}

void LibVlcPlayer::clear() {
    queue_.clear();
    libvlc_media_player_set_media(player_, nullptr);
}

void LibVlcPlayer::add(const QString& address) {
    queue_ << address;
}

void LibVlcPlayer::play() {
    if (queue_.isEmpty())
        return;
    libvlc_media_t* media =
        libvlc_media_new_location(instance_, queue_.first().toUtf8().constData());
    if (!media)
        return;
    libvlc_media_player_set_media(player_, media);
    libvlc_media_release(media); // the player keeps its own reference
    errors_->clear();
    played_ = false;
    libvlc_media_player_play(player_);
}

void LibVlcPlayer::setVideoSurface(QWidget* surface) {
    // Only an X11 window can be handed to libVLC; elsewhere the picture is not embedded.
    if (surface && QGuiApplication::platformName() == QLatin1String("xcb"))
        libvlc_media_player_set_xwindow(player_, uint32_t(surface->winId()));
}

LibVlcPlayer::State LibVlcPlayer::state() const {
    switch (libvlc_media_player_get_state(player_)) {
    case libvlc_Opening:
        return State::Opening;
    case libvlc_Buffering:
        return State::Buffering;
    case libvlc_Playing:
        played_ = true;
        return State::Playing;
    case libvlc_Paused:
        return State::Paused;
    case libvlc_Stopped:
        return State::Stopped;
    case libvlc_Ended:
        // A stream that could not be opened (a 404, a refused port) only "ends" in
        // libVLC; it logged why.
        if (!played_ && !errors_->text().isEmpty())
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
    return errors_->text();
}

void LibVlcPlayer::setPaused(bool paused) {
    libvlc_media_player_set_pause(player_, paused ? 1 : 0);
}

void LibVlcPlayer::setVolume(int percent) {
    libvlc_audio_set_volume(player_, qBound(0, percent, 100));
}

void LibVlcPlayer::setMuted(bool muted) {
    libvlc_audio_set_mute(player_, muted ? 1 : 0);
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

std::unique_ptr<MediaPlayer> makeMediaPlayer() {
    if (auto player = LibVlcPlayer::create({QStringLiteral("--no-video-title-show")}))
        return player;
    return std::make_unique<SilentPlayer>();
}

} // namespace playback
