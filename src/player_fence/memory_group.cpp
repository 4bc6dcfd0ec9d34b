/*
 * Makes one memory cgroup per play beneath this process's own, in either the unified hierarchy or
 * the v1 memory hierarchy, and keeps its cgroup.procs open. Calls go in order: make() in the
 * editor, join() in the child after fork, peakUsage() once the play has ended, then destruction,
 * whose rmdir succeeds only when no process is left; a folder left behind is cleared by a later
 * make().
 */
#include "player_fence/memory_group.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace player_fence {
namespace {

constexpr const char* groupPrefix = "kalvento-player-";

bool writeControlFile(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return written;
}

// This process's memory cgroup folder and whether it is of the unified hierarchy.
std::string ownGroup(bool& unified) {
    std::ifstream lines("/proc/self/cgroup");
    std::string line;
    std::string v2;
    while (std::getline(lines, line)) {
        // Each line reads ID:controllers:path, so "4:memory:/user.slice" gives
        // /sys/fs/cgroup/memory/user.slice at once, while a unified "0::/app.scope" is only kept
        // in case no v1 memory line comes.
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (controllers == "memory") {
            unified = false;
            return "/sys/fs/cgroup/memory" + path;
        }
        if (line.compare(0, 3, "0::") == 0)
            v2 = path;
    }
    unified = true;
    struct stat status;
    // The controllers file confirms a unified mount at /sys/fs/cgroup; a path of "/" gives the
    // mount itself, with no trailing slash.
    if (v2.empty() || ::stat("/sys/fs/cgroup/cgroup.controllers", &status) != 0)
        return {};
    return "/sys/fs/cgroup" + (v2 == "/" ? std::string() : v2);
}

// The groups that plays of an editor that was killed left behind: empty, they go.
void removeLeftGroups(const std::string& parent) {
    DIR* folder = ::opendir(parent.c_str());
    if (!folder)
        return;
    const std::string prefix = groupPrefix;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.rfind(prefix, 0) != 0)
            continue;
        // A group of an editor that still runs may wait for its first process.
        const long editor = std::atol(name.c_str() + prefix.size());
        // Names are prefix, pid, dash and counter, and atol stops at the dash, so a name ending
        // "1234-0" gives 1234. EPERM means that process exists under another user. rmdir removes
        // only groups that hold no process.
        if (editor > 0 && editor != ::getpid() && (::kill(pid_t(editor), 0) == 0 || errno == EPERM))
            continue;
        ::rmdir((parent + '/' + name).c_str());
    }
    ::closedir(folder);
}

} // namespace

std::unique_ptr<MemoryGroup> MemoryGroup::make(long long bound) {
    bool unified = false;
    const std::string parent = ownGroup(unified);
    if (parent.empty() || ::access(parent.c_str(), W_OK) != 0)
        return nullptr;
    removeLeftGroups(parent);
    // The counter keeps names unique within one process: the second group made by pid 1234 ends in
    // "1234-1".
    static std::atomic<int> made{0};
    const std::string folder =
        parent + '/' + groupPrefix + std::to_string(::getpid()) + '-' + std::to_string(made++);
    if (::mkdir(folder.c_str(), 0755) != 0)
        return nullptr;
    std::unique_ptr<MemoryGroup> group(new MemoryGroup);
    group->folder_ = folder;
    const std::string limit = std::to_string(bound);
    bool bounded = false;
    if (unified) {
        bounded = writeControlFile(folder + "/memory.max", limit);
        // Only the memory.max write decides success; the swap and oom.group writes are best
        // effort.
        writeControlFile(folder + "/memory.swap.max", "0");
        writeControlFile(folder + "/memory.oom.group", "1"); // the whole play ends, not one process
        group->usageFile_ = folder + "/memory.peak";         // Linux 5.19
        // Without memory.peak, peakUsage() reports the current usage instead of the highest.
        if (::access(group->usageFile_.c_str(), R_OK) != 0)
            group->usageFile_ = folder + "/memory.current";
    } else {
        bounded = writeControlFile(folder + "/memory.limit_in_bytes", limit);
        // Memory plus swap gets the same bound, so swapping pages out does not stretch it.
        writeControlFile(folder + "/memory.memsw.limit_in_bytes", limit);
        group->usageFile_ = folder + "/memory.max_usage_in_bytes";
    }
    // The file is opened here so that join() in the forked child needs only a single write.
    group->procs_ = ::open((folder + "/cgroup.procs").c_str(), O_WRONLY | O_CLOEXEC);
    if (!bounded || group->procs_ < 0)
        return nullptr; // the destructor removes the folder
    return group;
}

MemoryGroup::~MemoryGroup() {
    if (procs_ >= 0)
        ::close(procs_);
    if (!folder_.empty())
        ::rmdir(folder_.c_str());
}

bool MemoryGroup::join() const {
    // "0" is the writing process itself.
    return procs_ >= 0 && ::write(procs_, "0", 1) == 1;
}

long long MemoryGroup::peakUsage() const {
    std::FILE* file = std::fopen(usageFile_.c_str(), "re");
    if (!file)
        return -1;
    long long bytes = -1;
    // A file that does not begin with a number also gives -1.
    if (std::fscanf(file, "%lld", &bytes) != 1)
        bytes = -1;
    std::fclose(file);
    return bytes;
}

} // namespace player_fence
