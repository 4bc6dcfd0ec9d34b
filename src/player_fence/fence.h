#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The fence a player process puts itself in before it loads libVLC: whatever a stream's
// server makes libVLC's readers do, the process reaches no network but the editor's stream
// relay, reads nothing of the user's and starts no program. Plain C++ and Linux calls (no
// Qt): it runs first thing in the player process's main(), while that process has one
// thread, which the kernel requires for a new user namespace.
namespace player_fence {

// Where the relay is: the port libVLC's relay addresses name on 127.0.0.1, and the path of
// the Unix socket (the editor's door) whose connections reach that relay. Inside the fence a
// forwarder listens on 127.0.0.1:relayPort of the process's own loopback and carries each
// connection through the door.
struct Relay {
    std::uint16_t port = 0;
    std::string doorPath;
    // The process's box already gave it a network namespace of its own (bubblewrap's):
    // the forwarder opens on that loopback, no further namespace is made.
    bool networkGiven = false;
};

// What the fence holds. A part the kernel refused is false and `why` says which and why;
// the process then goes on without that part (the process boundary still contains a crash
// and runaway memory). A part that was begun and could not be finished (a namespace entered
// whose loopback or way to the relay cannot be made) leaves a process that cannot play:
// `cannotPlay` says why, and the process ends the play with it.
struct Report {
    bool network = false; // own network namespace: only the relay is reachable
    bool files = false;   // Landlock: read-only what libVLC needs, nothing of the user's
    bool exec = false;    // no program can be started
    std::string why;
    std::string cannotPlay;
    bool whole() const { return network && files && exec; }
};

// Shuts the calling process in. `readable` are further folders or files it may read (the
// folder of its own executable, libVLC's plugin folder when it lies elsewhere).
// Call it before any other thread starts.
Report shutIn(const Relay& relay, const std::vector<std::string>& readable = {});

} // namespace player_fence
