#pragma once

#include <QCoreApplication>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// libFuzzer ends the process with exit(), when Qt's own statics may already be gone:
// destroying Qt objects then crashes. What the fuzzers make at start is therefore never
// destroyed, and their temporary folders are removed without Qt.
namespace fuzzing {

// The application object (Qt loads the SQLite driver through it).
inline void startApplication(char* programName) {
    // Qt sees only the program name: libFuzzer's options are not for it.
    static int argc = 1;
    static char* argv[] = {programName, nullptr};
    static auto* application = new QCoreApplication(argc, argv);
    (void)application;
}

// Removes the folder at `path` with everything in it when the process exits normally.
inline void removeAtExit(const QString& path) {
    static std::string folder;
    folder = path.toStdString();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
}

} // namespace fuzzing
