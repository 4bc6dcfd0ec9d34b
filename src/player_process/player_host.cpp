/*
 * Drives one libVLC player from line commands on standard input and reports on the protocol
 * output. `serve` polls input, hands each complete line to `run`, then calls `report`. `report`
 * writes state, picture and counts only when they change, and passes on the error lines `logged`
 * collected. `logged` runs on libVLC's threads, so `logs_` and `logged_` are shared under
 * `logLock_`, and each play resets them. `start` must succeed before `serve`, since `run` and
 * `report` use `player_`.
 */
#include "player_process/player_host.h"

#include "playback/player_protocol.h"

#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include <poll.h>
#include <unistd.h>

namespace {

// The first errors of a play say why it failed; the ones after only that it did.
constexpr int kErrorsPerPlay = 4;
// This is poll's timeout, so `report` runs at least about ten times a second even without input.
constexpr int kReportIntervalMs = 100;

// Any value outside the listed states reads as "idle".
const char* stateName(libvlc_state_t state) {
    switch (state) {
    case libvlc_NothingSpecial:
        return "idle";
    case libvlc_Opening:
        return "opening";
    case libvlc_Buffering:
        return "buffering";
    case libvlc_Playing:
        return "playing";
    case libvlc_Paused:
        return "paused";
    case libvlc_Stopped:
        return "stopped";
    case libvlc_Ended:
        return "ended";
    case libvlc_Error:
        return "error";
    }
    return "idle";
}

// The whole text must be the number. "12" passes, while "12x" and "" fail, and from_chars accepts
// a leading '-'.
bool parseNumber(const std::string& text, long long& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && !text.empty();
}

} // namespace

PlayerHost::PlayerHost(const VlcLibrary& vlc, int out) : vlc_(vlc), out_(out) {}

// The text is cut first, then every control byte becomes a space. A newline in "a\nb" gives "a b",
// so no text can split a protocol line.
std::string PlayerHost::oneLine(std::string text) {
    if (text.size() > player_protocol::kMaximumText)
        text.resize(player_protocol::kMaximumText);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return text;
}

