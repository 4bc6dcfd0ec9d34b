#include "player_fence/forwarder.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <list>
#include <system_error>
#include <thread>
#include <vector>

namespace player_fence {
namespace {

// One direction of a carried connection: what was read from `from` and not yet written to
// `to`.
struct Direction {
    int from = -1;
    int to = -1;
    std::vector<char> buffer = std::vector<char>(Forwarder::bufferBytes);
    std::size_t start = 0;
    std::size_t end = 0;
    bool readEnded = false; // `from` will send nothing more
    bool done = false;      // ...and all of it was written, `to` shut for writing

    bool wantsRead() const { return !readEnded && end < buffer.size(); }
    bool wantsWrite() const { return start < end; }

    // False when the connection failed.
    bool read() {
        const ssize_t got = ::recv(from, buffer.data() + end, buffer.size() - end, 0);
        if (got > 0)
            end += static_cast<std::size_t>(got);
        else if (got == 0)
            readEnded = true;
        else
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        return true;
    }

    bool write() {
        const ssize_t sent = ::send(to, buffer.data() + start, end - start, MSG_NOSIGNAL);
        if (sent < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        start += static_cast<std::size_t>(sent);
        if (start == end)
            start = end = 0;
        return true;
    }

    // Passes the end of `from` on once everything before it was written.
    void finishIfDrained() {
        if (readEnded && !done && !wantsWrite()) {
            ::shutdown(to, SHUT_WR);
            done = true;
        }
    }
};

void setNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Carries bytes between `a` and `b` until both directions ended, either side failed or
// `stop` became readable.
void carry(int a, int b, int stop) {
    setNonBlocking(a);
    setNonBlocking(b);
    Direction ab{a, b};
    Direction ba{b, a};
    while (!(ab.done && ba.done)) {
        pollfd fds[3] = {{a, 0, 0}, {b, 0, 0}, {stop, POLLIN, 0}};
        if (ab.wantsRead())
            fds[0].events |= POLLIN;
        if (ba.wantsWrite())
            fds[0].events |= POLLOUT;
        if (ba.wantsRead())
            fds[1].events |= POLLIN;
        if (ab.wantsWrite())
            fds[1].events |= POLLOUT;
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[2].revents)
            return;
        const auto failed = [](short revents) { return (revents & (POLLERR | POLLNVAL)) != 0; };
        if (failed(fds[0].revents) || failed(fds[1].revents))
            return;
        // A hang-up with nothing left to read shows as POLLHUP without POLLIN: read it as
        // the end of that side.
        const auto readable = [](short revents) { return (revents & (POLLIN | POLLHUP)) != 0; };
        if ((ab.wantsRead() && readable(fds[0].revents) && !ab.read()) ||
            (ba.wantsRead() && readable(fds[1].revents) && !ba.read()))
            return;
        if ((ab.wantsWrite() && !ab.write()) || (ba.wantsWrite() && !ba.write()))
            return;
        ab.finishIfDrained();
        ba.finishIfDrained();
        // A side that hung up and has sent everything can take nothing more: without this
        // its lasting hang-up would wake the poll at once, round after round.
        const bool hungUp0 = (fds[0].revents & POLLHUP) && ab.readEnded && !ab.wantsWrite();
        const bool hungUp1 = (fds[1].revents & POLLHUP) && ba.readEnded && !ba.wantsWrite();
        if (hungUp0 || hungUp1)
            return;
    }
}

} // namespace

struct Forwarder::State {
    int listening = -1;
    int stopRead = -1;
    int stopWrite = -1;
    Dial dial;
    Admit admit;
    std::thread acceptor;

    struct Connection {
        std::thread thread;
        std::atomic<bool> finished{false};
    };
    std::list<Connection> connections;

    void reapFinished() {
        for (auto it = connections.begin(); it != connections.end();) {
            if (it->finished) {
                it->thread.join();
                it = connections.erase(it);
            } else {
                ++it;
            }
        }
    }

    void serve(int accepted, Connection& connection) {
        const int far = dial();
        if (far >= 0) {
            carry(accepted, far, stopRead);
            ::close(far);
        }
        ::close(accepted);
        connection.finished = true;
    }

    void acceptLoop() {
        for (;;) {
            reapFinished();
            const bool full = static_cast<int>(connections.size()) >= maxConnections;
            pollfd fds[2] = {{stopRead, POLLIN, 0}, {listening, short(full ? 0 : POLLIN), 0}};
            // While full, look again now and then for a connection that has ended.
            if (::poll(fds, 2, full ? 100 : -1) < 0 && errno != EINTR)
                break;
            if (fds[0].revents)
                break;
            if (!(fds[1].revents & POLLIN))
                continue;
            const int accepted = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted < 0) {
                // Out of descriptors the connection stays queued and the socket readable:
                // wait a little for some to be freed instead of trying again at once.
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                    ::poll(fds, 1, 100);
                continue;
            }
            if (admit && !admit(accepted)) {
                ::close(accepted);
                continue;
            }
            Connection& connection = connections.emplace_back();
            try {
                connection.thread =
                    std::thread([this, accepted, &connection] { serve(accepted, connection); });
            } catch (const std::system_error&) {
                // No thread to carry it: this connection is refused, a later one may fare better.
                ::close(accepted);
                connections.pop_back();
            }
        }
        for (Connection& connection : connections)
            connection.thread.join();
        connections.clear();
    }
};

Forwarder::Forwarder(int listening, Dial dial, Admit admit) : state_(std::make_unique<State>()) {
    state_->listening = listening;
    state_->dial = std::move(dial);
    state_->admit = std::move(admit);
}

Forwarder::~Forwarder() {
    if (state_->acceptor.joinable()) {
        // One byte written and never read leaves the stop pipe readable for every poll.
        const char stop = 0;
        [[maybe_unused]] const ssize_t written = ::write(state_->stopWrite, &stop, 1);
        state_->acceptor.join();
    }
    for (const int fd : {state_->listening, state_->stopRead, state_->stopWrite})
        if (fd >= 0)
            ::close(fd);
}

bool Forwarder::start() {
    int stop[2];
    if (::pipe2(stop, O_CLOEXEC) != 0)
        return false;
    state_->stopRead = stop[0];
    state_->stopWrite = stop[1];
    try {
        state_->acceptor = std::thread([state = state_.get()] { state->acceptLoop(); });
    } catch (const std::system_error& error) {
        errno = error.code().value();
        return false;
    }
    return true;
}

} // namespace player_fence
