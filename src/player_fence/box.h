#pragma once

#include <string>
#include <utility>
#include <vector>

// The box a player process runs in: bubblewrap (`bwrap`, the sandbox Flatpak and GNOME's
// thumbnailers use) gives it its own mount, PID, IPC, UTS and network namespaces (and user
// namespace where the system allows one), a session of its own, and an end with its parent.
// Its file system holds read-only what libVLC needs, the player executable alone, the door
// to the relay, a small private /tmp, and what the picture and the sound need: nothing of
// the user's home, runtime folder, session bus or program folder. Plain C++: the editor
// builds the command line, the player runs inside it.
namespace player_fence {

struct BoxPlan {
    std::string program;       // the player executable, bound alone at its own path
    std::string doorPath;      // the relay's door on the machine; "" when there is none
    bool keepsNetwork = false; // a channel the relay does not carry: the machine's network
    std::string channelFile;   // a file:// channel's file, bound read-only when it is regular
    // What the picture and the sound need, from the editor's environment ("" when unset).
    std::string display;               // DISPLAY: its local X socket is bound
    std::string xauthority;            // XAUTHORITY: the file, bound read-only
    std::string runtimeFolder;         // XDG_RUNTIME_DIR: the sound server's socket in it is bound
    std::string home;                  // HOME: the sound server's cookie in it is bound
    std::vector<std::string> readable; // further files bound read-only at their own paths
};

struct Box {
    // bwrap's arguments up to and including the program's path; the player's own
    // arguments follow.
    std::vector<std::string> arguments;
    // The door's path inside the box ("" when there is none).
    std::string doorInside;
    // The environment's values that differ inside the box (name, value; "" value: unset).
    std::vector<std::pair<std::string, std::string>> environment;
};

// bubblewrap's fixed path: the editor's PATH is not the player's to follow.
inline constexpr const char* bwrapPath = "/usr/bin/bwrap";

// The bytes the box's private /tmp and /dev/shm may hold.
inline constexpr long long boxTmpBytes = 16LL * 1024 * 1024;

Box boxFor(const BoxPlan& plan);

// Whether bubblewrap is installed and can make a box here (unprivileged user namespaces, or
// root): tried once with a program that does nothing; "" when it can, else why not.
std::string boxRefusal();

} // namespace player_fence
