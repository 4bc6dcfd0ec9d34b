#include "app/windows.h"

#include "playback/process_player.h"
#include "store/freed_memory_reuse.h"
#include "store/program_folder_lock.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

int runWindows(QApplication& app) {
    // Declared first, so it is released last: after the main window's shut-down has
    // compacted the store and the windows are gone.
    store::ProgramFolderLock lock;
    app::Windows windows;
    if (!windows.start(lock))
        return 1;
    return app.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    store::keepFreedMemoryForReuse();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalvento"));
    QApplication::setApplicationVersion(QStringLiteral(KALVENTO_VERSION));

    const int code = runWindows(app);
    // A player window closed last may have left its player process quitting: it gets what
    // remains of two seconds, then it is killed, so no player process outlives the editor.
    // Should one not even end then, the user's data is written and the store closed by now,
    // so the editor ends without waiting for it.
    if (!playback::waitForClosedPlayers(std::chrono::seconds(2))) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
