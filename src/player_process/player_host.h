#pragma once

#include "player_process/vlc_library.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// libVLC in the player process: runs the editor's commands as they come on standard input
// and reports the player's state on the protocol's output, until told to quit or the editor
// goes. Runs on the process's main thread; libVLC's own threads only add to the error log.
class PlayerHost {
public:
    // `out` is the protocol's output (a copy of the standard output that libVLC's modules
    // cannot write to).
    PlayerHost(const VlcLibrary& vlc, int out);
    PlayerHost(const PlayerHost&) = delete;
    PlayerHost& operator=(const PlayerHost&) = delete;

    // Starts libVLC with `options` and says whether it started ("ready" or "failed ...").
    bool start(const std::vector<std::string>& options);
    // Serves until "quit" or the end of the input; never returns otherwise.
    [[noreturn]] void serve();

    // Writes one line of the protocol; the process ends when the editor no longer reads.
    void say(const std::string& line) const;
    // `text` as one line's text: no control byte, at most the protocol's length.
    static std::string oneLine(std::string text);

private:
    void run(const std::string& command);
    void report();
    static void logged(void* data, int level, const libvlc_log_t*, const char* format,
                       va_list arguments);

    const VlcLibrary& vlc_;
    int out_;
    libvlc_instance_t* instance_ = nullptr;
    libvlc_media_player_t* player_ = nullptr;
    // What was reported last, so only changes are written.
    std::string state_;
    int picture_ = -1;
    std::int64_t read_ = -1;
    std::int64_t played_ = -1;
    // libVLC's errors since the play began: the first few name the cause.
    std::mutex logLock_;
    std::vector<std::string> logs_;
    int logged_ = 0;
};
