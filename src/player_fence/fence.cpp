#include "player_fence/fence.h"

#include "player_fence/allow_list.h"
#include "player_fence/forwarder.h"
#include "player_fence/landlock_rules.h"
#include "player_fence/no_exec.h"
#include "player_fence/own_network.h"
#include "player_fence/sockets.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace player_fence {
namespace {

// The fence's way out lives as long as the process; it is ended (and its threads joined)
// among the other static objects at exit, so a leak check at exit finds them stopped.
std::unique_ptr<Forwarder> wayOut;

std::string withErrno(const std::string& what) {
    return what + " (" + std::strerror(errno) + ")";
}

// Moves into a network namespace of its own and opens the relay's port on its loopback.
// The listening socket, or -1 with `why` said; `entered` says whether the namespace was
// entered all the same (the process then has no network at all).
int fenceNetwork(const Relay& relay, std::string& why, bool& entered) {
    entered = false;
    struct stat door;
    if (relay.port == 0 || relay.doorPath.empty()) {
        why = "there is no door to the relay";
        return -1;
    }
    if (::stat(relay.doorPath.c_str(), &door) != 0 || !S_ISSOCK(door.st_mode)) {
        why = withErrno("the door to the relay is missing");
        return -1;
    }
    const NetworkOutcome outcome =
        relay.networkGiven ? NetworkOutcome{true, {}} : enterOwnNetwork();
    entered = outcome.entered;
    why = outcome.why;
    if (!why.empty())
        return -1;
    const int listening = listenOnLoopback(relay.port);
    if (listening < 0)
        why = withErrno("the relay's port cannot be opened inside the fence");
    return listening;
}

void addReason(std::string& why, const std::string& part) {
    if (part.empty())
        return;
    if (!why.empty())
        why += "; ";
    why += part;
}

// The threads of this process; Landlock binds only the calling thread and those it starts.
int threadCount() {
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return 1;
    int count = 0;
    while (const dirent* entry = ::readdir(tasks))
        count += entry->d_name[0] != '.';
    ::closedir(tasks);
    return count;
}

} // namespace

Report shutIn(const Relay& relay, const std::vector<std::string>& readable) {
    Report report;
    const int threadsBefore = threadCount();
    std::string networkWhy;
    bool networkEntered = false;
    const int listening = fenceNetwork(relay, networkWhy, networkEntered);
    std::string why;
    if (listening < 0 && networkEntered)
        report.cannotPlay = "the player's own network cannot be made: " + networkWhy;
    else if (listening < 0)
        addReason(why, "network not fenced: " + networkWhy);

    // What the process may still do as root (of its own user namespace or of the machine)
    // would let it leave the namespace or lift the rules.
    if (!dropCapabilities())
        addReason(why, withErrno("capabilities kept"));
    const bool noNewPrivileges = forbidNewPrivileges();
    if (!noNewPrivileges)
        addReason(why, withErrno("no_new_privs refused"));
    const bool execFiltered = noNewPrivileges && forbidExec();
    const LandlockOutcome landlock = restrictToGrants(playerGrants(readable), relay.port);
    addReason(why, landlock.why);
    report.files = landlock.files && threadsBefore == 1;
    if (landlock.files && threadsBefore > 1)
        addReason(why, "threads started before the fence are outside its file rules");
    report.exec = landlock.files || execFiltered;
    if (!report.exec)
        addReason(why, "programs can be started: the kernel refuses Landlock and seccomp");

    // Started after the rules, so that its threads are bound by them too.
    if (listening >= 0) {
        const std::string doorPath = relay.doorPath;
        wayOut = std::make_unique<Forwarder>(listening, [doorPath] { return dialPath(doorPath); });
        report.network = wayOut->start();
        if (!report.network) {
            report.cannotPlay = withErrno("the player's way to the relay cannot start");
            wayOut.reset();
        }
    }
    report.why = why;
    return report;
}

} // namespace player_fence
