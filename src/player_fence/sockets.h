#pragma once

#include <cstdint>
#include <string>

// The few socket calls the fence's forwarder and the editor's door are made of. Each returns
// a file descriptor (close-on-exec) or -1 with errno set.
namespace player_fence {

// A listening TCP socket on 127.0.0.1:port.
int listenOnLoopback(std::uint16_t port);

// A listening Unix socket at `path`, which must not exist yet.
int listenOnPath(const std::string& path);

// A connection to 127.0.0.1:port.
int dialLoopback(std::uint16_t port);

// A connection to the Unix socket at `path`.
int dialPath(const std::string& path);

// Whether the process at the other end of the Unix socket `fd` runs as this process's user.
bool peerIsOwnUser(int fd);

} // namespace player_fence
