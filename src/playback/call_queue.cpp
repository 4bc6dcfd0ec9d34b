#include "playback/call_queue.h"

#include <algorithm>
#include <vector>

namespace playback {

namespace {

// The queues whose owners are gone. Those that have run their calls are deleted whenever
// another one comes; the rest when the program waits for them, or when the process exits.
struct Retired {
    std::mutex lock;
    std::vector<std::unique_ptr<CallQueue>> queues;

    void waitForAll() {
        std::vector<std::unique_ptr<CallQueue>> waiting;
        {
            const std::lock_guard<std::mutex> guard(lock);
            waiting.swap(queues);
        }
        waiting.clear(); // each destructor runs its queue's calls to their end
    }
    bool waitForAll(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            {
                const std::lock_guard<std::mutex> guard(lock);
                if (std::all_of(queues.begin(), queues.end(),
                                [](const auto& q) { return q->idle(); }))
                    break;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        waitForAll(); // nothing is left to run: the threads end at once
        return true;
    }
    ~Retired() { waitForAll(); }
};

Retired& retired() {
    static Retired instance;
    return instance;
}

} // namespace

CallQueue::CallQueue() : thread_([this] { run(); }) {}

CallQueue::~CallQueue() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void CallQueue::post(std::function<void()> call) {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        calls_.push_back(std::move(call));
    }
    wake_.notify_one();
}

bool CallQueue::idle() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return calls_.empty() && !busy_;
}

void CallQueue::run() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return ending_ || !calls_.empty(); });
        if (calls_.empty())
            return; // ending, and everything posted has run
        std::function<void()> call = std::move(calls_.front());
        calls_.pop_front();
        busy_ = true;
        guard.unlock();
        call();
        // What the call holds goes here, on this thread, before the next one runs.
        call = nullptr;
        guard.lock();
        busy_ = false;
    }
}

void CallQueue::retire(std::unique_ptr<CallQueue> queue) {
    std::vector<std::unique_ptr<CallQueue>> done;
    {
        Retired& all = retired();
        const std::lock_guard<std::mutex> guard(all.lock);
        const auto finished = std::stable_partition(all.queues.begin(), all.queues.end(),
                                                    [](const auto& q) { return !q->idle(); });
        std::move(finished, all.queues.end(), std::back_inserter(done));
        all.queues.erase(finished, all.queues.end());
        all.queues.push_back(std::move(queue));
    }
    // `done` ends their threads here; none of them has anything left to run.
}

void CallQueue::waitForRetired() {
    retired().waitForAll();
}

bool CallQueue::waitForRetired(std::chrono::milliseconds limit) {
    return retired().waitForAll(limit);
}

} // namespace playback
