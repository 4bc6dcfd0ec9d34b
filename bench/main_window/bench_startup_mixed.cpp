// The main window opening a provider's playlist read by the real reader, groups mixing live
// channels and films (a Live and a VOD group row of each name): 55.7k group rows at 1M
// entries, 167k at 3M (KALVENTO_BENCH_ENTRIES sets the size, 1M by default). Each round
// opens the store again, as a start of the editor does, and runs to the painted rows, with
// the process's CPU time beside the wall time: start-up should grow with the playlist, not
// faster. The process runs with the editor's memory settings.
#include "support/mixed_playlist.h"

#include "main_window/glavna.h"
#include "store/database.h"
#include "store/freed_memory_reuse.h"
#include "store/sql.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<testing_support::TempProgramFolder> folder;
qint64 channels = 0;
qint64 groupRows = 0;

bool prepare() {
    folder = std::make_unique<testing_support::TempProgramFolder>();
    m3u::ReadResult read;
    if (!folder->isValid() || !bench_support::loadMixedPlaylist(*folder, read))
        return false;
    const QSqlDatabase db = Funkcije::Main_Database();
    channels = store::scalar(db, QStringLiteral("SELECT COUNT(*) FROM Playlist")).toLongLong();
    groupRows = store::scalar(db, QStringLiteral("SELECT COUNT(*) FROM Grupa")).toLongLong();
    return channels > 0 && groupRows > 0;
}

void BM_StartUpMixedPlaylist(benchmark::State& state) {
    for (auto _ : state) {
        Glavna window;
        window.Load();
        window.show();
        QCoreApplication::processEvents();
        const QImage painted = window.grab().toImage();
        benchmark::DoNotOptimize(painted.constBits());
        if (window.Data2->RecordCount() != groupRows) {
            state.SkipWithError("wrong group row count");
            break;
        }
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
    state.counters["channels"] = double(channels);
    state.counters["group_rows"] = double(groupRows);
}
BENCHMARK(BM_StartUpMixedPlaylist)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    store::keepFreedMemoryForReuse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!prepare()) {
        std::fprintf(stderr, "cannot prepare the playlist\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
    folder.reset();
    return 0;
}
