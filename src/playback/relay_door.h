#pragma once

#include <QString>

#include <memory>

namespace playback {

// The one way out of a fenced player process: a Unix socket in a folder only this user can
// enter (mode 0700, under the runtime folder), each of whose connections the door carries to
// the stream relay on 127.0.0.1:port, byte for byte both ways, on a thread of its own. The
// relay still judges every request; the door only lets a process with no network of its own
// reach it.
class RelayDoor {
public:
    explicit RelayDoor(quint16 relayPort);
    ~RelayDoor();
    RelayDoor(const RelayDoor&) = delete;
    RelayDoor& operator=(const RelayDoor&) = delete;

    // The socket's path; "" when the door could not be opened (the player then runs
    // unfenced).
    QString path() const;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

} // namespace playback
