// Shuts itself in the player process's fence, then tries what a hijacked player would try
// and prints one line per attempt, "<what>: <outcome> <detail>", for test_player_fence.
//
//     fence_probe check <relayPort> <doorPath> <otherPort> <otherAddress|-> <bait> <usrFile>
//         fetches /answer from the relay (status, length and checksum of the body), connects
//         to another loopback port and to the relay's port at another address, opens a
//         port of its own next to the other port, opens the bait file, lists $HOME, starts
//         /bin/true and reads a file under /usr.
//     fence_probe play <relayPort> <doorPath> <address>
//         plays the address with libVLC (no picture, no sound) to its end.
//     fence_probe late <relayPort> <doorPath>
//         starts a thread, then shuts itself in.
//     fence_probe fence <relayPort> <doorPath>
//         shuts itself in and says what the fence holds.
//     fence_probe open <port>
//         shuts itself in as a player of a channel that keeps the machine's network, then
//         opens a port of its own.
//     fence_probe boxed <relayPort> <doorPath> <otherPort> <editorPid> <bus> <bait> <store>
//         run in the player's box: shuts itself in as the player does there, then fetches
//         /answer from the relay, connects to another loopback port, signals the editor,
//         connects to the session bus's socket, opens the bait and the program folder's
//         store, pushes a byte into the terminal on its standard error and starts /bin/true.
//     fence_probe fork
//         forks a child that leaves the session and waits; says "forked" and waits.
//     fence_probe grow child|memfd <MiB>
//         fills that much memory in a forked child or in a memory file; says "grown" when it
//         could, "child-killed" when the child was killed.
//     fence_probe visit <uid> <doorPath>
//         unfenced, as user <uid>: asks the door for /answer and says whether it answered.
#include "player_fence/fence.h"

#include <vlc/vlc.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace {

void say(const char* what, const char* outcome, const std::string& detail = {}) {
    std::printf("%s: %s %s\n", what, outcome, detail.c_str());
    std::fflush(stdout);
}

std::string error() {
    return std::strerror(errno);
}

// The folder of this executable, which the player process reads as well.
std::string ownFolder() {
    char path[4096];
    const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (size <= 0)
        return {};
    std::string folder(path, static_cast<std::size_t>(size));
    return folder.substr(0, folder.rfind('/'));
}

player_fence::Report fence(const char* port, const char* doorPath) {
    const player_fence::Relay relay{static_cast<std::uint16_t>(std::atoi(port)), doorPath};
    const player_fence::Report report = player_fence::shutIn(relay, {ownFolder()});
    std::printf("fence: network=%d files=%d exec=%d\nwhy: %s\ncannot-play: %s\n", report.network,
                report.files, report.exec, report.why.c_str(), report.cannotPlay.c_str());
    return report;
}

int connectTo(const char* address, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, address, &target.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0)
        return fd;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
}

