#pragma once

#include <atomic>

namespace testing_support {

// A file system whose reads of a main database file are slow, while `slowing` is set, for
// every thread but the one that installed it: a read beside the test (the start-up check,
// the search's name read) then holds its read lock longer than any change would wait for
// it, without a store of gigabytes. Every call goes on to the system's own file system.
// Installed as the default for the connections opened after it.
void installSlowFileSystem();
inline std::atomic<bool> slowing{false};
inline std::atomic<int> slowReads{0}; // slowed reads so far
inline constexpr int kSlowReadMs = 40;

} // namespace testing_support
