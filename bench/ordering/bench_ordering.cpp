// Ordering engine on a playlist of 1,000,000 channels in 20,000 groups, filled like an
// import of a file that interleaves its groups. One group holds 100,000 channels.
// Rows are compact (about 110 bytes stored) unless --provider_rows is given: then each
// row carries an address, logo and names as long as a provider's (about 250 bytes), and
// whatever rewrites every row pays for the larger table.
#include "editing/moves.h"
#include "editing/renumbering.h"
#include "store/database.h"
#include "store/program_folder.h"
#include "support/bench_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

using bench_support::run;

namespace {

constexpr int kChannels = 1'000'000;
constexpr int kGroups = 20'000;
constexpr char kBigGroup[] = "Group 1"; // every tenth channel: 100,000 of them

// A temporary program folder holding a copy of the shipped data.mdb, filled with
// set-based statements.
bool preparePlaylist(bool providerRows) {
    const QString name = providerRows ? QStringLiteral("'Channel name number ' || i")
                                      : QStringLiteral("'Channel ' || i");
    const QString tvgName =
        providerRows ? QStringLiteral("'Channel.name.' || i") : QStringLiteral("'channel.' || i");
    const QString tvgId =
        providerRows ? QStringLiteral("'channel' || i || '.example'") : QStringLiteral("'ext'");
    const QString link =
        providerRows
            ? QStringLiteral("'http://provider.example.com:8080/live/username123/password456/' "
                             "|| i || '.ts'")
            : QStringLiteral("'http://example.com/live/' || i || '.ts'");
    const QString logo =
        providerRows
            ? QStringLiteral("'http://logos.example.com/images/channels/channel_' || i || '.png'")
            : QStringLiteral("''");
    return run(QStringLiteral("BEGIN")) &&
           run(QStringLiteral(
                   "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) "
                   "INSERT INTO Grupa (izberi, grupa, type, count, broj) "
                   "SELECT 0, 'Group ' || i, CASE i % 3 WHEN 0 THEN 'VOD' WHEN 1 THEN 'Live' "
                   "ELSE 'Radio' END, 0, i FROM g")
                   .arg(kGroups)) &&
           run(QStringLiteral(
                   "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                   "INSERT INTO Playlist (izberi, grupa, name, tvgname, tvgid, link, logo, broj, "
                   "type, parent_code) "
                   "SELECT 0, CASE WHEN i % 10 = 0 THEN 'Group 1' "
                   "ELSE 'Group ' || (i % (%2 - 1) + 2) END, %3, %4, %5, %6, %7, i, 'Live', "
                   "'0' FROM c")
                   .arg(kChannels)
                   .arg(kGroups)
                   .arg(name, tvgName, tvgId, link, logo)) &&
           run(QStringLiteral("COMMIT"));
}

void check(benchmark::State& state, const editing::OrderingResult& result) {
    if (!result.ok)
        state.SkipWithError(qPrintable(result.error));
}

// Each round starts from a playlist whose blocks are out of group order (the group
// numbers are reversed first), so every renumbering rewrites nearly every channel.
void BM_RenumberAllChannels(benchmark::State& state) {
    qint64 changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run(QStringLiteral("UPDATE Grupa SET broj = %1 + 1 - broj").arg(kGroups));
        state.ResumeTiming();
        const editing::OrderingResult result =
            editing::Zapisi_Nove_Brojeve(Funkcije::Main_Database());
        check(state, result);
        changed = result.changedRows;
    }
    state.counters["channels_renumbered"] = static_cast<double>(changed);
}

// The same playlist once it is in order: the cost of working out the order alone.
void BM_RenumberAllChannelsAlreadyInOrder(benchmark::State& state) {
    check(state, editing::Zapisi_Nove_Brojeve(Funkcije::Main_Database()));
    for (auto _ : state)
        check(state, editing::Zapisi_Nove_Brojeve(Funkcije::Main_Database()));
}

// For scale: the store writing a new number into every channel with one plain statement,
// the least any renumbering that changes every number has to pay on this machine.
void BM_StoreRewritesEveryNumber(benchmark::State& state) {
    for (auto _ : state) {
        if (!run(QStringLiteral("UPDATE Playlist SET broj = %1 + 1 - broj").arg(kChannels)))
            state.SkipWithError("update failed");
    }
}

void BM_RenumberGroups(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        run(QStringLiteral("UPDATE Grupa SET broj = %1 + 1 - broj").arg(kGroups));
        state.ResumeTiming();
        check(state, editing::Zapisi_Nove_Brojeve_Grupa(Funkcije::Main_Database()));
    }
}

