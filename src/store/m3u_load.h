#pragma once

#include "store/m3u_reader.h"

namespace m3u {

// How the main window reads a playlist: into Playlist and Grupa, with the load snapshot
// emptied at the start and retaken at the end of a complete load, the guide address of the
// first line kept in SS_Epg, the one-entry-per-line copy written to temp.m3u of the program
// folder.
ReaderOptions mainWindowOptions();

// The main window's open: reads the playlist file at `path` into the open database
// (Main_Database). An empty path only empties the tables (LoadStatus::NoFile).
ReadResult loadPlaylistFile(const QString& path, ImportObserver& observer);

// The downloaded playlist with the counter value `number`: "<number>.m3u" of the program
// folder. The name is built from the number alone, so a setting can never point the reader
// at another path.
QString downloadedPlaylistPath(int number);

// The web-address loader's reading: loadPlaylistFile() on downloadedPlaylistPath(number).
// A download that failed shows as LoadStatus::Failed with fileMissing set; the caller then
// asks whether to open the address in the browser and sets the counter back.
ReadResult loadDownloadedPlaylist(int number, ImportObserver& observer);

// Open URL's reading: the downloaded playlist `number` replaces the open one, with its load
// snapshot, its five backup slots, its guide address and its name (`address`, stored as
// given), in one transaction, and only when it reads whole with at least one channel.
// Otherwise (not a playlist, a failure, a stop) every table stays as it was and the result
// says so (ReadResult::undone, ReadResult::unreadable).
ReadResult replaceByDownloadedPlaylist(int number, const QString& address, ImportObserver& observer,
                                       qsizetype longestLine = kLongestLine);

} // namespace m3u
