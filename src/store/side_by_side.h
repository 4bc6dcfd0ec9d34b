#pragma once

#include <cstddef>
#include <thread>
#include <vector>

namespace store {

// Runs work(0) .. work(count - 1), side by side when there is more than one, and returns when
// all have ended.
template <typename Work> void runSideBySide(std::size_t count, const Work& work) {
    if (count == 1) {
        work(std::size_t(0));
        return;
    }
    std::vector<std::jthread> workers;
    workers.reserve(count);
    for (std::size_t at = 0; at < count; ++at)
        workers.emplace_back([&work, at] { work(at); });
}

} // namespace store
