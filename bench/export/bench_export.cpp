// Save and export of a large playlist: one benchmark per output format, all on the same
// store of 1M channels in 1000 groups, filled once in a temporary program folder; and the
// save of a store whose groups are scattered over the table.

#include "export/writers.h"
#include "store/database.h"
#include "store/program_folder.h"
#include "store/sql.h"
#include "support/bench_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kChannels = 1'000'000;
constexpr int kGroups = 1000;

// Fills a table pair with kChannels channels in kGroups groups. `contiguous`: each group's
// channels lie together, as an import leaves them; otherwise the channels of a group are
// every kGroups-th row, so the writer gathers each group from all over the table.
bool fillStore(const store::TablePair& tables, bool contiguous) {
    const QSqlDatabase db = Funkcije::Main_Database();
    const bool groups = store::execute(
        db,
        QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g "
                       "WHERE i < ?) INSERT INTO %1 (grupa, type, count, broj) "
                       "SELECT 'Group ' || i, 'Live', ? / ?, i FROM g")
            .arg(tables.groups),
        {kGroups, kChannels, kGroups});
    const QString groupOf = contiguous
                                ? QStringLiteral("((i - 1) / %1 + 1)").arg(kChannels / kGroups)
                                : QStringLiteral("(i % %1 + 1)").arg(kGroups);
    const bool channels = store::execute(
        db,
        QStringLiteral(
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < ?) "
            "INSERT INTO %1 (grupa, name, tvgname, tvgid, link, logo, broj, type, "
            "parent_code) SELECT 'Group ' || %2, 'Channel ' || i || ' HD', "
            "'Channel ' || i, 'channel' || i || '.tv', "
            "'http://stream.example.net:8080/live/user/pass/' || i || '.ts', "
            "'http://logo.example.net/' || i || '.png', i, 'Live', "
            "CASE WHEN i % 50 = 0 THEN '1234' ELSE '0' END FROM c")
            .arg(tables.channels, groupOf),
        {kChannels});
    return groups && channels;
}

bool setUp() {
    store::execute(
        Funkcije::Main_Database(),
        QStringLiteral("INSERT INTO SS_Epg (ssepgurl) VALUES ('http://epg.example/x.xml')"));
    // The live tables as an import leaves them; the merge tables scattered, for the worst
    // case of the M3U save.
    return fillStore(store::tables::live(), true) && fillStore(store::tables::second(), false);
}

void writeFormat(benchmark::State& state, exports::Format format, const store::TablePair& tables) {
    const QString path =
        bench_support::programFolder().file(QStringLiteral("out.") + exports::formatName(format));
    qint64 channels = 0;
    for (auto _ : state) {
        const exports::WriteResult result = exports::writeFormat(
            format, Funkcije::Main_Database(), path, exports::ExportSettings(), tables);
        if (!result.saved) {
            state.SkipWithError(qPrintable(result.error));
            return;
        }
        channels = result.channels;
    }
    state.counters["channels"] = static_cast<double>(channels);
    state.counters["MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    return bench_support::runBenchmarks(argc, argv, [] {
        if (!setUp()) {
            std::fprintf(stderr, "cannot build the benchmark store\n");
            return false;
        }
        for (const exports::Format format :
             {exports::Format::M3U, exports::Format::Enigma2, exports::Format::Samsung,
              exports::Format::Openbox, exports::Format::OpticumHD, exports::Format::LG,
              exports::Format::Azbox, exports::Format::OpenboxX5}) {
            benchmark::RegisterBenchmark(
                qPrintable(QStringLiteral("Write/") + exports::formatName(format)),
                [format](benchmark::State& state) {
                    writeFormat(state, format, store::tables::live());
                })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
        benchmark::RegisterBenchmark("Write/M3U_scattered_groups",
                                     [](benchmark::State& state) {
                                         writeFormat(state, exports::Format::M3U,
                                                     store::tables::second());
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        return true;
    });
}
