#pragma once

namespace network {

// The download counter, setting URL 1: the number of the last download, whose playlist is
// "<number>.m3u" of the program folder. Each download takes the next number.
namespace download_counter {

// The counter as stored. A counter that is missing, empty, not a whole number or at the
// top of the number range reads as 0, so the first download works on a fresh settings
// file (the next write creates the key).
int current();

// The number the next download takes: current() + 1.
int next();

// After a download into `number`: the counter becomes `number`.
bool recordDownload(int number);

// After a download into `number` that failed: the counter goes back to `number` - 1, so
// the next download takes the same number again.
bool setBack(int number);

} // namespace download_counter
} // namespace network
