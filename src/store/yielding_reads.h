#pragma once

#include <atomic>

struct sqlite3;

namespace store {

// Reads of the whole store on connections of their own, beside the window (the start-up
// check, the search window's name read), hold a read lock while they walk, and a change of
// the store cannot be written while anyone reads. So a change that finds the store locked
// stops every such read at once (yieldRunningReads, which every store connection's wait
// calls), and each read starts over once the store has been left alone for a while: no
// change waits for them, and none fails for them.

// Lists `handle` as a read that gives way, for as long as the object lives; the connection
// must stay open until then (an interrupt must never meet a closed connection).
class YieldingRead {
public:
    explicit YieldingRead(sqlite3* handle);
    ~YieldingRead();
    YieldingRead(const YieldingRead&) = delete;
    YieldingRead& operator=(const YieldingRead&) = delete;

private:
    sqlite3* handle_;
};

// Interrupts the statements of every listed read and starts the quiet time anew. Safe from
// any thread.
void yieldRunningReads();
inline constexpr int kQuietBeforeRead = 1000;

// Milliseconds until the store will have been left alone for kQuietBeforeRead (0: it has).
int msUntilQuiet();
// Waits until then, or until `stop` is set.
void waitForQuiet(const std::atomic<bool>* stop = nullptr);

// Whether the last failure on `handle` was a read giving way: interrupted, or refused the
// lock a change held (which starts the quiet time anew). Such a read is worth starting over
// once the store is quiet.
bool gaveWay(sqlite3* handle);

// How many times a listed read was interrupted since the program started (for tests and
// benchmarks).
int readsYielded();

} // namespace store
