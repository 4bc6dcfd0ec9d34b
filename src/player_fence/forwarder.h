#pragma once

#include <functional>
#include <memory>

// Carries each connection accepted on a listening socket to a new connection of its own,
// byte for byte both ways, until both sides have finished or either fails. One thread accepts,
// one thread per connection carries; each direction holds at most a small buffer, so a side
// that reads slowly slows the other instead of growing memory. Both the fence's way out of the
// player process and the editor's door to the relay are one of these.
namespace player_fence {

class Forwarder {
public:
    // Opens the far side for one accepted connection: a connected socket, or -1.
    using Dial = std::function<int()>;
    // Whether an accepted connection may pass (its peer is checked before anything is dialed).
    using Admit = std::function<bool(int fd)>;

    // Takes the listening socket `listening` (closed with the forwarder).
    Forwarder(int listening, Dial dial, Admit admit = {});
    // Stops accepting, ends every carried connection and waits for their threads.
    ~Forwarder();
    Forwarder(const Forwarder&) = delete;
    Forwarder& operator=(const Forwarder&) = delete;

    // Starts the accepting thread; false (errno set) when it cannot.
    bool start();

    // At most this many connections are carried at once; further ones wait to be accepted.
    static constexpr int maxConnections = 64;
    // Bytes each direction of a connection holds on their way.
    static constexpr int bufferBytes = 64 * 1024;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace player_fence
