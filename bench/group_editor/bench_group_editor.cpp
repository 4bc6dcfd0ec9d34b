// The group editor's tools on a playlist of 20,000 groups with 10 channels each. Group
// names are in lower case and mix Latin, Latin with diacritics and Cyrillic, so
// capitalising renames every group and carries all 200,000 channels along.
#include "editing/rename/group_names.h"
#include "store/database.h"
#include "support/bench_store.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kGroups = 20'000;
constexpr int kChannelsPerGroup = 10;

using bench_support::run;

// The group name as loaded, made from the group's ordinal `n`; numbered so that the
// order by name differs from the order by number.
QString loadedName(const QString& n) {
    return QStringLiteral("CASE %1 % 3 WHEN 0 THEN 'sport hd ' || (%2 - %1) WHEN 1 THEN "
                          "'čt sport ' || %1 ELSE 'первый канал hd ' || (%1 * 7 % %2) END")
        .arg(n)
        .arg(kGroups);
}

bool preparePlaylist() {
    return run("BEGIN") &&
           run(QStringLiteral(
                   "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) "
                   "INSERT INTO Grupa (izberi, grupa, type, count, broj) "
                   "SELECT 0, %2, 'Live', %3, i FROM g")
                   .arg(kGroups)
                   .arg(loadedName("i"))
                   .arg(kChannelsPerGroup)) &&
           run(QStringLiteral(
                   "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                   "INSERT INTO Playlist (izberi, grupa, name, tvgname, tvgid, link, logo, broj, "
                   "type, parent_code) "
                   "SELECT 0, %2, 'channel ' || i, 'channel.' || i, 'channel' || i || "
                   "'.example', 'http://provider.example.com:8080/live/user/pass/' || i || '.ts', "
                   "'', i + 1, 'Live', '0' FROM c")
                   .arg(kGroups * kChannelsPerGroup - 1)
                   .arg(loadedName(QStringLiteral("(i / %1 + 1)").arg(kChannelsPerGroup)))) &&
           run("COMMIT");
}

// Both tables back to the names as loaded and the groups to their loaded numbers.
bool restoreLoadedNames() {
    return run("BEGIN") &&
           run(QStringLiteral("UPDATE Grupa SET grupa = %1, broj = rowid")
                   .arg(loadedName("rowid"))) &&
           run(QStringLiteral("UPDATE Playlist SET grupa = %1")
                   .arg(loadedName(
                       QStringLiteral("((rowid - 1) / %1 + 1)").arg(kChannelsPerGroup)))) &&
           run("COMMIT");
}

void check(benchmark::State& state, const editing::Result& result) {
    if (!result.ok)
        state.SkipWithError(qPrintable(result.error));
    else if (result.changedRows == 0)
        state.SkipWithError("the tool changed nothing");
}

editing::rename::GroupNameTools tools() {
    return editing::rename::GroupNameTools(Funkcije::Main_Database());
}

void BM_SortGroupsByName(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        if (!restoreLoadedNames())
            state.SkipWithError("names could not be put back");
        state.ResumeTiming();
        check(state, tools().sortByName());
    }
}

void BM_CapitaliseAllGroups(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        if (!restoreLoadedNames())
            state.SkipWithError("names could not be put back");
        state.ResumeTiming();
        check(state, tools().capitalise());
    }
}

void BM_UpperCaseAllGroups(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        if (!restoreLoadedNames())
            state.SkipWithError("names could not be put back");
        state.ResumeTiming();
        check(state, tools().upperCase());
    }
}

} // namespace

BENCHMARK(BM_SortGroupsByName)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_CapitaliseAllGroups)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_UpperCaseAllGroups)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();

int main(int argc, char** argv) {
    return bench_support::runBenchmarks(argc, argv, preparePlaylist);
}
