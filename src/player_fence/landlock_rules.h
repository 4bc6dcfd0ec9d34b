#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The Landlock ruleset of the fence: every file system right the running kernel knows is
// handled, so only what a grant names is allowed, and nothing anywhere may be executed.
namespace player_fence {

struct Grant {
    enum class Access {
        Read,      // read files (and list folders) beneath the path
        ReadWrite, // also write and ioctl: /dev/null and the sound and graphics devices
    };
    std::string path;
    Access access = Access::Read;
};

struct LandlockOutcome {
    bool files = false; // the file rules hold (and with them, no exec)
    bool tcp = false;   // TCP: no bind, connect only to the relay's port
    std::string why;    // what is missing and why, "" when nothing is
};

// Restricts the calling thread and the threads and processes it starts later. Grants whose
// path does not exist are left out. `relayPort` is the only TCP port connect may reach where
// the kernel knows TCP rights.
LandlockOutcome restrictToGrants(const std::vector<Grant>& grants, std::uint16_t relayPort);

} // namespace player_fence
