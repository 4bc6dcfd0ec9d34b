// kalvento-player: the process that plays one stream for the editor. libVLC's readers cannot
// be predicted byte for byte, so they run here, fenced where the kernel allows, and a crash
// or a runaway ends this process, never the editor. It draws into the editor's picture by
// the window id it is given and speaks the protocol of playback/player_protocol.h.
//
//   kalvento-player --relay-port <port> [--door <path> | --open-network 1] [--read <file>]
//                   [--boxed 1] [--editor <pid>] [-- <libVLC options>]
//
// --boxed 1: the process runs in the editor's bubblewrap box, whose network namespace is its
// own already.
#include "player_fence/fence.h"
#include "player_process/player_host.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <sys/prctl.h>
#include <unistd.h>

// The sanitizer builds: no leak report at the end (the process ends with _exit anyway), and
// libVLC's HLS module frees with free() what it took with new, which is not ours to mend.
extern "C" __attribute__((used)) const char* __asan_default_options() {
    return "detect_leaks=0:alloc_dealloc_mismatch=0";
}

namespace {

struct Arguments {
    player_fence::Relay relay;
    long editor = 0;
    bool openNetwork = false;
    bool boxed = false;
    std::vector<std::string> readable;
    std::vector<std::string> vlcOptions;
};

bool parse(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--") {
            arguments.vlcOptions.assign(argv + i + 1, argv + argc);
            return arguments.relay.port != 0;
        }
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (word == "--relay-port") {
            const long port = std::strtol(value.c_str(), nullptr, 10);
            if (port <= 0 || port > 65535)
                return false;
            arguments.relay.port = std::uint16_t(port);
        } else if (word == "--door") {
            arguments.relay.doorPath = value;
        } else if (word == "--boxed") {
            arguments.boxed = value == "1";
        } else if (word == "--open-network") {
            arguments.openNetwork = value == "1";
        } else if (word == "--read") {
            arguments.readable.push_back(value);
        } else if (word == "--editor") {
            arguments.editor = std::strtol(value.c_str(), nullptr, 10);
        } else {
            return false;
        }
    }
    return arguments.relay.port != 0;
}

// This executable: the player reads nothing else of its folder, which in the program's own
// layout holds the user's store and settings.
std::string ownExecutable() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, std::size_t(n)) : std::string();
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!parse(argc, argv, arguments))
        return 2;
    // First, while this is the only thread: the kernel grants a new user namespace only to
    // a process of one thread, and libVLC starts threads as it loads.
    // A stream that does not come through the relay keeps the machine's network (no door,
    // no port rule); the file and program rules hold all the same.
    std::vector<std::string> readable{ownExecutable(), KALVENTO_VLC_FOLDER};
    readable.insert(readable.end(), arguments.readable.begin(), arguments.readable.end());
    player_fence::Relay relay = arguments.openNetwork ? player_fence::Relay{} : arguments.relay;
    relay.networkGiven = arguments.boxed && !arguments.openNetwork;
    const player_fence::Report fence = player_fence::shutIn(relay, readable);
    // The process ends with the editor, even one that dies without a word. A change of
    // credentials (the fence's user namespace) clears this, so it is asked after the fence.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // In the box the parent is the box's own first process, which ends with the editor.
    if (!arguments.boxed && arguments.editor > 0 && ::getppid() != 0 &&
        ::getppid() != arguments.editor)
        return 0; // the editor went before we asked
    std::signal(SIGPIPE, SIG_IGN);
    // The protocol keeps the standard output to itself: whatever libVLC's modules print goes
    // to the standard error instead.
    const int out = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (out < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return 2;

    VlcLibrary vlc;
    PlayerHost host(vlc, out);
    host.say(std::string("fence ") + (fence.network ? '1' : '0') + ' ' + (fence.files ? '1' : '0') +
             ' ' + (fence.exec ? '1' : '0') + ' ' + PlayerHost::oneLine(fence.why));
    if (!fence.cannotPlay.empty()) {
        host.say("failed cannot play: " + PlayerHost::oneLine(fence.cannotPlay));
        return 1;
    }
    std::string why;
    if (!vlc.load(why)) {
        host.say("failed " + PlayerHost::oneLine(why));
        return 1;
    }
    if (!host.start(arguments.vlcOptions))
        return 1;
    host.serve();
}
