#include "player_fence/sockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace player_fence {
namespace {

sockaddr_in loopbackAddress(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// False when `path` does not fit a Unix socket address (the kernel would cut it).
bool pathAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// Closes `fd` keeping the errno of the call that failed.
int closeFailed(int fd) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
}

// A stream socket of `family` bound to `address` and listening; -1 with errno on failure.
template <typename Address> int listenOn(int family, const Address& address) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (family == AF_INET) {
        // The port may still hold a connection closed a moment ago.
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, SOMAXCONN) != 0)
        return closeFailed(fd);
    return fd;
}

// A stream socket of `family` connected to `address`; -1 with errno on failure.
template <typename Address> int dial(int family, const Address& address) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return closeFailed(fd);
    return fd;
}

} // namespace

int listenOnLoopback(std::uint16_t port) {
    return listenOn(AF_INET, loopbackAddress(port));
}

int listenOnPath(const std::string& path) {
    sockaddr_un address;
    return pathAddress(path, address) ? listenOn(AF_UNIX, address) : -1;
}

int dialLoopback(std::uint16_t port) {
    return dial(AF_INET, loopbackAddress(port));
}

int dialPath(const std::string& path) {
    sockaddr_un address;
    return pathAddress(path, address) ? dial(AF_UNIX, address) : -1;
}

bool peerIsOwnUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::getuid();
}

} // namespace player_fence
