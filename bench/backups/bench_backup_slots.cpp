// Saving the whole open playlist into a backup slot and restoring it from there, each one
// transaction over every row, at 100k and 1M channels.
#include "store/backup_slots.h"
#include "store/database.h"
#include "store/sql.h"
#include "support/bench_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using bench_support::run;

namespace {

// `channels` channels with every column filled, in groups of 50, one group row each.
bool fillPlaylist(std::int64_t channels) {
    // Both tables are emptied inside one transaction, so each fill starts from nothing whatever an
    // earlier benchmark left.
    QSqlDatabase db = Funkcije::Main_Database();
    if (!db.transaction())
        return false;
    // i runs from 0 while i + 1 < channels, so there are exactly `channels` rows; for 100,000 that
    // gives i = 0..99,999, groups "Group 0" to "Group 1999" of 50 each and broj 1..100,000. The
    // group rows are then derived from those channels, with count = COUNT(*) and broj = the
    // group's first channel number.
    const bool ok =
        run(QStringLiteral("DELETE FROM Playlist")) && run(QStringLiteral("DELETE FROM Grupa")) &&
        run(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k "
                           "WHERE i + 1 < ?) "
                           "INSERT INTO Playlist (izberi, grupa, name, tvgname, tvgid, link, logo, "
                           "broj, type, tvg_country, tvg_language, parent_code) "
                           "SELECT 0, 'Group ' || (i / 50), 'Channel ' || i, 'Channel ' || i, "
                           "'ch' || i || '.example', 'http://stream.example/live/' || i, "
                           "'http://logo.example/' || i || '.png', i + 1, 'Live', 'SI', "
                           "'Slovenian', '0' FROM k"),
            {qlonglong(channels)}) &&
        run(QStringLiteral("INSERT INTO Grupa (izberi, grupa, type, count, broj) "
                           "SELECT 0, grupa, 'Live', COUNT(*), MIN(broj) FROM Playlist "
                           "GROUP BY grupa ORDER BY MIN(broj)"));
    // A failed step rolls back so the store keeps its earlier contents; otherwise the commit's own
    // result is returned.
    return ok ? db.commit() : (db.rollback(), false);
}

void BM_SaveSlot(benchmark::State& state) {
    const std::int64_t channels = state.range(0);
    // The fill runs once per registered size, outside the timed loop.
    if (!fillPlaylist(channels)) {
        state.SkipWithError("cannot fill the playlist");
        return;
    }
    // Each save replaces what the one before wrote, as saving over a filled slot does.
    for (auto _ : state) {
        QString error;
        if (!store::backups::save(Funkcije::Main_Database(), 1, QStringLiteral("bench"),
                                  QDateTime::currentDateTime(), &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    // kIsIterationInvariantRate multiplies channels by iterations and divides by the time, which
    // gives channels saved per second.
    state.counters["channels_per_s"] =
        benchmark::Counter(double(channels), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RestoreSlot(benchmark::State& state) {
    const std::int64_t channels = state.range(0);
    QString error;
    // Slot 2 must hold a save before any restore can be timed; it is written once here, untimed.
    if (!fillPlaylist(channels) ||
        !store::backups::save(Funkcije::Main_Database(), 2, QStringLiteral("bench"),
                              QDateTime::currentDateTime(), &error)) {
        state.SkipWithError("cannot fill the playlist and the slot");
        return;
    }
    // Each restore replaces the open playlist the one before wrote.
    for (auto _ : state) {
        // Any result other than Restored stops the run and reports the error text.
        if (store::backups::restore(Funkcije::Main_Database(), 2, &error) !=
            store::backups::RestoreResult::Restored) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["channels_per_s"] =
        benchmark::Counter(double(channels), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_SaveSlot)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveSlot)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RestoreSlot)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RestoreSlot)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// No prepare step is passed, because each benchmark fills its own playlist at its own size.
int main(int argc, char** argv) {
    return bench_support::runBenchmarks(argc, argv);
}
