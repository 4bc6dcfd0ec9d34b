// A one-channel change made while the start-up check walks a store of more than 1 GB: how
// long the change waits for the store (the time of the change itself), and that it is
// written. The check gives way to it and starts over later.
#include "store/database.h"
#include "store/integrity_check.h"
#include "store/program_folder.h"
#include "store/yielding_reads.h"
#include "support/bench_store.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

using bench_support::run;

namespace {

constexpr qint64 kStoreBytes = qint64(1100) << 20;

// Channels with long addresses until the file passes kStoreBytes.
bool fillStore() {
    QSqlDatabase db = Funkcije::Main_Database();
    const QString path = store::ProgramFolder::file(QStringLiteral("data.mdb"));
    qint64 first = 0;
    while (QFileInfo(path).size() < kStoreBytes) {
        const qint64 rows = 500'000;
        if (!db.transaction())
            return false;
        const bool ok = run(
            QStringLiteral(
                "WITH RECURSIVE k(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM k WHERE i + 1 < ?) "
                "INSERT INTO Playlist (izberi, grupa, name, tvgname, tvgid, link, logo, broj, "
                "type, "
                "parent_code) SELECT 0, 'Group ' || (i / 500), 'Channel ' || i, 'Channel ' || i, "
                "'ch' || i || '.example', 'http://stream.example:8080/live/user/password/' || i || "
                "'.ts?token=' || hex(randomblob(40)), 'http://logo.example/' || i || '.png', i + "
                "1, "
                "'Live', '0' FROM k"),
            {first, first + rows});
        if (!(ok ? db.commit() : (db.rollback(), false)))
            return false;
        first += rows;
        QFileInfo(path).refresh();
    }
    std::printf("store: %lld channels, %lld MB\n", first, QFileInfo(path).size() / (1 << 20));
    return true;
}

// Drops the file's pages from the system's cache, as after a restart: the walk and the
// change read from the disk.
void forgetCachedPages(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// True once some connection holds a read lock on the file (the check walking it).
bool someoneReads(sqlite3* probe) {
    if (sqlite3_exec(probe, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_BUSY)
        return true;
    sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void BM_ChangeDuringCheck(benchmark::State& state) {
    const QString path = store::ProgramFolder::file(QStringLiteral("data.mdb"));
    sqlite3* probe = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &probe, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open a probe");
        return;
    }
    QElapsedTimer checkTime;
    checkTime.start();
    const QString checked = store::quickCheckFault(path);
    std::printf("one whole check, alone: %lld ms%s\n", checkTime.elapsed(),
                checked.isEmpty() ? "" : " (fault!)");

    store::BackgroundQuickCheck check;
    double longest = 0;
    int changes = 0;
    int failed = 0;
    forgetCachedPages(path);
    check.start(path);
    for (auto _ : state) {
        // Each change comes while a walk holds the file.
        forgetCachedPages(path);
        QElapsedTimer waiting;
        waiting.start();
        while (!someoneReads(probe) && waiting.elapsed() < 10000)
            QThread::msleep(5);
        QThread::msleep(200); // well into the walk
        QSqlQuery change(Funkcije::Main_Database());
        QElapsedTimer timer;
        timer.start();
        const bool ok = change.exec(
            QStringLiteral("UPDATE Playlist SET name = name || '+' WHERE rowid = 1234567"));
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        longest = std::max(longest, ms);
        ++changes;
        if (!ok) {
            ++failed;
            std::printf("change failed: %s\n", qPrintable(change.lastError().text()));
        }
    }
    check.wait();
    sqlite3_close(probe);
    state.counters["longest_ms"] = longest;
    state.counters["failed"] = failed;
    state.counters["yields"] = store::readsYielded();
    if (failed > 0 || longest > 100)
        state.SkipWithError("a change failed or waited more than 100 ms");
    (void)changes;
}

} // namespace

BENCHMARK(BM_ChangeDuringCheck)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench_support::runBenchmarks(argc, argv, fillStore);
}
