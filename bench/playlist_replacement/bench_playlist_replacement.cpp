// The group kind repair over a whole playlist, and the emptying of the store before a new
// playlist is read (live tables, load snapshot, five backup slots), at 10k to 1M channels.
#include "store/database.h"
#include "store/group_kind_repair.h"
#include "store/playlist_emptying.h"
#include "store/program_folder.h"
#include "store/sql.h"
#include "support/bench_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using bench_support::run;

namespace {

// `channels` channels in groups of 50; in each group the share of VOD channels varies from
// none to all, so every rule of the repair fires somewhere. One group row per group name.
bool fillPlaylist(std::int64_t channels) {
    // All in one transaction: both tables are emptied, channels are generated by the recursive
    // CTE, then one Grupa row per group name, every one of kind 'Live' so the repair has kinds to
    // change.
    QSqlDatabase db = Funkcije::Main_Database();
    if (!db.transaction())
        return false;
    // Channel i is VOD when i % 50 < (i / 50) % 51: group 0 has none, group 3 its first 3, group
    // 50 all 50, group 51 none again. Of the rest, every i with i % 97 = 0 is Radio. Each group
    // row gets its channel count and its first broj.
    const bool ok =
        run(QStringLiteral("DELETE FROM Playlist")) && run(QStringLiteral("DELETE FROM Grupa")) &&
        run(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k "
                           "WHERE i + 1 < ?) "
                           "INSERT INTO Playlist (izberi, grupa, name, tvgname, tvgid, link, "
                           "broj, type, parent_code) "
                           "SELECT 0, 'Group ' || (i / 50), 'Channel ' || i, 'Channel ' || i, "
                           "'ext', 'http://stream.example/' || i, i + 1, "
                           "CASE WHEN i % 50 < (i / 50) % 51 THEN 'VOD' "
                           "WHEN i % 97 = 0 THEN 'Radio' ELSE 'Live' END, '0' FROM k"),
            {qlonglong(channels)}) &&
        run(QStringLiteral("INSERT INTO Grupa (izberi, grupa, type, count, broj) "
                           "SELECT 0, grupa, 'Live', COUNT(*), MIN(broj) FROM Playlist "
                           "GROUP BY grupa ORDER BY MIN(broj)"));
    // The comma operator runs rollback, ignores its result and yields false; success depends on
    // commit.
    return ok ? db.commit() : (db.rollback(), false);
}

// Copies both live tables into each of six suffixed pairs. A failing copy stops at once; copies
// already made stay, since no transaction wraps them.
bool fillSnapshotAndSlots() {
    for (const char* suffix :
         {"_backup", "_backup2", "_backup3", "_backup4", "_backup5", "_backup6"}) {
        if (!run(QStringLiteral("INSERT INTO Playlist%1 SELECT * FROM Playlist").arg(suffix)) ||
            !run(QStringLiteral("INSERT INTO Grupa%1 SELECT * FROM Grupa").arg(suffix)))
            return false;
    }
    return true;
}

void BM_GroupKindRepair(benchmark::State& state) {
    const std::int64_t channels = state.range(0);
    // Filled once: the repair changes only Grupa.type, which each round resets.
    if (!fillPlaylist(channels)) {
        state.SkipWithError("cannot fill the playlist");
        return;
    }
    store::GroupKindRepairResult result;
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed reset to 'Live'; without it every round after the first would find nothing to
        // change.
        run(QStringLiteral("UPDATE Grupa SET type = 'Live'"));
        state.ResumeTiming();
        result = store::Popravi_Group_Type(Funkcije::Main_Database());
        if (!result.ok) {
            state.SkipWithError(qPrintable(result.error));
            return;
        }
    }
    // Rate counter: channels times iterations over total time, e.g. 10k channels, 10 rounds in 2 s
    // gives 50k/s.
    state.counters["channels_per_s"] =
        benchmark::Counter(double(channels), benchmark::Counter::kIsIterationInvariantRate);
    // From the last round only, equal in every round because of the reset.
    state.counters["groups_changed"] = double(result.groupsChanged);
}

void BM_ReplacePlaylist(benchmark::State& state) {
    const std::int64_t channels = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        // Refilled untimed in every round because Replace_Playlist empties what the previous round
        // filled.
        if (!fillPlaylist(channels) || !fillSnapshotAndSlots()) {
            state.SkipWithError("cannot fill the store");
            return;
        }
        state.ResumeTiming();
        QString error;
        if (!store::Replace_Playlist(Funkcije::Main_Database(), store::Emptying::WithSlots,
                                     QStringLiteral("http://provider.example/list.m3u"), &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    // Seven Playlist tables of `channels` rows each (live plus six copies); Grupa rows are not
    // counted.
    state.counters["rows_per_s"] =
        benchmark::Counter(double(channels) * 7, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_GroupKindRepair)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GroupKindRepair)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GroupKindRepair)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReplacePlaylist)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplacePlaylist)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    return bench_support::runBenchmarks(argc, argv);
}
