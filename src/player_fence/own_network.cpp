/*
 * Moves the calling process into a network namespace of its own and brings up that namespace's
 * loopback. The first try unshares a user namespace and a network namespace together, then maps
 * the caller's effective uid and gid onto themselves. If the kernel refuses and the caller is
 * root, a network namespace alone is tried. `entered` turns true as soon as an unshare succeeds.
 * `why` keeps the last failing step with strerror appended, and a test build can force the
 * loopback step to fail.
 */
#include "player_fence/own_network.h"

#include "player_fence/test_hooks.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace player_fence {
namespace {

// The whole text goes in one write, and a short write counts as failure, because the proc map
// files take a map in a single write.
bool writeProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return written;
}

// Keeps the caller's own ids inside the new user namespace, so files keep their owners and
// the sockets of the X server and the sound server see the same user.
bool mapOwnIds(uid_t uid, gid_t gid) {
    // "deny" must reach setgroups before gid_map, or an unprivileged process may not write
    // gid_map. Each map maps one id to itself, so uid 1000 gives "1000 1000 1". The chain stops at
    // the first failing write, so errno is that step's.
    return writeProcFile("/proc/self/setgroups", "deny") &&
           writeProcFile("/proc/self/uid_map",
                         std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
           writeProcFile("/proc/self/gid_map",
                         std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

bool loopbackUp() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    // Only IFNAMSIZ-1 bytes are copied, so the zeroed last byte of `ifr_name` stays its
    // terminator.
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // The flags are read first, so setting UP and RUNNING keeps the interface's other flags.
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (up) {
        request.ifr_flags |= IFF_UP | IFF_RUNNING;
        up = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    ::close(fd);
    return up;
}

std::string reason(const char* what) {
    return std::string(what) + " (" + std::strerror(errno) + ")";
}

} // namespace

NetworkOutcome enterOwnNetwork() {
    // The ids are read before unshare, because until the maps are written the new user namespace
    // reports the overflow id instead.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    NetworkOutcome outcome;
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
        outcome.entered = true;
        // `entered` stays true here: the unshare has already happened and cannot be undone.
        if (!mapOwnIds(uid, gid)) {
            outcome.why = reason("the user namespace's ids cannot be mapped");
            return outcome;
        }
    } else {
        outcome.why = reason("the kernel refuses a user namespace");
        // Only root goes on, since a plain CLONE_NEWNET needs CAP_SYS_ADMIN. For other callers,
        // `entered` stays false.
        if (uid != 0)
            return outcome;
        if (::unshare(CLONE_NEWNET) != 0) {
            outcome.why = reason("the kernel refuses a network namespace");
            return outcome;
        }
        outcome.entered = true;
        // The fallback succeeded, so the user namespace's refusal is no longer a failure.
        outcome.why.clear();
    }
    bool up = loopbackUp();
    // The test break applies only after a real success, and errno is set so that `reason` names a
    // cause.
    if (up && testBreaks("loopback")) {
        errno = ENETDOWN;
        up = false;
    }
    if (!up)
        outcome.why = reason("the fence's loopback cannot be brought up");
    return outcome;
}

} // namespace player_fence
