// File to store: a generated provider playlist read by the main window's loader, which
// empties the tables, writes every channel and group, counts the groups and takes the load
// snapshot, in one transaction. Reports entries per second and the peak resident memory.
#include "generator/playlist_generator.h"
#include "store/database.h"
#include "store/import_observer.h"
#include "store/load_snapshot.h"
#include "store/m3u_load.h"
#include "store/program_folder.h"
#include "store/sql.h"
#include "support/bench_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sys/resource.h>

namespace {

// ru_maxrss is the process's high-water mark, so the value never drops during the run. A benchmark
// that runs after a bigger one reports the earlier peak. Linux gives kilobytes, so dividing by
// 1024 gives MiB.
double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// One generated file per size and form, made once.
QString playlistFile(std::int64_t entries, bool longHeader) {
    // Cache keyed by (entries, longHeader), so each size and form is generated once per process. A
    // failed write is not stored, so a later call tries again.
    static std::map<std::pair<std::int64_t, bool>, QString> made;
    const auto key = std::make_pair(entries, longHeader);
    if (auto found = made.find(key); found != made.end())
        return found->second;
    // For example, 100000 entries with the long header gives "list_100000_long.m3u" in the program
    // folder.
    const QString path = bench_support::programFolder().file(
        QStringLiteral("list_%1%2.m3u").arg(entries).arg(longHeader ? "_long" : ""));
    playlist_generator::Options options;
    options.entries = entries;
    if (longHeader) // more than 500 characters: the one-entry-per-line rewrite
        options.extraHeader = " x-notes=\"" + QByteArray(600, 'e') + '"';
    playlist_generator::Summary summary;
    if (!playlist_generator::writePlaylist(path, options, &summary))
        return QString();
    made[key] = path;
    return path;
}

// Clears the channel and group tables and their backups so every import starts from an empty
// store. Errors from execute are ignored here.
void emptyStore() {
    const QSqlDatabase db = Funkcije::Main_Database();
    for (const char* table : {"Playlist", "Grupa", "Playlist_backup", "Grupa_backup"})
        store::execute(db, QStringLiteral("DELETE FROM %1").arg(QLatin1StringView(table)));
}

// Only loadPlaylistFile is timed; emptying the store runs with timing paused. Any status other
// than Complete marks the benchmark as skipped and ends it at once.
void runImport(benchmark::State& state, bool longHeader) {
    const std::int64_t entries = state.range(0);
    const QString path = playlistFile(entries, longHeader);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the playlist");
        return;
    }
    m3u::ImportObserver observer;
    // Declared outside the loop so the counters below read the channel and group counts of the
    // last iteration.
    m3u::ReadResult result;
    for (auto _ : state) {
        state.PauseTiming();
        emptyStore();
        state.ResumeTiming();
        result = m3u::loadPlaylistFile(path, observer);
        if (result.status != m3u::LoadStatus::Complete) {
            state.SkipWithError(qPrintable(result.error));
            return;
        }
    }
    // kIsIterationInvariantRate multiplies by the iterations and divides by the total time. For
    // example, 100,000 entries at 0.5 s per iteration reports 200,000 entries per second.
    state.counters["entries_per_s"] =
        benchmark::Counter(double(entries), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["channels"] = double(result.channels);
    state.counters["groups"] = double(result.groups);
    state.counters["peak_MiB"] = peakMiB();
    state.counters["file_MiB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
}

void BM_ImportLineByLine(benchmark::State& state) {
    runImport(state, false);
}

void BM_ImportOneEntryPerLine(benchmark::State& state) {
    runImport(state, true);
}

// Bringing back the snapshot of a loaded playlist after edits.
void BM_RestoreSnapshot(benchmark::State& state) {
    // The playlist is loaded once, outside the timed loop, so each iteration restores the same
    // snapshot. An empty path from playlistFile shows up as "load failed".
    const QString path = playlistFile(state.range(0), false);
    m3u::ImportObserver observer;
    emptyStore();
    if (m3u::loadPlaylistFile(path, observer).status != m3u::LoadStatus::Complete) {
        state.SkipWithError("load failed");
        return;
    }
    for (auto _ : state) {
        if (store::Restore(Funkcije::Main_Database()) != store::RestoreResult::Restored) {
            state.SkipWithError("restore failed");
            return;
        }
    }
    state.counters["entries_per_s"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MiB"] = peakMiB();
}

} // namespace

// Larger sizes get fewer fixed iterations: 20 for 10k entries, 5 for 100k and 2 for 1M.
BENCHMARK(BM_ImportLineByLine)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK(BM_ImportLineByLine)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_ImportLineByLine)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK(BM_ImportOneEntryPerLine)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_RestoreSnapshot)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

int main(int argc, char** argv) {
    // There is no preparation step. The closing callback prints the peak over every benchmark,
    // because ru_maxrss never falls.
    return bench_support::runBenchmarks(argc, argv, {}, [] {
        std::printf("peak resident memory of the whole run: %.1f MiB\n", peakMiB());
    });
}
