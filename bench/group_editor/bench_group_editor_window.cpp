// The group editor's bulk tools run from the window as a user runs them (click on "Start",
// to the refreshed grids and the "done" message), on 20,000 groups of 10 channels each, the
// playlist of the store-only bench; the letter case tools also up to the grid painted again
// with the new names, with the CPU time of every thread beside (the tool runs on a thread of
// its own), which a loaded machine stretches less than the wall time.
// Beside the time of each tool: the longest stretch during the run in which the event
// loop did not run (a timer asks every 10 ms), which is what the user sees as a frozen
// progress window.
#include "group_editor/editor_groups.h"
#include "main_window/glavna.h"
#include "store/database.h"
#include "store/freed_memory_reuse.h"
#include "store/sql.h"
#include "support/temp_program_folder.h"
#include "window_kit/prompts/window_prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kGroups = 20'000;
constexpr int kChannelsPerGroup = 10;

std::unique_ptr<testing_support::TempProgramFolder> folder;
std::unique_ptr<Glavna> mainWindow;
QPointer<Editor_Groups> editor;
window_kit::ScriptedPrompter prompter;

bool run(const QString& sql) {
    QString error;
    if (store::execute(Funkcije::Main_Database(), sql, {}, &error))
        return true;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(error));
    return false;
}

// Lower-case names mixing Latin, Latin with diacritics and Cyrillic, so every tool
// renames every group and carries its channels along.
QString loadedName(const QString& n) {
    return QStringLiteral("CASE %1 % 3 WHEN 0 THEN 'sport hd ' || %1 WHEN 1 THEN "
                          "'čt sport ' || %1 ELSE 'первый канал hd ' || %1 END")
        .arg(n);
}

bool restoreLoadedNames() {
    return run("BEGIN") &&
           run(QStringLiteral("UPDATE Grupa SET grupa = %1, broj = rowid")
                   .arg(loadedName("rowid"))) &&
           run(QStringLiteral("UPDATE Playlist SET grupa = %1")
                   .arg(loadedName(
                       QStringLiteral("((rowid - 1) / %1 + 1)").arg(kChannelsPerGroup)))) &&
           run("COMMIT");
}

bool prepare() {
    folder = std::make_unique<testing_support::TempProgramFolder>();
    if (!folder->isValid())
        return false;
    const bool filled =
        run("BEGIN") &&
        run(QStringLiteral(
                "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) "
                "INSERT INTO Grupa (izberi, grupa, type, count, broj) "
                "SELECT 0, %2, 'Live', %3, i FROM g")
                .arg(kGroups)
                .arg(loadedName("i"))
                .arg(kChannelsPerGroup)) &&
        run(QStringLiteral(
                "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                "INSERT INTO Playlist (izberi, grupa, name, tvgname, tvgid, link, logo, broj, "
                "type, parent_code) "
                "SELECT 0, %2, 'channel ' || i, 'channel.' || i, 'channel' || i || "
                "'.example', 'http://provider.example.com:8080/live/user/pass/' || i || '.ts', "
                "'', i + 1, 'Live', '0' FROM c")
                .arg(kGroups * kChannelsPerGroup - 1)
                .arg(loadedName(QStringLiteral("(i / %1 + 1)").arg(kChannelsPerGroup)))) &&
        run("COMMIT");
    if (!filled)
        return false;
    mainWindow = std::make_unique<Glavna>();
    mainWindow->Load();
    mainWindow->setPrompter(&prompter);
    mainWindow->show();
    mainWindow->hide();
    editor = new Editor_Groups(*mainWindow);
    editor->setPrompter(&prompter);
    editor->Load();
    editor->show();
    QCoreApplication::processEvents();
    return true;
}

// Runs `click` as the user's click does and watches the event loop meanwhile. A tool that
// `saysDone` ends with the "done" message.
void runTool(benchmark::State& state, const std::function<void()>& click, bool saysDone = true) {
    double longestGap = 0;
    QString failure;
    for (auto _ : state) {
        state.PauseTiming();
        if (!restoreLoadedNames())
            failure = QStringLiteral("names could not be put back");
        prompter.messages.clear();
        prompter.errors.clear();
        prompter.answers = {true};
        QElapsedTimer sinceTick;
        double gap = 0;
        QTimer ticks;
        ticks.setInterval(10);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            gap = std::max(gap, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        ticks.start();
        sinceTick.start();
        state.ResumeTiming();
        click();
        // The stretch from the last tick to the end of the command counts too.
        gap = std::max(gap, double(sinceTick.nsecsElapsed()) / 1e6);
        ticks.stop();
        longestGap = std::max(longestGap, gap);
        if (!prompter.errors.isEmpty())
            failure = prompter.errors.join(QLatin1Char('\n'));
        else if (saysDone && prompter.messages.isEmpty())
            failure = QStringLiteral("the tool did not run to its end");
        if (!failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
            break;
        }
    }
    state.counters["longest_event_loop_gap_ms"] = longestGap;
}

// The click, then the window's grid painted again with what the tool left: the time a user
// waits from the click to the renamed groups on screen.
void clickToRefreshedGrid(controls::Gumb* button) {
    emit button->Click();
    QCoreApplication::processEvents();
    const QImage frame = editor->TDBGrid1->grab().toImage();
    benchmark::DoNotOptimize(frame.constBits());
}

void BM_WindowCapitaliseToRefreshedGrid(benchmark::State& state) {
    runTool(state, [] { clickToRefreshedGrid(editor->cmdCapitalize_text); });
}
BENCHMARK(BM_WindowCapitaliseToRefreshedGrid)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_WindowUpperCaseToRefreshedGrid(benchmark::State& state) {
    runTool(state, [] { clickToRefreshedGrid(editor->cmdUper_case); });
}
BENCHMARK(BM_WindowUpperCaseToRefreshedGrid)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_WindowCapitalise(benchmark::State& state) {
    runTool(state, [] { emit editor->cmdCapitalize_text->Click(); });
}
BENCHMARK(BM_WindowCapitalise)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_WindowUpperCase(benchmark::State& state) {
    runTool(state, [] { emit editor->cmdUper_case->Click(); });
}
BENCHMARK(BM_WindowUpperCase)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_WindowSortByName(benchmark::State& state) {
    runTool(
        state, [] { editor->Check3->click(); }, false);
}
BENCHMARK(BM_WindowSortByName)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // As the editor runs.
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
    if (editor)
        editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mainWindow.reset();
    store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
    folder.reset();
    return 0;
}
