#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace playback {

// Runs functions one after another, in the order they were posted, on a thread of its own.
// The player's calls into libVLC go through one: a stop waits until the stream's threads
// have ended, which a hostile stream can stretch to many seconds, and the window that asked
// must not wait with it. A call posted after a stop runs after that stop.
class CallQueue {
public:
    CallQueue();
    // Runs what was posted, then ends the thread.
    ~CallQueue();
    CallQueue(const CallQueue&) = delete;
    CallQueue& operator=(const CallQueue&) = delete;

    void post(std::function<void()> call);
    // Nothing posted waits or runs.
    bool idle() const;

    // Takes over a queue whose owner goes: its posted calls still run, nobody waits for
    // them, and the queue is deleted once they have.
    static void retire(std::unique_ptr<CallQueue> queue);
    // Waits until every retired queue has run its calls. The program does so at its end,
    // before the display connection that libVLC may still draw through goes; what is
    // retired after that is waited for when the process exits.
    static void waitForRetired();
    // The same, for at most `limit`: whether every retired queue has run its calls. Those
    // that have not are left running.
    static bool waitForRetired(std::chrono::milliseconds limit);

private:
    void run();

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> calls_;
    bool busy_ = false; // a call is running
    bool ending_ = false;
    std::thread thread_;
};

} // namespace playback
