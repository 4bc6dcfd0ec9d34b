#pragma once

#include <string>

// Puts the calling process in a network namespace of its own, whose only interface is its
// own loopback, brought up. Unprivileged through a user namespace that maps the caller's own
// user and group; where the kernel refuses a user namespace (inside a chroot) and the caller
// is root, a network namespace alone. The calling process must have a single thread.
namespace player_fence {

// "" on success, else why the process keeps the network it had (or, when the namespace was
// made but its loopback could not be brought up, why it has none).
std::string enterOwnNetwork();

} // namespace player_fence
