// The channel search window's search: every channel whose name contains the typed text,
// literally and without regard to case, ordered by group and name. The first search after
// the playlist changed reads the names again; the keystrokes after it search the copy.
#include "store/channel_search.h"
#include "store/database.h"
#include "support/bench_store.h"

#include <benchmark/benchmark.h>

namespace {

using bench_support::run;

std::int64_t filledWith = 0;

// `channels` channels in groups of 50; names mix ASCII with Central European letters and
// Cyrillic, as real playlists do, so the folding takes both of its paths.
bool fillPlaylist(std::int64_t channels) {
    if (filledWith == channels)
        return true;
    QSqlDatabase db = Funkcije::Main_Database();
    if (!db.transaction())
        return false;
    const bool ok =
        run(QStringLiteral("DELETE FROM Playlist")) && run(QStringLiteral("DELETE FROM Grupa")) &&
        run(QStringLiteral(
                "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < ?) "
                "INSERT INTO Playlist (izberi, grupa, name, tvgname, link, broj, type) "
                "SELECT 0, CASE i / 50 % 7 WHEN 0 THEN 'Šport ' ELSE 'Group ' END || (i / 50), "
                "CASE i % 6 WHEN 0 THEN 'Kanal ' || i || ' HD' WHEN 1 THEN 'Čt Šport ' || i "
                "WHEN 2 THEN 'Новости ' || i WHEN 3 THEN 'Film ' || i || ' FHD' "
                "WHEN 4 THEN 'Radio ' || i ELSE 'News 24 ' || i END, 'tvg ' || i, "
                "'http://stream.example/live/' || i, i + 1, 'Live' FROM k"),
            {qlonglong(channels)}) &&
        run(QStringLiteral("INSERT INTO Grupa (izberi, grupa, type, count, broj) "
                           "SELECT 0, grupa, 'Live', COUNT(*), MIN(broj) FROM Playlist "
                           "GROUP BY grupa ORDER BY MIN(broj)"));
    if (!ok) {
        db.rollback();
        return false;
    }
    filledWith = channels;
    return db.commit();
}

// A search right after the playlist changed: the names are read, folded and sorted again
// (on several cores: wall time is what the user waits).
void BM_FirstSearchAfterAChange(benchmark::State& state) {
    if (!fillPlaylist(state.range(0))) {
        state.SkipWithError("cannot fill the playlist");
        return;
    }
    store::ChannelSearch search(Funkcije::Main_Database());
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run(QStringLiteral("UPDATE Playlist SET izberi = 1 - izberi WHERE rowid = 1"));
        state.ResumeTiming();
        found = search.find(QStringLiteral("hd")).size();
    }
    state.counters["found"] = double(found);
}

// The window opening on a playlist it has not read yet: a new search, nothing kept.
void BM_FirstSearchInANewWindow(benchmark::State& state) {
    if (!fillPlaylist(state.range(0))) {
        state.SkipWithError("cannot fill the playlist");
        return;
    }
    std::size_t found = 0;
    for (auto _ : state) {
        store::ChannelSearch search(Funkcije::Main_Database());
        found = search.find(QStringLiteral("hd")).size();
    }
    state.counters["found"] = double(found);
}

// The keystrokes that follow: the text as typed, one letter more each time.
void BM_Keystroke(benchmark::State& state) {
    if (!fillPlaylist(state.range(0))) {
        state.SkipWithError("cannot fill the playlist");
        return;
    }
    static const char* const texts[] = {"a", "šport", "ŠPORT 1", "50%", "новости 9"};
    const QString text = QString::fromUtf8(texts[state.range(1)]);
    store::ChannelSearch search(Funkcije::Main_Database());
    search.prepare();
    std::size_t found = 0;
    for (auto _ : state)
        found = search.find(text).size();
    state.SetLabel(texts[state.range(1)]);
    state.counters["found"] = double(found);
}

} // namespace

BENCHMARK(BM_FirstSearchAfterAChange)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK(BM_FirstSearchInANewWindow)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK(BM_Keystroke)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench_support::runBenchmarks(argc, argv);
}
