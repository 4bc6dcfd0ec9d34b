#pragma once

namespace network {

// The download counter, setting URL 1: the number of the last download, whose playlist is
// "<number>.m3u" of the program folder. Each download takes the next free number.
namespace download_counter {

// The counter as stored. A counter that is missing, empty, not a whole number or at the
// top of the number range reads as 0, so the first download works on a fresh settings
// file (the next write creates the key).
int current();

// The number the next download takes: the first number after `counter` whose
// "<number>.m3u" does not exist yet. An earlier download is never replaced, also when the
// counter could not be written the last time (it then reads lower than the files there).
int nextFree(int counter);

// After a download into `number`: the counter becomes `number`. False when the settings
// file refused the write (the caller tells the user).
bool recordDownload(int number);

// After a download that failed or was cancelled: the counter goes back to `counter`, the
// value it held before, so the next download takes the same number again.
bool setBack(int counter);

} // namespace download_counter
} // namespace network
