// The merge window's work at the size users have: a generated second playlist read by the
// merge window's reader into Playlist_Second and Grupa_Second, then merged into an open
// playlist of the same size (group names shared, so half the groups are renamed).
#include "editing/session.h"
#include "generator/playlist_generator.h"
#include "store/database.h"
#include "store/import_observer.h"
#include "store/load_snapshot.h"
#include "store/m3u_load.h"
#include "store/m3u_merge_options.h"
#include "store/sql.h"
#include "support/bench_store.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Writes a generated playlist of `entries` entries to `name` in the program folder and returns its
// path, or an empty QString when writing fails, which the caller turns into a skip.
QString generated(const QString& name, std::int64_t entries, std::uint64_t seed) {
    const QString path = bench_support::programFolder().file(name);
    playlist_generator::Options options;
    options.entries = entries;
    options.seed = seed;
    return playlist_generator::writePlaylist(path, options) ? path : QString();
}

// Both playlists are written once, before any timing; `entries` comes from the benchmark argument,
// and the seeds 1 and 2 give the two files different generated content.
void BM_ReadAndMerge(benchmark::State& state) {
    const std::int64_t entries = state.range(0);
    const QString open = generated(QStringLiteral("open.m3u"), entries, 1);
    const QString second = generated(QStringLiteral("second.m3u"), entries, 2);
    if (open.isEmpty() || second.isEmpty()) {
        state.SkipWithError("cannot write the playlists");
        return;
    }
    const QSqlDatabase db = Funkcije::Main_Database();
    m3u::ImportObserver observer;
    for (auto _ : state) {
        // The open playlist is read again in every round with the timer paused, so each round's
        // time covers only the second playlist's read and the merge.
        state.PauseTiming();
        if (m3u::loadPlaylistFile(open, observer).status != m3u::LoadStatus::Complete) {
            state.SkipWithError("the open playlist was not read");
            return;
        }
        state.ResumeTiming();
        const m3u::ReadResult read =
            m3u::readPlaylist(db, second, m3u::mergeWindowOptions(), observer);
        const editing::Result merged = editing::Session(db).mergeFrom(store::tables::second());
        // Both results are checked only after the timed pair has run; either failure ends the
        // benchmark through SkipWithError.
        if (read.status != m3u::LoadStatus::Complete || !merged.ok) {
            state.SkipWithError("read or merge failed");
            return;
        }
    }
    // Read once after the last round, this counts the Playlist rows left by the final merge.
    state.counters["channels_after"] =
        store::scalar(db, QStringLiteral("SELECT COUNT(*) FROM Playlist")).toDouble();
}

} // namespace

// A single size of 100,000 entries per playlist, with three fixed rounds timed by wall clock.
BENCHMARK(BM_ReadAndMerge)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

int main(int argc, char** argv) {
    return bench_support::runBenchmarks(argc, argv);
}
