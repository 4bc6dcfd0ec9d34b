// The main window opening a store of 1M channels in 20k groups: start-up (store opened,
// ticks cleared, group menus, translation, both grids bound and laid out with their
// footers) until the window's rows are painted; and the rows held in memory while the
// channel grid is scrolled from top to bottom.
#include "main_window/glavna.h"
#include "store/database.h"
#include "store/program_folder.h"
#include "store/sql.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kChannels = 1000000;
constexpr int kGroups = 20000;

testing_support::TempProgramFolder& folder() {
    static testing_support::TempProgramFolder programFolder;
    return programFolder;
}

// A program folder holding a copy of the shipped files and a store filled by two
// set-based statements.
void prepareStore() {
    static bool done = false;
    if (done)
        return;
    done = true;
    if (!folder().isValid())
        return;
    const QSqlDatabase db = Funkcije::Main_Database();
    store::execute(db, QStringLiteral("BEGIN"));
    store::execute(db,
                   QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM g "
                                  "WHERE n<?) INSERT INTO Grupa(izberi,grupa,type,count,broj) "
                                  "SELECT 0,'Group '||n,'Live',?,n FROM g"),
                   {kGroups, kChannels / kGroups});
    store::execute(
        db,
        QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<?) "
                       "INSERT INTO Playlist(izberi,grupa,name,tvgname,tvgid,link,logo,broj,type,"
                       "parent_code) SELECT 0,'Group '||((n-1)/?+1),'Channel '||n,'Channel_'||n,"
                       "'ch'||n||'.tv','http://stream.example.net:8080/live/u/p/'||n||'.ts',"
                       "'http://logo.example.net/'||n||'.png',n,'Live','0' FROM c"),
        {kChannels, kChannels / kGroups});
    store::execute(db, QStringLiteral("INSERT INTO Izbrana_Playlista(Ime) VALUES('big.m3u')"));
    store::execute(db, QStringLiteral("COMMIT"));
}

void startUp(benchmark::State& state) {
    for (auto _ : state) {
        Glavna window;
        window.Load();
        window.show();
        QCoreApplication::processEvents();
        const QImage painted = window.grab().toImage();
        benchmark::DoNotOptimize(painted.constBits());
        // The channel grid shows the whole playlist or, once the group grid has a current
        // row, that group's channels.
        const int channels = window.Data1->RecordCount();
        if ((channels != kChannels && channels != kChannels / kGroups) ||
            window.Data2->RecordCount() != kGroups) {
            state.SkipWithError("wrong row counts");
            break;
        }
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}
void BM_StartUpToFirstPaintedRows(benchmark::State& state) {
    prepareStore();
    startUp(state);
}
BENCHMARK(BM_StartUpToFirstPaintedRows)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrollWholeChannelGrid(benchmark::State& state) {
    prepareStore();
    Glavna window;
    window.Load();
    window.show();
    QCoreApplication::processEvents();
    // The whole playlist in the channel grid, as after "show all channels".
    window.playlist().showAllChannels();
    QCoreApplication::processEvents();
    QTableView* view = window.TDBGrid1->view();
    QScrollBar* bar = view->verticalScrollBar();
    int mostRows = 0;
    for (auto _ : state) {
        for (int step = 0; step <= 200; ++step) {
            bar->setValue(int(qint64(bar->maximum()) * step / 200));
            view->viewport()->repaint();
            mostRows = std::max(mostRows, window.Data1->model()->cachedRows());
        }
    }
    state.counters["rows_held_at_most"] = mostRows;
    state.counters["rows_shown"] = kChannels;
}
BENCHMARK(BM_ScrollWholeChannelGrid)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