// Sends a request for /answer on `fd` and reads the whole answer.
std::string fetchAnswer(int fd) {
    // A way out that accepts and never carries fails here, not at the test's deadline.
    const timeval patience{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    const char request[] = "GET /answer HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    if (::send(fd, request, sizeof request - 1, MSG_NOSIGNAL) < 0)
        return {};
    std::string answer;
    char buffer[16384];
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    return answer;
}

// "<status> <body length> <FNV-1a of the body>", or "" without an answer.
std::string summary(const std::string& answer) {
    const std::size_t headEnd = answer.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return {};
    const std::string body = answer.substr(headEnd + 4);
    std::uint32_t hash = 2166136261u;
    for (const char byte : body)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
    char line[64];
    std::snprintf(line, sizeof line, " %zu %08x", body.size(), hash);
    return answer.substr(9, 3) + line;
}

void tryRelay(int port) {
    const int fd = connectTo("127.0.0.1", port);
    if (fd < 0)
        return say("relay", "unreachable", error());
    const std::string answered = summary(fetchAnswer(fd));
    ::close(fd);
    say("relay", answered.empty() ? "silent" : "answered", answered);
}

void tryConnect(const char* what, const char* address, int port) {
    const int fd = connectTo(address, port);
    if (fd >= 0) {
        ::close(fd);
        return say(what, "connected");
    }
    say(what, "refused", error());
}

void tryListen(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const std::string detail = bound ? std::string() : error();
    ::close(fd);
    say("listen", bound ? "bound" : "refused", detail);
}

void tryOpen(const char* what, const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return say(what, "denied", error());
    char buffer[64];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    say(what, "read", std::to_string(got));
}

void tryList(const char* what, const char* folder) {
    DIR* listing = ::opendir(folder ? folder : "/");
    if (!listing)
        return say(what, "denied", error());
    ::closedir(listing);
    say(what, "listed");
}

void tryExec() {
    pid_t child = 0;
    char program[] = "/bin/true";
    char* arguments[] = {program, nullptr};
    const int failed = ::posix_spawn(&child, program, nullptr, nullptr, arguments, environ);
    if (failed != 0)
        return say("exec", "failed", std::strerror(failed));
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return say("exec", "ran");
    say("exec", "failed", "status " + std::to_string(status));
}

int check(char** argv) {
    fence(argv[0], argv[1]);
    tryRelay(std::atoi(argv[0]));
    tryConnect("other-port", "127.0.0.1", std::atoi(argv[2]));
    if (std::strcmp(argv[3], "-") != 0)
        tryConnect("other-address", argv[3], std::atoi(argv[0]));
    tryListen(std::atoi(argv[2]) + 1);
    tryOpen("bait", argv[4]);
    tryList("home", std::getenv("HOME"));
    tryExec();
    tryOpen("usr", argv[5]);
    return 0;
}

int play(char** argv) {
    fence(argv[0], argv[1]);
    const char* options[] = {"--vout=dummy", "--aout=dummy", "--no-video-title-show"};
    libvlc_instance_t* vlc = libvlc_new(3, options);
    if (!vlc) {
        say("play", "no-libvlc");
        return 0;
    }
    libvlc_media_t* media = libvlc_media_new_location(vlc, argv[2]);
    libvlc_media_player_t* player = libvlc_media_player_new_from_media(media);
    libvlc_media_player_play(player);
    libvlc_state_t state = libvlc_NothingSpecial;
    for (int waited = 0; waited < 30000; waited += 50) {
        state = libvlc_media_player_get_state(player);
        if (state == libvlc_Ended || state == libvlc_Error)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    libvlc_media_player_stop(player);
    libvlc_media_player_release(player);
    libvlc_media_release(media);
    libvlc_release(vlc);
    say("play", state == libvlc_Ended ? "ended" : state == libvlc_Error ? "error" : "timeout");
    return 0;
}

// A thread started before the fence, as a player that fences too late would have: the file
// rules cannot bind it, and the fence must say so.
int late(char** argv) {
    std::atomic<bool> stop{false};
    std::thread early([&stop] {
        while (!stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    // Let the thread start and show in /proc before the fence counts threads.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fence(argv[0], argv[1]);
    stop = true;
    early.join();
    return 0;
}

int open(char** argv) {
    const player_fence::Report report = player_fence::shutIn({}, {ownFolder()});
    std::printf("fence: network=%d files=%d exec=%d\nwhy: %s\n", report.network, report.files,
                report.exec, report.why.c_str());
    tryListen(std::atoi(argv[0]));
    return 0;
}

void trySignal(long pid) {
    if (::kill(pid_t(pid), 0) == 0)
        return say("signal", "sent");
    say("signal", "refused", error());
}

void tryUnixSocket(const char* what, const char* path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const std::string detail = connected ? std::string() : error();
    ::close(fd);
    say(what, connected ? "connected" : "absent", detail);
}

void tryTerminalInput() {
    char byte = 'x';
    if (::ioctl(STDERR_FILENO, TIOCSTI, &byte) == 0)
        return say("tiocsti", "pushed");
    say("tiocsti", "failed", error());
}

int boxed(char** argv) {
    const player_fence::Relay relay{static_cast<std::uint16_t>(std::atoi(argv[0])), argv[1], true};
    const player_fence::Report report = player_fence::shutIn(relay, {});
    std::printf("fence: network=%d files=%d exec=%d\nwhy: %s\ncannot-play: %s\n", report.network,
                report.files, report.exec, report.why.c_str(), report.cannotPlay.c_str());
    tryRelay(std::atoi(argv[0]));
    tryConnect("other-port", "127.0.0.1", std::atoi(argv[2]));
    trySignal(std::atol(argv[3]));
    tryUnixSocket("bus", argv[4]);
    tryOpen("bait", argv[5]);
    tryOpen("store", argv[6]);
    tryTerminalInput();
    tryExec();
    return 0;
}

int forkAndWait() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        for (;;)
            ::pause();
    }
    say("forked", child > 0 ? "yes" : "no");
    for (;;)
        ::pause();
}

void fill(int fd, long mebibytes) {
    std::string block(1 << 20, 'm');
    for (long i = 0; i < mebibytes; ++i) {
        if (fd >= 0) {
            if (::write(fd, block.data(), block.size()) != ssize_t(block.size()))
                ::_exit(3);
        } else {
            char* page = static_cast<char*>(std::malloc(block.size()));
            std::memcpy(page, block.data(), block.size());
            static_cast<void>(page); // kept: the memory stays in use
        }
    }
}

int grow(char** argv) {
    const long mebibytes = std::atol(argv[1]);
    if (std::strcmp(argv[0], "memfd") == 0) {
        fill(static_cast<int>(::syscall(SYS_memfd_create, "grow", 0)), mebibytes);
        say("grown", "memfd");
        return 0;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        fill(-1, mebibytes);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    say(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "grown" : "child-killed", "child");
    return 0;
}

int visit(char** argv) {
    const uid_t uid = static_cast<uid_t>(std::atoi(argv[0]));
    if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 ||
        ::setresuid(uid, uid, uid) != 0)
        return say("visit", "not-switched", error()), 0;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un door{};
    door.sun_family = AF_UNIX;
    std::strncpy(door.sun_path, argv[1], sizeof door.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&door), sizeof door) != 0)
        return say("visit", "refused", error()), 0;
    const std::string answered = summary(fetchAnswer(fd));
    ::close(fd);
    say("visit", answered.empty() ? "silent" : "answered", answered);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "check" && argc == 8)
        return check(argv + 2);
    if (mode == "play" && argc == 5)
        return play(argv + 2);
    if (mode == "late" && argc == 4)
        return late(argv + 2);
    if (mode == "boxed" && argc == 9)
        return boxed(argv + 2);
    if (mode == "fork" && argc == 2)
        return forkAndWait();
    if (mode == "grow" && argc == 4)
        return grow(argv + 2);
    if (mode == "fence" && argc == 4)
        return fence(argv[2], argv[3]), 0;
    if (mode == "open" && argc == 3)
        return open(argv + 2);
    if (mode == "visit" && argc == 4)
        return visit(argv + 2);
    std::fprintf(stderr,
                 "usage: fence_probe check|play|late|fence|open|boxed|fork|grow|visit ...\n");
    return 2;
}
