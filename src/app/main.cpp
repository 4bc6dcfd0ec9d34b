#include "main_window/glavna.h"
#include "main_window/startup.h"

#include "store/program_folder_lock.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalvento"));
    QApplication::setApplicationVersion(QStringLiteral(KALVENTO_VERSION));

    // Declared first, so it is released last: after the window's shut-down has compacted
    // the store and the window is gone.
    store::ProgramFolderLock lock;
    Glavna window;
    if (!main_window::startEditor(window, lock))
        return 1;
    return app.exec();
}
