// The imports from logo.mdb on a playlist of 1,000,000 channels in 20,000 groups: the EPG
// ids from a shipped list of 50,000 rows (every channel matches one row, so every channel
// is written) and the logos from an archive of 50,000 rows (each row fills one channel).
// One name in five is Cyrillic, so the case folding of other scripts is paid for too.
#include "epg/epg_archive.h"
#include "logos/logo_archive.h"
#include "store/database.h"
#include "store/logo_file.h"
#include "support/bench_store.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using bench_support::run;

namespace {

constexpr int kChannels = 1'000'000;
constexpr int kGroups = 20'000;
constexpr int kArchiveRows = 50'000;

std::unique_ptr<store::LogoFile> logoFile;

// "Channel <n>" or "Канал <n>" for the number n; n and n + 50,000 share a name.
QString nameOf(const QString& number) {
    return QStringLiteral("CASE WHEN %1 % 5 = 0 THEN 'Канал ' ELSE 'Channel ' END || %1")
        .arg(number);
}

bool prepare() {
    const QSqlDatabase db = Funkcije::Main_Database();
    const QString channelName = nameOf(QStringLiteral("(i % %1)").arg(kArchiveRows));
    if (!run(db, QStringLiteral("BEGIN")) ||
        !run(db, QStringLiteral(
                     "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) "
                     "INSERT INTO Grupa (izberi, grupa, type, count, broj) "
                     "SELECT 0, 'Group ' || i, 'Live', 0, i FROM g")
                     .arg(kGroups)) ||
        !run(db, QStringLiteral(
                     "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                     "INSERT INTO Playlist (izberi, grupa, name, tvgname, tvgid, link, logo, broj, "
                     "type, parent_code) "
                     "SELECT 0, 'Group ' || (i % %2 + 1), %3, %3 || '.' || i, 'ext', "
                     "'http://provider.example.com:8080/live/user/pass/' || i || '.ts', '', i, "
                     "'Live', '0' FROM c")
                     .arg(kChannels)
                     .arg(kGroups)
                     .arg(channelName)) ||
        !run(db, QStringLiteral("COMMIT")))
        return false;

    logoFile = std::make_unique<store::LogoFile>();
    if (!logoFile->isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(logoFile->error()));
        return false;
    }
    const QSqlDatabase logo = logoFile->database();
    const QString rows =
        QStringLiteral(
            "WITH RECURSIVE r(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM r WHERE j < %1) ")
            .arg(kArchiveRows - 1);
    return run(logo, QStringLiteral("BEGIN")) &&
           run(logo, rows + QStringLiteral("INSERT INTO EPG (Grupa, Name, TVGname, tvgid) "
                                           "SELECT 'Country ' || (j % 40), %1 || ' HD', "
                                           "%1, 'channel' || j || '.example' FROM r")
                                .arg(nameOf(QStringLiteral("j")))) &&
           run(logo, rows + QStringLiteral("INSERT INTO Logo_User (izberi, Grupa, TVGname, Logo) "
                                           "SELECT 0, 'Country ' || (j % 40), %1 || '.' || j, "
                                           "'http://logos.example.com/' || j || '.png' FROM r")
                                .arg(nameOf(QStringLiteral("j")))) &&
           run(logo, QStringLiteral("COMMIT"));
}

void BM_ImportEpgIds(benchmark::State& state) {
    qint64 changed = 0;
    for (auto _ : state) {
        const store::CommandOutcome outcome =
            epg::importFromShippedList(Funkcije::Main_Database(), logoFile->database());
        if (!outcome.ok)
            state.SkipWithError(qPrintable(outcome.error));
        changed = outcome.rows;
    }
    state.counters["channels_given_an_id"] = double(changed);
}

// For scale: the store writing a new tvg-id into every channel with one plain statement,
// the least any import that gives every channel an id has to pay on this machine.
void BM_StoreRewritesEveryTvgid(benchmark::State& state) {
    for (auto _ : state) {
        if (!run(Funkcije::Main_Database(),
                 QStringLiteral("UPDATE Playlist SET tvgid = 'channel' || rowid || '.example'")))
            state.SkipWithError("update failed");
    }
}

void BM_ImportLogos(benchmark::State& state) {
    qint64 imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run(Funkcije::Main_Database(), QStringLiteral("UPDATE Playlist SET logo = ''"));
        state.ResumeTiming();
        const store::CommandOutcome outcome =
            logos::importFromArchive(Funkcije::Main_Database(), logoFile->database());
        if (!outcome.ok)
            state.SkipWithError(qPrintable(outcome.error));
        imported = outcome.rows;
    }
    state.counters["archive_rows_that_gave_a_logo"] = double(imported);
}

BENCHMARK(BM_ImportEpgIds)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoreRewritesEveryTvgid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportLogos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return bench_support::runBenchmarks(argc, argv, prepare, [] { logoFile.reset(); });
}
