#include "app/windows.h"

#include "store/program_folder_lock.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalvento"));
    QApplication::setApplicationVersion(QStringLiteral(KALVENTO_VERSION));

    // Declared first, so it is released last: after the main window's shut-down has
    // compacted the store and the windows are gone.
    store::ProgramFolderLock lock;
    app::Windows windows;
    if (!windows.start(lock))
        return 1;
    return app.exec();
}
