/*
 * Readies a forked child for exec: a session of its own, SIGKILL when its parent dies, and
 * close-on-exec on every descriptor from 3 up, by one close_range call or, failing that, one
 * descriptor at a time.
 */
#include "player_fence/child_start.h"

#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace player_fence {
namespace {

constexpr unsigned closeRangeCloexec = 1U << 2; // CLOSE_RANGE_CLOEXEC, Linux 5.11

bool markDescriptorsCloseOnExec() {
    if (::syscall(SYS_close_range, 3U, ~0U, closeRangeCloexec) == 0)
        return true;
    // An older kernel: each possible descriptor in turn, up to the process's limit.
    rlimit limit{};
    // This cap applies when the limit is unlimited or higher; with a soft limit of 1024 the loop
    // checks descriptors 3 to 1023.
    int last = 65536;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < rlim_t(last))
        last = int(limit.rlim_cur);
    for (int fd = 3; fd < last; ++fd) {
        // A descriptor that is not open makes F_GETFD fail, and the loop skips it.
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0 && (flags & FD_CLOEXEC) == 0 &&
            ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC) != 0)
            return false;
    }
    return true;
}

} // namespace

bool prepareChild() {
    const bool ownSession = ::setsid() >= 0;
    const bool endsWithEditor = ::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0;
    // All three steps run before any result is checked, so one failed step does not skip the
    // others.
    return markDescriptorsCloseOnExec() && ownSession && endsWithEditor;
}

} // namespace player_fence
