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

// Where a playlist that replaces the open one comes from.
enum class Origin {
    File,     // a file the user chose: Cancel keeps the channels read so far
    Download, // what an address answered: Cancel changes nothing, and a file that ends
              // inside an entry was cut short (Unreadable::CutInsideEntry)
};

// Opening a playlist: the playlist file at `path` replaces the open one, with its load
// snapshot, its five backup slots, its guide address and its name (`name`, stored as
// given), in one transaction, and only when it reads whole with at least one channel (or,
// from a file, was stopped after one). Otherwise (not a playlist, a failure, a stop) every
// table stays as it was and the result says so (ReadResult::undone, ::unreadable).
ReadResult replacePlaylist(const QString& path, const QString& name, Origin origin,
                           ImportObserver& observer, qsizetype longestLine = kLongestLine);

// Open URL's reading: replacePlaylist() on the downloaded playlist `number`, named by the
// address it came from.
ReadResult replaceByDownloadedPlaylist(int number, const QString& address, ImportObserver& observer,
                                       qsizetype longestLine = kLongestLine);

// The [Main] texts that say what a file was when it did not replace the open playlist;
// each says that the open playlist was not changed.
struct NotReplacedTexts {
    int empty;       // an empty file, or blank lines only
    int html;        // an HTML page
    int noChannel;   // a file without a channel
    int utf16;       // UTF-16 text
    int lineTooLong; // a line over the reader's limit
    int notRead;     // any other failure; the cause follows
};
inline constexpr NotReplacedTexts kDownloadTexts{470, 471, 472, 473, 474, 475};
inline constexpr NotReplacedTexts kFileTexts{491, 492, 493, 494, 495, 496};
// A download whose last entry is incomplete.
inline constexpr int kCutDownloadText = 490;

// The message for the file at `path`, read from `origin`, that did not replace the open
// playlist as `read` says.
QString notReplacedMessage(const ReadResult& read, const QString& path, Origin origin);

// True when `head`, the start of a file, is an HTML page (after blanks and a byte-order
// mark it opens with a tag, and "html" stands in its first kilobyte).
bool looksLikeHtml(QByteArrayView head);

} // namespace m3u
