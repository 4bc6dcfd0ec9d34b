// Deletes and moves to another group on a playlist of 1,000,000 channels in 20,000 groups,
// laid out as a provider's file lists them: group after group, numbered 1..N in that
// order. "Group 1" holds 100,000 channels, "Group 2" to "Group 6" 50,000 each, the other
// groups about 33 each.
#include "editing/session.h"
#include "store/database.h"
#include "support/bench_store.h"

#include <benchmark/benchmark.h>

using bench_support::number;
using bench_support::run;

namespace {

constexpr int kChannels = 1'000'000;
constexpr int kGroups = 20'000;

bool preparePlaylist() {
    // Channel i belongs to group g(i), and g never decreases with i: one block per group.
    const QString group =
        QStringLiteral(
            "CASE WHEN i <= 100000 THEN 1 WHEN i <= 350000 THEN 2 + (i - 100001) / 50000 "
            "ELSE 7 + (i - 350001) * %1 / %2 END")
            .arg(kGroups - 6)
            .arg(kChannels - 350000);
    return run(QStringLiteral("BEGIN")) &&
           run(QStringLiteral(
                   "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) "
                   "INSERT INTO Grupa (izberi, grupa, type, count, broj) "
                   "SELECT 0, 'Group ' || i, 'Live', 0, i FROM g")
                   .arg(kGroups)) &&
           run(QStringLiteral(
                   "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                   "INSERT INTO Playlist (izberi, grupa, name, tvgname, tvgid, link, logo, broj, "
                   "type, parent_code) "
                   "SELECT 0, 'Group ' || (%2), 'Channel ' || i, 'channel.' || i, 'ext', "
                   "'http://example.com/live/' || i || '.ts', '', i, 'Live', '0' FROM c")
                   .arg(kChannels)
                   .arg(group)) &&
           run(QStringLiteral("UPDATE Grupa SET count = (SELECT COUNT(*) FROM Playlist WHERE "
                              "Playlist.grupa = Grupa.grupa)")) &&
           run(QStringLiteral("COMMIT"));
}

void check(benchmark::State& state, const editing::Result& result) {
    if (!result.ok)
        state.SkipWithError(qPrintable(result.error));
}

// The Delete key on one channel in the middle of the big group: the channel goes, its group
// closes up from its first number and is recounted.
void BM_DeleteOneChannelOfA100kGroup(benchmark::State& state) {
    const editing::Session session(Funkcije::Main_Database());
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 rowid = number(QStringLiteral("SELECT rowid FROM Playlist WHERE "
                                                   "grupa = 'Group 1' ORDER BY broj LIMIT 1 "
                                                   "OFFSET 50000"));
        state.ResumeTiming();
        check(state, session.deleteChannels({rowid}));
    }
    state.counters["group_channels"] =
        double(number(QStringLiteral("SELECT count FROM Grupa WHERE grupa = 'Group 1'")));
}

// 10,000 channels ticked across the big group, moved to the group that follows it: the
// playlist is numbered again and the two groups recounted.
void BM_MoveTenThousandTickedToAnotherGroup(benchmark::State& state) {
    const editing::Session session(Funkcije::Main_Database());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every fifth channel, a different fifth each round.
        run(QStringLiteral("UPDATE Playlist SET izberi = 1 WHERE rowid IN (SELECT rowid FROM "
                           "Playlist WHERE grupa = 'Group 1' AND rowid % 5 = %1 ORDER BY broj "
                           "LIMIT 10000)")
                .arg(round++ % 5));
        const qint64 ticked = number(QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi"));
        state.ResumeTiming();
        if (ticked != 10000) {
            state.SkipWithError("not 10,000 ticked");
            break;
        }
        check(state, session.moveTickedChannelsToGroup(QStringLiteral("Group 2")));
    }
}

// Delete group on a 50,000-channel group: its channels and its row go, the groups close
// up.
void BM_DeleteA50kGroup(benchmark::State& state) {
    const editing::Session session(Funkcije::Main_Database());
    int next = 3;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 rowid =
            number(QStringLiteral("SELECT rowid FROM Grupa WHERE grupa = 'Group %1'").arg(next++));
        state.ResumeTiming();
        check(state, session.deleteGroups({rowid}));
    }
}

BENCHMARK(BM_DeleteOneChannelOfA100kGroup)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MoveTenThousandTickedToAnotherGroup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteA50kGroup)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char** argv) {
    return bench_support::runBenchmarks(argc, argv, preparePlaylist);
}
