#pragma once

#include <string>

// Puts the calling process in a network namespace of its own, whose only interface is its
// own loopback, brought up. Unprivileged through a user namespace that maps the caller's own
// user and group; where the kernel refuses a user namespace (inside a chroot) and the caller
// is root, a network namespace alone. The calling process must have a single thread.
namespace player_fence {

struct NetworkOutcome {
    // The process is in a namespace of its own: from here on it has no way back to the
    // machine's network, whether or not the rest could be made.
    bool entered = false;
    std::string why; // "" when the namespace is whole, else what failed and why
};

NetworkOutcome enterOwnNetwork();

} // namespace player_fence
