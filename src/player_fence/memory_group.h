#pragma once

#include <memory>
#include <string>

// A memory cgroup of one play's own, where the system lets this process make one (as root,
// or in a cgroup delegated to it): every process of the play, a forked one and the memory
// files it fills included, counts against one bound, and the kernel ends the play past it.
namespace player_fence {

class MemoryGroup {
public:
    // A new group beneath this process's own, bounded to `bound` bytes; none when the
    // system gives none here.
    static std::unique_ptr<MemoryGroup> make(long long bound);
    // Removes the group once its processes have ended (at the latest, the next make()).
    ~MemoryGroup();
    MemoryGroup(const MemoryGroup&) = delete;
    MemoryGroup& operator=(const MemoryGroup&) = delete;

    // Puts the calling process in the group: async-signal-safe, for the child between fork
    // and exec. False when the kernel refused.
    bool join() const;
    // The most bytes the group's processes have used at once (memory files and page cache
    // included): at the group's bound once the kernel had to end a process there, though the
    // memory is free again. -1 when it cannot be read.
    long long peakUsage() const;

private:
    MemoryGroup() = default;
    std::string folder_;
    std::string usageFile_;
    int procs_ = -1; // the group's cgroup.procs, open for writing
};

} // namespace player_fence