// Partial writes are continued and EINTR is retried. A zero write or any other error ends the
// process with _exit, so no destructor runs.
void PlayerHost::say(const std::string& line) const {
    const std::string whole = line + '\n';
    for (std::size_t done = 0; done < whole.size();) {
        const ssize_t n = ::write(out_, whole.data() + done, whole.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ::_exit(0); // the editor went
        done += std::size_t(n);
    }
}

bool PlayerHost::start(const std::vector<std::string>& options) {
    std::vector<const char*> argv;
    for (const std::string& option : options)
        argv.push_back(option.c_str());
    instance_ = vlc_.libvlc_new(int(argv.size()), argv.data());
    // The player is made only when the instance is, so one message covers the failure of either.
    if (instance_)
        player_ = vlc_.libvlc_media_player_new(instance_);
    if (!player_) {
        say("failed libVLC cannot start");
        return false;
    }
    // libVLC gets `this` as the callback's data, so the host must outlive any logging.
    vlc_.libvlc_log_set(instance_, &PlayerHost::logged, this);
    // A double click and Escape on the picture are the editor's window's, not libVLC's.
    vlc_.libvlc_video_set_mouse_input(player_, 0);
    vlc_.libvlc_video_set_key_input(player_, 0);
    say("ready");
    return true;
}

void PlayerHost::logged(void* data, int level, const libvlc_log_t*, const char* format,
                        va_list arguments) {
    // Debug, notice and warning messages are dropped.
    if (level < LIBVLC_ERROR)
        return;
    auto* host = static_cast<PlayerHost*>(data);
    const std::lock_guard<std::mutex> guard(host->logLock_);
    // After kErrorsPerPlay errors in a play, further ones are dropped until the next "play".
    if (host->logged_ >= kErrorsPerPlay)
        return;
    ++host->logged_;
    char text[512];
    // Longer messages are cut to 511 bytes plus the terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    host->logs_.push_back(text);
}

void PlayerHost::run(const std::string& command) {
    // The command splits at its first space. "volume 50" gives word "volume" and argument "50",
    // while "quit" gives an empty argument.
    const std::size_t space = command.find(' ');
    const std::string word = command.substr(0, space);
    const std::string argument =
        space == std::string::npos ? std::string() : command.substr(space + 1);
    long long number = 0;
    if (word == "quit") {
        ::_exit(0);
    } else if (word == "play") {
        std::string location;
        // The location comes hex-encoded. Text that does not decode is ignored without reply.
        if (!player_protocol::fromHex(argument, location))
            return;
        libvlc_media_t* media = vlc_.libvlc_media_new_location(instance_, location.c_str());
        if (!media)
            return;
        vlc_.libvlc_media_player_set_media(player_, media);
        vlc_.libvlc_media_release(media); // the player keeps its own reference
        {
            // The log is reset under the lock before play, as libVLC's threads may log meanwhile,
            // so the new play's first errors are the ones kept.
            const std::lock_guard<std::mutex> guard(logLock_);
            logs_.clear();
            logged_ = 0;
        }
        vlc_.libvlc_media_player_play(player_);
    } else if (!parseNumber(argument, number)) {
        return;
    } else if (word == "window" && number >= 0 && number <= 0xffffffffLL) {
        vlc_.libvlc_media_player_set_xwindow(player_, std::uint32_t(number));
    } else if (word == "pause") {
        vlc_.libvlc_media_player_set_pause(player_, number != 0 ? 1 : 0);
    } else if (word == "volume" && number >= 0 && number <= 100) {
        vlc_.libvlc_audio_set_volume(player_, int(number));
    } else if (word == "mute") {
        vlc_.libvlc_audio_set_mute(player_, number != 0 ? 1 : 0);
    }
}

void PlayerHost::report() {
    std::vector<std::string> logs;
    {
        const std::lock_guard<std::mutex> guard(logLock_);
        // The swap empties `logs_` under the lock. The writes then happen outside it, so a logging
        // thread never waits on the pipe.
        logs.swap(logs_);
    }
    for (const std::string& text : logs)
        say("log " + oneLine(text));
    const std::string state = stateName(vlc_.libvlc_media_player_get_state(player_));
    // `state_` starts empty and `picture_` at -1, so the first report always states both.
    if (state != state_) {
        state_ = state;
        say("state " + state);
    }
    const int picture = vlc_.libvlc_media_player_has_vout(player_) > 0 ? 1 : 0;
    if (picture != picture_) {
        picture_ = picture;
        say("picture " + std::to_string(picture));
    }
    // The player hands back its own reference to the media, released once the stats are read.
    libvlc_media_t* media = vlc_.libvlc_media_player_get_media(player_);
    if (!media)
        return;
    libvlc_media_stats_t stats{};
    const bool counted = vlc_.libvlc_media_get_stats(media, &stats);
    vlc_.libvlc_media_release(media);
    if (!counted)
        return;
    // The byte count is read as unsigned 32 bits, so a count past 2^31 that shows as negative
    // stays positive. For example, -1 becomes 4294967295.
    const auto read = std::int64_t(std::uint32_t(stats.i_read_bytes));
    // This adds pictures shown and audio buffers played.
    const auto played = std::int64_t(stats.i_displayed_pictures) + stats.i_played_abuffers;
    // `read_` and `played_` start at -1, so the first stats are always sent.
    if (read != read_ || played != played_) {
        read_ = read;
        played_ = played;
        say("counts " + std::to_string(read) + ' ' + std::to_string(played));
    }
}

void PlayerHost::serve() {
    std::string pending;
    char buffer[4096];
    for (;;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&input, 1, kReportIntervalMs);
        if (ready > 0) {
            // End of input, or an error other than EINTR or EAGAIN, means the editor closed its
            // end.
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
                ::_exit(0); // the editor went: the stream goes with it
            if (n > 0)
                pending.append(buffer, std::size_t(n));
            // Each complete line is run in order, and any partial line stays in `pending` for the
            // next read.
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                run(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
            // A fragment longer than a protocol line is dropped, so `pending` stays bounded.
            if (pending.size() > player_protocol::kMaximumLine)
                pending.clear();
        }
        report();
    }
}
