/*
 * Builds the mixed provider playlist for the window benchmarks and loads it into the store. It
 * writes a generated file into the given folder, reads it through m3u::loadPlaylistFile and
 * deletes the file whatever the outcome. It records the name only after a complete load.
 */
#include "support/mixed_playlist.h"

#include "generator/playlist_generator.h"
#include "store/database.h"
#include "store/import_observer.h"
#include "store/m3u_load.h"
#include "store/sql.h"

#include <QFile>

#include <cstdio>

namespace bench_support {

bool loadMixedPlaylist(const testing_support::TempProgramFolder& folder, m3u::ReadResult& result) {
    playlist_generator::Options options;
    // An unset or non-numeric variable reads as 0, so it and any negative value fall back to one
    // million entries.
    options.entries = qEnvironmentVariableIntValue("KALVENTO_BENCH_ENTRIES");
    if (options.entries <= 0)
        options.entries = 1'000'000;
    options.channelsPerGroup = 36;
    options.mixedKinds = true;
    const QString path = folder.file(QStringLiteral("mixed.m3u"));
    if (!playlist_generator::writePlaylist(path, options)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    m3u::ImportObserver observer;
    result = m3u::loadPlaylistFile(path, observer);
    // Removed before the status is checked, so a failed load leaves no file behind either.
    QFile::remove(path);
    if (result.status != m3u::LoadStatus::Complete) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(result.error));
        return false;
    }
    QString error;
    // Recorded only after a Complete load, so a partial read never names an open playlist.
    if (!store::execute(Funkcije::Main_Database(),
                        QStringLiteral("INSERT INTO Izbrana_Playlista(Ime) VALUES(?)"),
                        {QStringLiteral("mixed.m3u")}, &error)) {
        std::fprintf(stderr, "cannot name the playlist: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

} // namespace bench_support
