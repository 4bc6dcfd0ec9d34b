// Bulk name tools on a playlist of 1,000,000 channels in 20,000 groups. The names are in
// lower case and mix Latin, Latin with diacritics and Cyrillic, so capitalising changes
// every one of them; rows carry an address and a logo as long as a provider's.
#include "editing/rename/channel_names.h"
#include "store/database.h"
#include "store/row_rewrite.h"
#include "support/bench_store.h"

#include <benchmark/benchmark.h>

namespace {

// A profiler under which a million channels take too long can ask for fewer, e.g.
// KALVENTO_BENCH_CHANNELS=100000.
int channelCount() {
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("KALVENTO_BENCH_CHANNELS", &ok);
    return ok && count > 0 ? count : 1'000'000;
}

const int kChannels = channelCount();
constexpr int kGroups = 20'000;

using bench_support::run;

// The names as loaded, made from the channel's ordinal `n` (the rowid once loaded) so
// that a round can put them back.
QString loadedName(const QString& n) {
    return QStringLiteral("CASE %1 % 3 WHEN 0 THEN 'sport hd ' || %1 WHEN 1 THEN 'čt sport ' || "
                          "%1 ELSE 'первый канал hd ' || %1 END")
        .arg(n);
}
QString loadedTvgName(const QString& n) {
    return QStringLiteral("'channel.name.' || %1").arg(n);
}

bool preparePlaylist() {
    return run("BEGIN") &&
           run(QStringLiteral(
                   "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) "
                   "INSERT INTO Grupa (izberi, grupa, type, count, broj) "
                   "SELECT 0, 'Group ' || i, 'Live', 0, i FROM g")
                   .arg(kGroups)) &&
           run(QStringLiteral(
                   "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                   "INSERT INTO Playlist (izberi, grupa, name, tvgname, tvgid, link, logo, broj, "
                   "type, parent_code) "
                   "SELECT 0, 'Group ' || (i % %2 + 1), %3, %4, 'channel' || i || '.example', "
                   "'http://provider.example.com:8080/live/username123/password456/' || i || "
                   "'.ts', 'http://logos.example.com/images/channels/channel_' || i || '.png', "
                   "i, 'Live', '0' FROM c")
                   .arg(kChannels)
                   .arg(kGroups)
                   .arg(loadedName("i"), loadedTvgName("i"))) &&
           run("COMMIT");
}

bool restoreLoadedNames() {
    return run(QStringLiteral("UPDATE Playlist SET name = %1, tvgname = %2")
                   .arg(loadedName("rowid"), loadedTvgName("rowid")));
}

void check(benchmark::State& state, const editing::Result& result, qint64 expectedRows) {
    if (!result.ok)
        state.SkipWithError(qPrintable(result.error));
    else if (result.changedRows != expectedRows)
        state.SkipWithError("the tool did not change every channel");
}

editing::rename::ChannelNameTools tools() {
    return editing::rename::ChannelNameTools(Funkcije::Main_Database());
}

// Every round starts from the names as loaded, so each one rewrites every channel.
void BM_CapitaliseAllChannels(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        if (!restoreLoadedNames())
            state.SkipWithError("names could not be put back");
        state.ResumeTiming();
        check(state, tools().capitalise(editing::rename::ChannelScope::all()), kChannels);
    }
}

// Alternate rounds replace "sport" by "Sport" and back in both names; every channel's
// name or tvg-name holds one of them, so each round rewrites every channel.
void BM_FindAndReplaceAllChannels(benchmark::State& state) {
    if (!restoreLoadedNames())
        state.SkipWithError("names could not be put back");
    if (!run("UPDATE Playlist SET tvgname = 'sport.' || tvgname WHERE name NOT LIKE '%sport%'"))
        state.SkipWithError("tvg-names could not be prepared");
    bool forth = true;
    for (auto _ : state) {
        const QString from = forth ? QStringLiteral("sport") : QStringLiteral("Sport");
        const QString to = forth ? QStringLiteral("Sport") : QStringLiteral("sport");
        check(state,
              tools().findAndReplace(editing::rename::ChannelScope::all(), from, to,
                                     editing::rename::NameFields{true, true}),
              kChannels);
        forth = !forth;
    }
}

// For scale: the store rewriting both names of every channel with one plain statement,
// the least any tool that changes every channel pays on this machine.
void BM_StoreRewritesEveryName(benchmark::State& state) {
    bool forth = true;
    for (auto _ : state) {
        if (!run(forth ? QStringLiteral(
                             "UPDATE Playlist SET name = name || 'x', tvgname = tvgname || 'x'")
                       : QStringLiteral(
                             "UPDATE Playlist SET name = substr(name, 1, length(name) - 1), "
                             "tvgname = substr(tvgname, 1, length(tvgname) - 1)")))
            state.SkipWithError("update failed");
        forth = !forth;
    }
}

// The same appended and removed letter through the walk the name tools share: what the
// walk itself adds to a plain UPDATE, without any name rule.
void BM_WalkRewritesEveryName(benchmark::State& state) {
    bool forth = true;
    store::RowRewrite walk;
    walk.table = QStringLiteral("Playlist");
    walk.columns = {QStringLiteral("name"), QStringLiteral("tvgname")};
    walk.written = 2;
    walk.rule = [&forth](store::RowTexts& row) {
        for (std::optional<QString>& value : row.values) {
            if (value && forth)
                value->append(u'x');
            else if (value)
                value->chop(1);
        }
        return true;
    };
    for (auto _ : state) {
        qint64 changed = 0;
        QString error;
        const bool ok = run("BEGIN") &&
                        store::rewriteRows(Funkcije::Main_Database(), walk, &changed, &error) &&
                        run("COMMIT");
        if (!ok || changed != kChannels)
            state.SkipWithError(qPrintable(error));
        forth = !forth;
    }
}

// A find text no name holds: the cost of reading and testing every channel alone.
void BM_FindNothingInAllChannels(benchmark::State& state) {
    for (auto _ : state)
        check(state,
              tools().findAndReplace(editing::rename::ChannelScope::all(), QStringLiteral("zzz"),
                                     QStringLiteral("y"), editing::rename::NameFields{true, true}),
              0);
}

// The capitalisation rule alone on names like the playlist's, without the store.
void BM_CapitaliseRuleOnly(benchmark::State& state) {
    QStringList names;
    for (int i = 0; i < kChannels; ++i)
        names << (i % 3 == 0   ? QStringLiteral("sport hd %1")
                  : i % 3 == 1 ? QStringLiteral("čt sport %1")
                               : QStringLiteral("первый канал hd %1"))
                     .arg(i);
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString& name : std::as_const(names))
            total +=
                editing::rename::capitaliseText(name, name, editing::rename::channelReplacements())
                    .size();
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(BM_CapitaliseRuleOnly)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_FindNothingInAllChannels)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StoreRewritesEveryName)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WalkRewritesEveryName)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CapitaliseAllChannels)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindAndReplaceAllChannels)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char** argv) {
    return bench_support::runBenchmarks(argc, argv, preparePlaylist);
}
