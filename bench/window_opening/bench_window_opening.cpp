// The windows and group lists a user opens, over a generated playlist whose groups mix live
// channels and films, so the reader makes a Live and a VOD group row of each name: about
// 5.6k group rows at 100k entries, 55.7k at 1M, 167k at 3M (KALVENTO_BENCH_ENTRIES sets the
// size, 1M by default). The program's own wiring (app::Windows) opens each window from the
// main window's button or menu item, as a click does, and each time runs to the first
// painted frame:
// - the Edit channel dialog from the main window's channel;
// - the first popup of each window's group list, in a window just opened;
// - every tool window that holds a group list, the link check and the player among them;
// - the channel editor and the explorer opened right after the other one closed;
// - the channel search: its first frame, then how long a key typed at once waits while the
//   window reads the names;
// - the windows with a group list, and the first show of a group menu ("Move to group" of
//   the main window and of the search window, the explorer's "Copy to group"), right after a
//   tick in the main window and right after a one-channel move to another group: edits that
//   leave every group's name, kind and number as they were.
// Each row runs three rounds; min_ms and median_ms are beside the mean.
#include "support/mixed_playlist.h"
#include "support/temp_program_folder.h"

#include "app/windows.h"
#include "editing/session.h"
#include "playback/recording_player.h"
#include "store/database.h"
#include "store/freed_memory_reuse.h"
#include "store/program_folder_lock.h"
#include "store/sql.h"
#include "window_kit/prompts/window_prompter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<testing_support::TempProgramFolder> folder;
std::unique_ptr<store::ProgramFolderLock> folderLock;
std::unique_ptr<app::Windows> windows;
window_kit::ScriptedPrompter prompter;

Glavna& mainWindow() {
    return windows->mainWindow();
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

double timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Lets the shown widget lay itself out and paint its first frame.
void paintNow(QWidget* widget) {
    QCoreApplication::processEvents();
    const QImage frame = widget->grab().toImage();
    benchmark::DoNotOptimize(frame.constBits());
}

// The shown top-level window of that name, if any.
QWidget* shownWindow(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && window->isVisible())
            return window;
    }
    return nullptr;
}

// A click on one of the main window's commands: its button, else its menu item.
void useCommand(const QString& name) {
    if (auto* button = mainWindow().findChild<controls::Gumb*>(name)) {
        button->press();
        return;
    }
    if (QAction* item = mainWindow().menuItem(name))
        item->trigger();
}

// Closes every window but the main one, which the closing brings back.
void closeTools() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &mainWindow() && window->isVisible() && window->isWindow())
            window->close();
    }
    settle();
    mainWindow().show();
    settle();
}

void report(benchmark::State& state, std::vector<double> samples) {
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    state.counters["min_ms"] = samples.front();
    state.counters["median_ms"] = samples[samples.size() / 2];
}

// One timed opening: the command opens the window, to its first painted frame; the time is
// the iteration's and joins `samples`, and the tools close again. False (and the benchmark
// skipped) when the window did not open.
bool timeOpening(benchmark::State& state, const QString& command, const QString& window,
                 std::vector<double>& samples) {
    QWidget* opened = nullptr;
    const double ms = timed([&] {
        useCommand(command);
        opened = shownWindow(window);
        if (opened)
            paintNow(opened);
    });
    if (!opened) {
        state.SkipWithError("the window did not open");
        return false;
    }
    state.SetIterationTime(ms / 1000.0);
    samples.push_back(ms);
    closeTools();
    return true;
}

// The command opens the window: the time to its first painted frame.
void openWindow(benchmark::State& state, const QString& command, const QString& window) {
    std::vector<double> samples;
    for (auto _ : state) {
        if (!timeOpening(state, command, window, samples))
            break;
    }
    report(state, samples);
}

// The first command opens its window (not timed), which closes again at once; then the
// second command opens its window, timed to its first painted frame: what the first one left
// to tidy up lands on the second opening, as it does when a user goes from one to the other.
void openRightAfter(benchmark::State& state, const QString& first, const QString& firstWindow,
                    const QString& command, const QString& window) {
    std::vector<double> samples;
    for (auto _ : state) {
        useCommand(first);
        QWidget* before = shownWindow(firstWindow);
        if (!before) {
            state.SkipWithError("the first window did not open");
            break;
        }
        paintNow(before);
        before->close();
        mainWindow().show();
        if (!timeOpening(state, command, window, samples))
            break;
    }
    report(state, samples);
}