void tickThousand() {
    run(QStringLiteral("UPDATE Playlist SET izberi = 1 WHERE rowid IN (SELECT rowid FROM Playlist "
                       "WHERE grupa = '%1' ORDER BY (rowid * 7919) % 100003 LIMIT 1000)")
            .arg(QLatin1String(kBigGroup)));
}

void BM_BlockToTopOfBigGroup(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        tickThousand();
        state.ResumeTiming();
        check(state, editing::Premakni_Sve_Na_Vrh(Funkcije::Main_Database(),
                                                  QString::fromLatin1(kBigGroup)));
    }
}

void BM_BlockToBottomOfBigGroup(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        tickThousand();
        state.ResumeTiming();
        check(state, editing::Premakni_Sve_Na_Dno(Funkcije::Main_Database(),
                                                  QString::fromLatin1(kBigGroup)));
    }
}

void BM_TickedStepUpInBigGroup(benchmark::State& state) {
    tickThousand();
    for (auto _ : state) {
        check(state, editing::Pozicija_Nova_Gore_Sve(Funkcije::Main_Database(),
                                                     QString::fromLatin1(kBigGroup)));
    }
    run(QStringLiteral("UPDATE Playlist SET izberi = 0 WHERE izberi <> 0"));
}

// After a delete: the group's channels close up from its first number.
void BM_RenumberBigGroupAfterDelete(benchmark::State& state) {
    const QString group = QString::fromLatin1(kBigGroup);
    for (auto _ : state) {
        state.PauseTiming();
        run(QStringLiteral("DELETE FROM Playlist WHERE rowid = (SELECT rowid FROM Playlist WHERE "
                           "grupa = '%1' ORDER BY broj LIMIT 1 OFFSET 10)")
                .arg(group));
        const qint64 start =
            editing::groupFirstNumber(Funkcije::Main_Database(), group).value_or(0);
        state.ResumeTiming();
        check(state,
              editing::Zapisi_Nove_Brojeve_Channels(Funkcije::Main_Database(), group, start));
    }
}

void BM_SingleChannelToBottomOfBigGroup(benchmark::State& state) {
    QSqlQuery query(Funkcije::Main_Database());
    query.exec(QStringLiteral("SELECT rowid FROM Playlist WHERE grupa = '%1' ORDER BY broj LIMIT 1")
                   .arg(QLatin1String(kBigGroup)));
    const qint64 rowid = query.next() ? query.value(0).toLongLong() : -1;
    query.finish();
    for (auto _ : state)
        check(state, editing::moveChannelToBottom(Funkcije::Main_Database(), rowid));
}

BENCHMARK(BM_RenumberAllChannels)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RenumberAllChannelsAlreadyInOrder)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StoreRewritesEveryNumber)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_RenumberGroups)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BlockToTopOfBigGroup)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BlockToBottomOfBigGroup)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TickedStepUpInBigGroup)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RenumberBigGroupAfterDelete)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SingleChannelToBottomOfBigGroup)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    bool providerRows = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--provider_rows") == 0) {
            providerRows = true;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    }
    // The playlist as imported, renumbered once so the moves start from the layout the
    // editor keeps.
    return bench_support::runBenchmarks(argc, argv, [providerRows] {
        return preparePlaylist(providerRows) &&
               editing::Zapisi_Nove_Brojeve(Funkcije::Main_Database()).ok;
    });
}
