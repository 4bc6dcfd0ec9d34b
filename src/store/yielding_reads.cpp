#include "store/yielding_reads.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>

namespace store {
namespace {

// The connections of the reads in progress. A handle is interrupted only while it is
// listed, and it is closed only after it left the list.
struct RunningReads {
    QMutex mutex;
    QSet<sqlite3*> handles;
    QElapsedTimer sinceLastYield; // invalid until the first yield
    int yielded = 0;
};

RunningReads& running() {
    static RunningReads reads;
    return reads;
}

} // namespace

YieldingRead::YieldingRead(sqlite3* handle) : handle_(handle) {
    QMutexLocker lock(&running().mutex);
    running().handles.insert(handle_);
}

YieldingRead::~YieldingRead() {
    QMutexLocker lock(&running().mutex);
    running().handles.remove(handle_);
}

void yieldRunningReads() {
    QMutexLocker lock(&running().mutex);
    running().sinceLastYield.start();
    for (sqlite3* handle : std::as_const(running().handles)) {
        sqlite3_interrupt(handle);
        ++running().yielded;
    }
}

int msUntilQuiet() {
    QMutexLocker lock(&running().mutex);
    if (!running().sinceLastYield.isValid())
        return 0;
    return int(std::max<qint64>(0, kQuietBeforeRead - running().sinceLastYield.elapsed()));
}

void waitForQuiet(const std::atomic<bool>* stop) {
    for (;;) {
        const int left = msUntilQuiet();
        if (left <= 0 || (stop && stop->load()))
            return;
        QThread::msleep(static_cast<unsigned long>(std::min(left, 20)));
    }
}

bool gaveWay(sqlite3* handle) {
    const int code = sqlite3_errcode(handle) & 0xFF;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        // A change holds the store without having met the read: it is under way all the same.
        QMutexLocker lock(&running().mutex);
        running().sinceLastYield.start();
        return true;
    }
    return code == SQLITE_INTERRUPT;
}

int readsYielded() {
    QMutexLocker lock(&running().mutex);
    return running().yielded;
}

} // namespace store