// The command opens the window (not timed); then the first popup of its group list, to the
// list's first painted frame.
void firstPopup(benchmark::State& state, const QString& command, const QString& window,
                const QString& list) {
    std::vector<double> samples;
    for (auto _ : state) {
        useCommand(command);
        QWidget* opened = shownWindow(window);
        auto* combo = opened ? opened->findChild<QComboBox*>(list) : nullptr;
        if (!combo || combo->count() == 0) {
            state.SkipWithError("no group list to open");
            break;
        }
        paintNow(opened);
        const double ms = timed([&] {
            combo->showPopup();
            paintNow(combo->view()->window());
        });
        combo->hidePopup();
        state.SetIterationTime(ms / 1000.0);
        samples.push_back(ms);
        closeTools();
    }
    report(state, samples);
}

// The search window: the time to its first frame, then how long a key typed right after it
// waits until the box shows it (the names are read in between; "~" finds next to nothing,
// so its own search adds little).
void BM_SearchWindow(benchmark::State& state) {
    std::vector<double> firstFrames;
    std::vector<double> keyWaits;
    for (auto _ : state) {
        QWidget* opened = nullptr;
        const double frame = timed([&] {
            useCommand(QStringLiteral("cmdChannel_find"));
            opened = shownWindow(QStringLiteral("Poisci_Kanal"));
            if (opened)
                paintNow(opened);
        });
        auto* box = opened ? opened->findChild<QLineEdit*>(QStringLiteral("txtNajdi")) : nullptr;
        if (!box) {
            state.SkipWithError("no search window");
            break;
        }
        const double keyWait = timed([&] {
            QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_AsciiTilde,
                                                           Qt::NoModifier, QStringLiteral("~")));
            QElapsedTimer limit;
            limit.start();
            while (box->text().isEmpty() && limit.elapsed() < 30'000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        });
        state.SetIterationTime((frame + keyWait) / 1000.0);
        firstFrames.push_back(frame);
        keyWaits.push_back(keyWait);
        closeTools();
    }
    if (firstFrames.empty())
        return;
    std::sort(firstFrames.begin(), firstFrames.end());
    std::sort(keyWaits.begin(), keyWaits.end());
    state.counters["frame_min_ms"] = firstFrames.front();
    state.counters["frame_median_ms"] = firstFrames[firstFrames.size() / 2];
    state.counters["key_wait_min_ms"] = keyWaits.front();
    state.counters["key_wait_median_ms"] = keyWaits[keyWaits.size() / 2];
}

// The edits timed openings follow. A tick writes what the main window's tick cell writes; a
// move takes one channel to another group and the next move brings it back, as the main
// window's "Move to group" does (the group it leaves keeps its row).
struct OneChannel {
    qint64 rowid = -1;
    QString home;
    QString away;
    bool isAway = false;
};
OneChannel moved;

bool findMovedChannel() {
    const QSqlDatabase db = Funkcije::Main_Database();
    QSqlQuery channel(db);
    if (!channel.exec(QStringLiteral("SELECT rowid, grupa FROM Playlist ORDER BY rowid LIMIT 1")) ||
        !channel.next())
        return false;
    moved.rowid = channel.value(0).toLongLong();
    moved.home = channel.value(1).toString();
    QSqlQuery other(db);
    other.prepare(
        QStringLiteral("SELECT grupa FROM Grupa WHERE grupa <> ? ORDER BY rowid LIMIT 1"));
    other.addBindValue(moved.home);
    if (!other.exec() || !other.next())
        return false;
    moved.away = other.value(0).toString();
    return true;
}

bool tickOneChannel() {
    return store::execute(Funkcije::Main_Database(),
                          QStringLiteral("UPDATE Playlist SET izberi = CASE WHEN izberi <> 0 "
                                         "THEN 0 ELSE 1 END WHERE rowid=?"),
                          {moved.rowid});
}

bool moveOneChannel() {
    const editing::Session session(Funkcije::Main_Database());
    const QString target = moved.isAway ? moved.home : moved.away;
    if (!session.moveChannelsToGroup({moved.rowid}, target).ok)
        return false;
    moved.isAway = !moved.isAway;
    return true;
}

using Edit = bool (*)();

// The edit (not timed), then the command opens the window, to its first painted frame.
void openAfter(benchmark::State& state, Edit edit, const QString& command, const QString& window) {
    std::vector<double> samples;
    for (auto _ : state) {
        if (!edit()) {
            state.SkipWithError("the edit failed");
            break;
        }
        if (!timeOpening(state, command, window, samples))
            break;
    }
    report(state, samples);
}

// The window is opened (not timed; `command` empty: the main window), the edit made, then
// the first show of the named group menu, to its first painted frame.
void firstMenuAfter(benchmark::State& state, Edit edit, const QString& command,
                    const QString& window, const QString& menuName) {
    std::vector<double> samples;
    for (auto _ : state) {
        QWidget* opened = &mainWindow();
        if (!command.isEmpty()) {
            useCommand(command);
            opened = shownWindow(window);
        }
        auto* menu = opened ? opened->findChild<QMenu*>(menuName) : nullptr;
        if (!menu) {
            state.SkipWithError("no group menu to show");
            break;
        }
        paintNow(opened);
        if (!edit()) {
            state.SkipWithError("the edit failed");
            break;
        }
        const double ms = timed([&] {
            menu->popup(QPoint(20, 20));
            paintNow(menu);
        });
        menu->hide();
        state.SetIterationTime(ms / 1000.0);
        samples.push_back(ms);
        closeTools();
    }
    report(state, samples);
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
    windows = std::make_unique<app::Windows>(
        [] { return std::make_unique<playback::RecordingPlayer>(); });
    mainWindow().setPrompter(&prompter);
    folderLock = std::make_unique<store::ProgramFolderLock>();
    if (!windows->start(*folderLock))
        return false;
    settle();
    return findMovedChannel();
}

const QString kEditChannel = QStringLiteral("cmdChannel_edit");
const QString kChannelEditor = QStringLiteral("cmdEdit_Channels");
const QString kGroupEditor = QStringLiteral("cmdEdit_Groups");
const QString kExplorer = QStringLiteral("cmdChannel_Explorer");
const QString kEpgCode = QStringLiteral("mnuAdd_epg_url");
const QString kEpgEditor = QStringLiteral("mnuEPG_editor");
const QString kLinkCheck = QStringLiteral("mnuCheck_broken_channels");
const QString kPlay = QStringLiteral("cmdPlay");

void BM_OpenEditChannel(benchmark::State& state) {
    openWindow(state, kEditChannel, QStringLiteral("Edit_Channel"));
}
void BM_OpenGroupEditor(benchmark::State& state) {
    openWindow(state, kGroupEditor, QStringLiteral("Editor_Groups"));
}
void BM_OpenEpgCode(benchmark::State& state) {
    openWindow(state, kEpgCode, QStringLiteral("EPG_Code"));
}
void BM_OpenChannelEditor(benchmark::State& state) {
    openWindow(state, kChannelEditor, QStringLiteral("Editor_Channels"));
}
void BM_OpenExplorer(benchmark::State& state) {
    openWindow(state, kExplorer, QStringLiteral("Channel_Explorer"));
}
void BM_OpenEpgEditor(benchmark::State& state) {
    openWindow(state, kEpgEditor, QStringLiteral("EPG_Editor"));
}

void BM_OpenExplorerRightAfterChannelEditor(benchmark::State& state) {
    openRightAfter(state, kChannelEditor, QStringLiteral("Editor_Channels"), kExplorer,
                   QStringLiteral("Channel_Explorer"));
}
void BM_OpenChannelEditorRightAfterExplorer(benchmark::State& state) {
    openRightAfter(state, kExplorer, QStringLiteral("Channel_Explorer"), kChannelEditor,
                   QStringLiteral("Editor_Channels"));
}

void BM_PopupChannelEditor(benchmark::State& state) {
    firstPopup(state, kChannelEditor, QStringLiteral("Editor_Channels"),
               QStringLiteral("ComboGroup"));
}
void BM_PopupGroupEditor(benchmark::State& state) {
    firstPopup(state, kGroupEditor, QStringLiteral("Editor_Groups"), QStringLiteral("Combo_Grupa"));
}
void BM_PopupExplorer(benchmark::State& state) {
    firstPopup(state, kExplorer, QStringLiteral("Channel_Explorer"), QStringLiteral("ComboGroup"));
}
void BM_PopupEpgCode(benchmark::State& state) {
    firstPopup(state, kEpgCode, QStringLiteral("EPG_Code"), QStringLiteral("ComboGroup"));
}
void BM_PopupEpgEditor(benchmark::State& state) {
    firstPopup(state, kEpgEditor, QStringLiteral("EPG_Editor"), QStringLiteral("ComboGroup"));
}
void BM_PopupEditChannel(benchmark::State& state) {
    firstPopup(state, kEditChannel, QStringLiteral("Edit_Channel"), QStringLiteral("ComboGroup"));
}
void BM_OpenLinkCheck(benchmark::State& state) {
    openWindow(state, kLinkCheck, QStringLiteral("Check_Validate"));
}
void BM_PopupLinkCheck(benchmark::State& state) {
    firstPopup(state, kLinkCheck, QStringLiteral("Check_Validate"), QStringLiteral("ComboGroup"));
}
void BM_OpenPlayer(benchmark::State& state) {
    openWindow(state, kPlay, QStringLiteral("Player"));
}
void BM_PopupPlayer(benchmark::State& state) {
    firstPopup(state, kPlay, QStringLiteral("Player"), QStringLiteral("ComboGroup"));
}

const QString kSearch = QStringLiteral("cmdChannel_find");

void OpenChannelEditor(benchmark::State& state, Edit edit) {
    openAfter(state, edit, kChannelEditor, QStringLiteral("Editor_Channels"));
}
void BM_OpenChannelEditorAfterTick(benchmark::State& state) {
    OpenChannelEditor(state, tickOneChannel);
}
void BM_OpenChannelEditorAfterMove(benchmark::State& state) {
    OpenChannelEditor(state, moveOneChannel);
}
void OpenExplorer(benchmark::State& state, Edit edit) {
    openAfter(state, edit, kExplorer, QStringLiteral("Channel_Explorer"));
}
void BM_OpenExplorerAfterTick(benchmark::State& state) {
    OpenExplorer(state, tickOneChannel);
}
void BM_OpenExplorerAfterMove(benchmark::State& state) {
    OpenExplorer(state, moveOneChannel);
}
void OpenGroupEditor(benchmark::State& state, Edit edit) {
    openAfter(state, edit, kGroupEditor, QStringLiteral("Editor_Groups"));
}
void BM_OpenGroupEditorAfterTick(benchmark::State& state) {
    OpenGroupEditor(state, tickOneChannel);
}
void BM_OpenGroupEditorAfterMove(benchmark::State& state) {
    OpenGroupEditor(state, moveOneChannel);
}
void OpenEpgEditor(benchmark::State& state, Edit edit) {
    openAfter(state, edit, kEpgEditor, QStringLiteral("EPG_Editor"));
}
void BM_OpenEpgEditorAfterTick(benchmark::State& state) {
    OpenEpgEditor(state, tickOneChannel);
}
void BM_OpenEpgEditorAfterMove(benchmark::State& state) {
    OpenEpgEditor(state, moveOneChannel);
}
void OpenSearch(benchmark::State& state, Edit edit) {
    openAfter(state, edit, kSearch, QStringLiteral("Poisci_Kanal"));
}
void BM_OpenSearchAfterTick(benchmark::State& state) {
    OpenSearch(state, tickOneChannel);
}
void BM_OpenSearchAfterMove(benchmark::State& state) {
    OpenSearch(state, moveOneChannel);
}
void MainMoveMenu(benchmark::State& state, Edit edit) {
    firstMenuAfter(state, edit, QString(), QString(), QStringLiteral("mnuMoveToGroupMenu"));
}
void BM_MainMoveMenuAfterTick(benchmark::State& state) {
    MainMoveMenu(state, tickOneChannel);
}
void BM_MainMoveMenuAfterMove(benchmark::State& state) {
    MainMoveMenu(state, moveOneChannel);
}
void ExplorerCopyMenu(benchmark::State& state, Edit edit) {
    firstMenuAfter(state, edit, kExplorer, QStringLiteral("Channel_Explorer"),
                   QStringLiteral("mnuCopy_to_group"));
}
void BM_ExplorerCopyMenuAfterTick(benchmark::State& state) {
    ExplorerCopyMenu(state, tickOneChannel);
}
void BM_ExplorerCopyMenuAfterMove(benchmark::State& state) {
    ExplorerCopyMenu(state, moveOneChannel);
}
void SearchMoveMenu(benchmark::State& state, Edit edit) {
    firstMenuAfter(state, edit, kSearch, QStringLiteral("Poisci_Kanal"),
                   QStringLiteral("mnuMoveToGroup"));
}
void BM_SearchMoveMenuAfterTick(benchmark::State& state) {
    SearchMoveMenu(state, tickOneChannel);
}
void BM_SearchMoveMenuAfterMove(benchmark::State& state) {
    SearchMoveMenu(state, moveOneChannel);
}

#define WINDOW_BENCHMARK(name)                                                                     \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)

WINDOW_BENCHMARK(BM_OpenEditChannel);
WINDOW_BENCHMARK(BM_PopupEditChannel);
WINDOW_BENCHMARK(BM_OpenGroupEditor);
WINDOW_BENCHMARK(BM_PopupGroupEditor);
WINDOW_BENCHMARK(BM_OpenEpgCode);
WINDOW_BENCHMARK(BM_PopupEpgCode);
WINDOW_BENCHMARK(BM_OpenChannelEditor);
WINDOW_BENCHMARK(BM_PopupChannelEditor);
WINDOW_BENCHMARK(BM_OpenExplorer);
WINDOW_BENCHMARK(BM_PopupExplorer);
WINDOW_BENCHMARK(BM_OpenExplorerRightAfterChannelEditor);
WINDOW_BENCHMARK(BM_OpenChannelEditorRightAfterExplorer);
WINDOW_BENCHMARK(BM_OpenEpgEditor);
WINDOW_BENCHMARK(BM_PopupEpgEditor);
WINDOW_BENCHMARK(BM_OpenLinkCheck);
WINDOW_BENCHMARK(BM_PopupLinkCheck);
WINDOW_BENCHMARK(BM_OpenPlayer);
WINDOW_BENCHMARK(BM_PopupPlayer);
WINDOW_BENCHMARK(BM_SearchWindow);
WINDOW_BENCHMARK(BM_OpenChannelEditorAfterTick);
WINDOW_BENCHMARK(BM_OpenChannelEditorAfterMove);
WINDOW_BENCHMARK(BM_OpenExplorerAfterTick);
WINDOW_BENCHMARK(BM_OpenExplorerAfterMove);
WINDOW_BENCHMARK(BM_OpenGroupEditorAfterTick);
WINDOW_BENCHMARK(BM_OpenGroupEditorAfterMove);
WINDOW_BENCHMARK(BM_OpenEpgEditorAfterTick);
WINDOW_BENCHMARK(BM_OpenEpgEditorAfterMove);
WINDOW_BENCHMARK(BM_OpenSearchAfterTick);
WINDOW_BENCHMARK(BM_OpenSearchAfterMove);
WINDOW_BENCHMARK(BM_MainMoveMenuAfterTick);
WINDOW_BENCHMARK(BM_MainMoveMenuAfterMove);
WINDOW_BENCHMARK(BM_ExplorerCopyMenuAfterTick);
WINDOW_BENCHMARK(BM_ExplorerCopyMenuAfterMove);
WINDOW_BENCHMARK(BM_SearchMoveMenuAfterTick);
WINDOW_BENCHMARK(BM_SearchMoveMenuAfterMove);

} // namespace

int main(int argc, char** argv) {
    // As the editor starts: freed blocks stay with the process, so the openings meet the
    // allocator as the editor's do (a list freed by one window serves the next one's).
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
    closeTools();
    windows.reset();
    folderLock.reset();
    store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
    folder.reset();
    return 0;
}
