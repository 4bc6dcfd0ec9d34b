// Generate over a group of 100,000 channels in a playlist of 300,000, every channel
// without a tvg-id and with tags on its tvg-name, so every row of the group is rewritten.
// Target: at most 0.5 s a run.
#include "epg/tvg_id_commands.h"
#include "epg/tvg_id_rules.h"
#include "store/database.h"
#include "support/bench_store.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kChannels = 300'000;
constexpr char kBigGroup[] = "Sport"; // every third channel: 100,000 of them

using bench_support::run;

bool preparePlaylist() {
    return run(QStringLiteral("BEGIN")) &&
           run(QStringLiteral("INSERT INTO Grupa (izberi, grupa, type, count, broj) VALUES "
                              "(0, 'Sport', 'Live', 0, 1), (0, 'News', 'Live', 0, 2), "
                              "(0, 'Film', 'VOD', 0, 3)")) &&
           run(QStringLiteral(
                   "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                   "INSERT INTO Playlist (izberi, grupa, name, tvgname, tvgid, link, logo, broj, "
                   "type, parent_code) "
                   "SELECT 0, CASE i % 3 WHEN 0 THEN 'Sport' WHEN 1 THEN 'News' ELSE 'Film' END, "
                   "'Sport Klub ' || i || ' HD (Hr)', 'Sport Klub ' || i || ' FHD (HR)', 'ext', "
                   "'http://example.com/live/' || i || '.ts', '', i, 'Live', '0' FROM c")
                   .arg(kChannels)) &&
           run(QStringLiteral("COMMIT"));
}

void BM_GenerateBigGroup(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        run(QStringLiteral("UPDATE Playlist SET tvgid='ext', tvgname='Sport FHD (HR)' "
                           "WHERE grupa='Sport'"));
        state.ResumeTiming();
        const epg::TvgIdResult result = epg::generateTvgIds(
            Funkcije::Main_Database(), QString::fromLatin1(kBigGroup), QStringLiteral("uk"));
        if (!result || result.changedRows != kChannels / 3)
            state.SkipWithError("Generate did not rewrite the group");
    }
}
BENCHMARK(BM_GenerateBigGroup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The text rules alone on the same 100,000 names, without the store.
void BM_RulesOnly(benchmark::State& state) {
    QStringList names;
    for (int i = 0; i < kChannels / 3; ++i)
        names << QStringLiteral("Sport Klub %1 HD (Hr)").arg(i);
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString& name : std::as_const(names))
            total += epg::generatedTvgId(name, QStringLiteral("uk")).size() +
                     epg::strippedTvgName(name).size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_RulesOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return bench_support::runBenchmarks(argc, argv, preparePlaylist);
}
