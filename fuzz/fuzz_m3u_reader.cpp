// The playlist reader from file to store, on bytes of any kind: every load completes or
// fails with a reason and leaves a consistent store (see playlist_invariants.h).

#include "fuzz_check.h"
#include "fuzz_program_folder.h"
#include "playlist_invariants.h"
#include "store/database.h"
#include "store/import_observer.h"
#include "store/m3u_load.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QSqlQuery>

#include <cstddef>
#include <cstdint>

namespace {

// Made once, never destroyed (see fuzz_application.h).
testing_support::TempProgramFolder* programFolder = nullptr;
// The file each input becomes.
QString playlist;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    (void)argc;
    programFolder = &fuzzing::startProgramFolder((*argv)[0]);
    playlist = programFolder->file(QStringLiteral("fuzzed.m3u"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        QFile file(playlist);
        fuzzing::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                             file.write(reinterpret_cast<const char*>(data), qint64(size)) ==
                                 qint64(size),
                         "the input can be written to a file", file.errorString());
    }
    m3u::ImportObserver observer;
    const m3u::ReadResult result = m3u::loadPlaylistFile(playlist, observer);
    fuzzing::checkLoadedPlaylist(Funkcije::Main_Database(), result);
    return 0;
}
