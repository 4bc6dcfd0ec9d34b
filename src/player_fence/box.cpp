#include "player_fence/box.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>

extern char** environ;

namespace player_fence {
namespace {

constexpr const char* doorInside = "/run/kalvento/door";
constexpr const char* xauthorityInside = "/run/kalvento/Xauthority";
constexpr const char* soundSocketInside = "/run/kalvento/pulse";
constexpr const char* soundCookieInside = "/run/kalvento/pulse-cookie";

bool isKind(const std::string& path, mode_t kind) {
    struct stat status;
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == kind;
}

void add(std::vector<std::string>& to, std::initializer_list<std::string> words) {
    to.insert(to.end(), words);
}

// Read-only at the same path; the `-try` form leaves out a path that does not exist.
void bindReadOnly(std::vector<std::string>& to, const std::string& path) {
    add(to, {"--ro-bind-try", path, path});
}

// The top folders of the system that the loader and libVLC read. On a merged system /lib,
// /lib64 and /bin are links into /usr, and stay links in the box.
void systemFolders(std::vector<std::string>& to) {
    bindReadOnly(to, "/usr");
    for (const char* top : {"/lib", "/lib64", "/lib32", "/libx32", "/bin", "/sbin"}) {
        char target[4096];
        const ssize_t size = ::readlink(top, target, sizeof target - 1);
        if (size > 0)
            add(to, {"--symlink", std::string(target, std::size_t(size)), top});
        else
            bindReadOnly(to, top);
    }
    // Of /etc only what the loader, fonts, locale, time and sound read: not all of it.
    for (const char* file :
         {"/etc/ld.so.cache", "/etc/ld.so.conf", "/etc/ld.so.conf.d", "/etc/fonts",
          "/etc/locale.alias", "/etc/localtime", "/etc/timezone", "/etc/alsa", "/etc/asound.conf",
          "/etc/pulse", "/etc/drirc", "/etc/glvnd", "/etc/vdpau_wrapper.cfg", "/etc/mime.types",
          "/etc/machine-id", "/var/cache/fontconfig"})
        bindReadOnly(to, file);
}

// The local X server's socket for a display such as ":0", ":0.0" or "unix:0"; "" for a
// display over the network, which the box does not reach.
std::string xSocket(const std::string& display) {
    std::size_t colon = display.find(':');
    if (colon == std::string::npos)
        return {};
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix")
        return {};
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return {};
    return "/tmp/.X11-unix/X" + number;
}

} // namespace

Box boxFor(const BoxPlan& plan) {
    Box box;
    std::vector<std::string>& a = box.arguments;
    a.push_back(bwrapPath);
    // Every namespace it can have; the user namespace where the system gives one (as root
    // in a chroot it may not). A channel the relay does not carry keeps the network.
    add(a, {"--unshare-all"});
    if (plan.keepsNetwork)
        a.push_back("--share-net");
    // No terminal of the editor's to push input into; ends with the editor; nothing it runs
    // keeps a capability.
    add(a, {"--new-session", "--die-with-parent", "--cap-drop", "ALL"});
    systemFolders(a);
    add(a, {"--proc", "/proc", "--dev", "/dev"});
    const std::string size = std::to_string(boxTmpBytes);
    add(a, {"--size", size, "--tmpfs", "/tmp", "--size", size, "--tmpfs", "/dev/shm"});
    add(a, {"--dev-bind-try", "/dev/snd", "/dev/snd"});
    bindReadOnly(a, "/sys/devices/system/cpu");
    if (!plan.doorPath.empty()) {
        add(a, {"--ro-bind", plan.doorPath, doorInside});
        box.doorInside = doorInside;
    }
    if (isKind(plan.channelFile, S_IFREG))
        bindReadOnly(a, plan.channelFile);
    for (const std::string& file : plan.readable)
        bindReadOnly(a, file);

    // The picture (until it is handed over through shared memory): the X server's socket
    // and the authority file the connection needs, nothing else of the session.
    const std::string xPath = xSocket(plan.display);
    if (isKind(xPath, S_IFSOCK))
        bindReadOnly(a, xPath);
    if (isKind(plan.xauthority, S_IFREG)) {
        add(a, {"--ro-bind", plan.xauthority, xauthorityInside});
        box.environment.emplace_back("XAUTHORITY", xauthorityInside);
    } else {
        box.environment.emplace_back("XAUTHORITY", "");
    }
    // The sound: the sound server's socket (PulseAudio, or PipeWire's PulseAudio socket)
    // and its cookie, named to the client library, which then looks for nothing else.
    const std::string soundSocket = plan.runtimeFolder + "/pulse/native";
    if (!plan.runtimeFolder.empty() && isKind(soundSocket, S_IFSOCK)) {
        add(a, {"--ro-bind", soundSocket, soundSocketInside});
        box.environment.emplace_back("PULSE_SERVER", std::string("unix:") + soundSocketInside);
        const std::string cookie = plan.home + "/.config/pulse/cookie";
        if (!plan.home.empty() && isKind(cookie, S_IFREG)) {
            add(a, {"--ro-bind", cookie, soundCookieInside});
            box.environment.emplace_back("PULSE_COOKIE", soundCookieInside);
        }
    }
    // Its home and runtime folder are the box's private /tmp.
    box.environment.emplace_back("HOME", "/tmp");
    box.environment.emplace_back("XDG_RUNTIME_DIR", "");

    bindReadOnly(a, plan.program);
    add(a, {"--chdir", "/", "--", plan.program});
    return box;
}

std::string boxRefusal() {
    static std::once_flag tried;
    static std::string refusal;
    std::call_once(tried, [] {
        if (::access(bwrapPath, X_OK) != 0) {
            refusal = "bubblewrap is not installed";
            return;
        }
        BoxPlan plan;
        plan.program = "/bin/true";
        Box box = boxFor(plan);
        std::vector<char*> argv;
        for (std::string& word : box.arguments)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int failed =
            ::posix_spawn(&child, bwrapPath, &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (failed != 0)
            refusal = std::string("bubblewrap cannot start (") + std::strerror(failed) + ")";
        else if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
                 WEXITSTATUS(status) != 0)
            refusal = "bubblewrap cannot make a box here (no unprivileged user namespaces)";
    });
    return refusal;
}

} // namespace player_fence
