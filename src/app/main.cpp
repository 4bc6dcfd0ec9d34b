#include "app/windows.h"

#include "playback/libvlc_player.h"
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
    // A player window closed last may still be stopping its stream on its own thread. A
    // stream that libVLC cannot let go of does not hold the quit: the user's data is written
    // and the store closed by now, so the process ends without waiting for it.
    if (!playback::waitForClosedPlayers(std::chrono::seconds(2))) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
