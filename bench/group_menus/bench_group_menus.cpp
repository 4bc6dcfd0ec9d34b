// The windows with group menus opened over a generated playlist of 1M entries whose groups
// mix live channels and films, so the reader makes a Live and a VOD group row of each name
// (about 55k group rows). For each window: the time from its making to its first painted
// frame, the time a group submenu takes to show the first time, the time the window's menu
// rebuild after a command that changed groups takes (and that of all its group lists, as
// the group dialogs ask for), and the memory still held once the window has closed.
// KALVENTO_BENCH_ENTRIES sets another size (3000000: about 167k rows).
#include "channel_editor/editor_channels.h"
#include "explorer/channel_explorer.h"
#include "main_window/glavna.h"
#include "search/poisci_kanal.h"
#include "store/database.h"
#include "store/sql.h"
#include "support/mixed_playlist.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

std::unique_ptr<testing_support::TempProgramFolder> folder;
std::unique_ptr<Glavna> mainWindow;

double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Milliseconds from the call to the window's (or menu's) first painted frame.
double paintedAfter(QWidget* widget, const std::function<void()>& open) {
    QElapsedTimer timer;
    timer.start();
    open();
    QCoreApplication::processEvents();
    const QImage frame = widget->grab().toImage();
    benchmark::DoNotOptimize(frame.constBits());
    return double(timer.nsecsElapsed()) / 1e6;
}

double firstMenuShow(QMenu* menu) {
    if (!menu)
        return -1;
    const double ms = paintedAfter(menu, [menu] { menu->popup(QPoint(20, 20)); });
    menu->hide();
    return ms;
}

double timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

bool prepare() {
    folder = std::make_unique<testing_support::TempProgramFolder>();
    if (!folder->isValid())
        return false;
    m3u::ReadResult result;
    if (!bench_support::loadMixedPlaylist(*folder, result))
        return false;
    std::printf("%lld entries, %lld group rows\n", (long long)result.channels,
                (long long)result.groups);
    mainWindow = std::make_unique<Glavna>();
    mainWindow->Load();
    mainWindow->show();
    settle();
    return true;
}

// Opens a window as the program does, shows one of its group submenus, rebuilds its lists
// as after a command that changed groups, shows the submenu again and closes the window.
template <typename Window>
void openWindow(benchmark::State& state, const char* menuName,
                const std::function<void(Window&)>& load,
                const std::function<void(Window&)>& rebuild) {
    const double before = residentMiB();
    double menuFirst = 0, rebuildMs = 0, menuAfter = 0, listsMs = 0;
    for (auto _ : state) {
        Window* window = nullptr;
        const double paint = timed([&] {
            window = new Window(*mainWindow);
            load(*window);
            window->show();
            QCoreApplication::processEvents();
            const QImage frame = window->grab().toImage();
            benchmark::DoNotOptimize(frame.constBits());
        });
        state.SetIterationTime(paint / 1000.0);
        auto* menu = window->template findChild<QMenu*>(QString::fromLatin1(menuName));
        menuFirst += firstMenuShow(menu);
        rebuildMs += timed([&] { rebuild(*window); });
        menuAfter += firstMenuShow(menu);
        // What the add-group and edit-group dialogs ask of the window: its group lists and
        // menus, and the main window's menus.
        listsMs +=
            timed([&] { static_cast<window_kit::DialogCaller*>(window)->rebuildGroupLists(); });
        window->close();
        settle();
        mainWindow->show();
        settle();
    }
    const double runs = double(state.iterations());
    state.counters["menu_first_show_ms"] = menuFirst / runs;
    state.counters["rebuild_ms"] = rebuildMs / runs;
    state.counters["menu_show_after_rebuild_ms"] = menuAfter / runs;
    state.counters["all_group_lists_rebuild_ms"] = listsMs / runs;
    state.counters["kept_after_close_MiB"] = residentMiB() - before;
}

void BM_ChannelEditor(benchmark::State& state) {
    openWindow<Editor_Channels>(
        state, "mnuxxx", [](Editor_Channels& w) { w.Load(); },
        [](Editor_Channels& w) { w.Kreiraj_Meni(); });
}
BENCHMARK(BM_ChannelEditor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ChannelExplorer(benchmark::State& state) {
    openWindow<Channel_Explorer>(
        state, "mnuCopy_to_group", [](Channel_Explorer& w) { w.Load(); },
        [](Channel_Explorer& w) { w.Kreiraj_Meni(); });
}
BENCHMARK(BM_ChannelExplorer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ChannelSearch(benchmark::State& state) {
    openWindow<Poisci_Kanal>(
        state, "mnuMoveToGroup", [](Poisci_Kanal& w) { w.Load(); },
        [](Poisci_Kanal& w) { w.Kreiraj_Meni(); });
}
BENCHMARK(BM_ChannelSearch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The main window's menu-bar "Move to group": its first show since start-up, the rebuild
// after a command that changed groups, and the show after it.
void BM_MainWindowMoveToGroupMenu(benchmark::State& state) {
    QMenu* menu = mainWindow->mnuMoveToGroupMenu;
    double rebuildMs = 0, menuAfter = 0;
    for (auto _ : state) {
        state.SetIterationTime(firstMenuShow(menu) / 1000.0);
        rebuildMs += timed([] { mainWindow->Kreiraj_Meni(); });
        menuAfter += firstMenuShow(menu);
    }
    state.counters["rebuild_ms"] = rebuildMs;
    state.counters["menu_show_after_rebuild_ms"] = menuAfter;
}
BENCHMARK(BM_MainWindowMoveToGroupMenu)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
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
    mainWindow.reset();
    store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
    folder.reset();
    return 0;
}
