// The main window's moves on a big store: one channel up and down in a group of 100k
// channels, and a group moved to the top among 20k groups; each timed from the command to
// the grids refreshed with the moved row current (the group move also rebuilds the group
// menus).
#include "main_window/glavna.h"
#include "store/database.h"
#include "store/sql.h"
#include "support/temp_program_folder.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kGroups = 20000;
constexpr int kBigGroupChannels = 100000;

// Function-local static, made on the first call and kept until exit. Both benchmarks share this
// folder and its store.
testing_support::TempProgramFolder& folder() {
    static testing_support::TempProgramFolder programFolder;
    return programFolder;
}

// "Group 1" holds 100k channels, each other group one; numbered as one running playlist.
void prepareStore() {
    // The store is filled once for both benchmarks. done is set before the validity check, so an
    // invalid folder is not retried; the store then stays empty and the row-count check below
    // skips.
    static bool done = false;
    if (done)
        return;
    done = true;
    if (!folder().isValid())
        return;
    const QSqlDatabase db = Funkcije::Main_Database();
    store::execute(db, QStringLiteral("BEGIN"));
    // Groups 1 to 20000, each with count 1 and broj equal to its number.
    store::execute(db,
                   QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM g "
                                  "WHERE n<?) INSERT INTO Grupa(izberi,grupa,type,count,broj) "
                                  "SELECT 0,'Group '||n,'Live',1,n FROM g"),
                   {kGroups});
    // Channel n goes to Group 1 while n ≤ 100000, otherwise to group n-100000+1. For example,
    // n=100001 goes to Group 2 and n=119999 to Group 20000, which gives 119,999 channels, with
    // broj numbering the whole list.
    store::execute(
        db,
        QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<?) "
                       "INSERT INTO Playlist(izberi,grupa,name,tvgname,tvgid,link,logo,broj,type,"
                       "parent_code) SELECT 0,'Group '||(CASE WHEN n<=? THEN 1 ELSE n-?+1 END),"
                       "'Channel '||n,'Channel_'||n,'ch'||n||'.tv','http://stream.example.net/'||n,"
                       "'',n,'Live','0' FROM c"),
        {kBigGroupChannels + kGroups - 1, kBigGroupChannels, kBigGroupChannels});
    // Group 1 was inserted with count 1 like the rest, so its count is set to the 100k channels it
    // holds.
    store::execute(db, QStringLiteral("UPDATE Grupa SET count=? WHERE grupa='Group 1'"),
                   {kBigGroupChannels});
    store::execute(db, QStringLiteral("COMMIT"));
}

// A second pass handles events posted while the first pass ran.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void BM_ChannelUpAndDownInA100kGroup(benchmark::State& state) {
    prepareStore();
    Glavna window;
    window.Load();
    window.show();
    settle();
    // Makes Group 1 the current group so the channel grid shows its 100k channels.
    window.Data2->setAbsolutePosition(0);
    settle();
    if (window.Data1->RecordCount() != kBigGroupChannels) {
        state.SkipWithError("the big group is not shown");
        return;
    }
    // middle is 50000. Up then down puts the channel back, so every iteration starts from the same
    // state, and the check after the loop expects it still current there.
    const int middle = kBigGroupChannels / 2;
    window.Data1->setAbsolutePosition(middle);
    settle();
    QAction* up = window.menuItem(QStringLiteral("mnuUp"));
    QAction* down = window.menuItem(QStringLiteral("mnuDown"));
    for (auto _ : state) {
        up->trigger();
        settle();
        down->trigger();
        settle();
    }
    if (window.Data1->AbsolutePosition() != middle)
        state.SkipWithError("the moved channel is not current");
    // Each iteration makes two moves, one up and one down.
    state.SetItemsProcessed(state.iterations() * 2); // moves
}
BENCHMARK(BM_ChannelUpAndDownInA100kGroup)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GroupToTheTopAmong20k(benchmark::State& state) {
    prepareStore();
    Glavna window;
    window.Load();
    window.show();
    settle();
    QAction* top = window.menuItem(QStringLiteral("mnuMove_group_top"));
    for (auto _ : state) {
        state.PauseTiming();
        window.Data2->setAbsolutePosition(kGroups / 2);
        settle();
        // The row id is taken before the move so the check can confirm that this same group ended
        // up first. The group at index 10000 differs from one iteration to the next.
        const qint64 moved = window.Data2->model()->rowId(kGroups / 2);
        state.ResumeTiming();
        top->trigger();
        settle();
        state.PauseTiming();
        if (window.Data2->AbsolutePosition() != 0 || window.Data2->model()->rowId(0) != moved)
            state.SkipWithError("the moved group is not first and current");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GroupToTheTopAmong20k)->Unit(benchmark::kMillisecond)->Iterations(10);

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
