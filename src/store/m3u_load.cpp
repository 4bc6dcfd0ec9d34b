#include "store/m3u_load.h"

#include "store/database.h"
#include "store/playlist_emptying.h"
#include "store/program_folder.h"

namespace m3u {

ReaderOptions mainWindowOptions() {
    ReaderOptions options;
    options.tables = store::tables::live();
    options.alsoEmptied = {store::tables::loadSnapshot()};
    options.takeLoadSnapshot = true;
    options.keepGuideAddress = true;
    options.rewriteFile = store::ProgramFolder::file(QStringLiteral("temp.m3u"));
    return options;
}

ReadResult loadPlaylistFile(const QString& path, ImportObserver& observer) {
    return readPlaylist(Funkcije::Main_Database(), path, mainWindowOptions(), observer);
}

QString downloadedPlaylistPath(int number) {
    return store::ProgramFolder::file(QString::number(number) + QStringLiteral(".m3u"));
}

ReadResult loadDownloadedPlaylist(int number, ImportObserver& observer) {
    return loadPlaylistFile(downloadedPlaylistPath(number), observer);
}

ReadResult replaceByDownloadedPlaylist(int number, const QString& address, ImportObserver& observer,
                                       qsizetype longestLine) {
    ReaderOptions options = mainWindowOptions();
    options.longestLine = longestLine;
    options.replaceOnlyWhenRead = true;
    options.alsoReplace = [address](const QSqlDatabase& db, QString* error) {
        return store::emptyPlaylistTables(db, store::Emptying::WithSlots, error) &&
               store::writePlaylistName(db, address, error);
    };
    return readPlaylist(Funkcije::Main_Database(), downloadedPlaylistPath(number), options,
                        observer);
}

} // namespace m3u
