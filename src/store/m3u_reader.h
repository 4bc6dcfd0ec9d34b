#pragma once

#include "store/m3u_fields.h"
#include "store/m3u_line_reader.h"
#include "store/table_names.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace m3u {

class ImportObserver;

// The two ways a playlist is read. Line by line is the normal one; a file whose first line
// is longer than 500 characters is first rewritten with one entry per line (entry tag and
// address joined) and read from that copy.
enum class Form { LineByLine, OneEntryPerLine };

// What differs between the windows that read playlists: the tables filled, the cleaning
// of the three folded fields, and two rules of the merge window's reader.
struct ReaderOptions {
    store::TablePair tables = store::tables::live();
    // Further tables emptied at the start (the main window: the load snapshot).
    QList<store::TablePair> alsoEmptied;

    Fold groupCleaning = m3u::groupCleaning();
    Fold displayNameCleaning = m3u::displayNameCleaning();
    Fold tvgNameCleaning = m3u::tvgNameCleaning();

    // The main window removes "#EXTGRP:" and the group from the display name, keeping the
    // name as cut when that leaves nothing; the merge window keeps the name as cut.
    bool dropGroupTagFromName = true;
    // The merge window's one-entry-per-line reader judges the kind of a row written from an
    // entry line on its display name when the tvg-name value reads as true.
    bool tvgNameTrueJudgesKindOnName = false;
    // The merge window's group cutter counts places in the line with 16-bit numbers: a
    // "group-title=" that starts at or beyond this index (0-based) gives an empty group.
    // Negative: no such limit.
    qsizetype groupKeyReach = -1;
    // At the end of a complete load copy `tables` into the load snapshot.
    bool takeLoadSnapshot = false;
    // SS_Epg := the guide address of the file's first line (see guideAddress()), so a save
    // writes it back; emptied when the line has none.
    bool keepGuideAddress = false;

    // Where the one-entry-per-line copy is written (temp.m3u of the program folder).
    QString rewriteFile;

    // A line longer than this many bytes ends the load as failed (see kLongestLine).
    qsizetype longestLine = kLongestLine;

    // The tables change only when the whole file was read and gave at least one channel: a
    // failure, a stop or a file without a channel undoes the whole load (the result's
    // `undone`), so the playlist that was open stays as it was. For a file that may be
    // something else than a playlist (what an address answered).
    bool replaceOnlyWhenRead = false;
    // With replaceOnlyWhenRead: a load stopped with Cancel once a channel was read keeps
    // the rows read so far, as a load into emptied tables does.
    bool keepRowsWhenStopped = false;
    // A file whose last entry is incomplete ends the load as failed
    // (Unreadable::CutInsideEntry): what an address answered was cut short, whatever length
    // it declared. The last entry is whole when an address line follows its entry line
    // (m3u_entry_end.h), whatever its scheme (an rtsp: address, one in capitals or after a
    // blank: the file is whole, and that entry is dropped as every entry without a
    // recognised address is), or when the entry line holds its own address. Blank lines,
    // directives (#EXTVLCOPT, #EXTGRP, #KODIPROP), filler such as zero-byte padding, and a
    // last line cut inside its address ("htt") leave it incomplete.
    bool lastEntryMustBeWhole = false;
    // Run in the load's transaction once the tables are emptied: what else the load
    // replaces (the backup slots, the playlist's name). False, with the cause set, fails
    // the load.
    std::function<bool(const QSqlDatabase& db, QString* error)> alsoReplace;
};

enum class LoadStatus {
    Complete, // the whole file was read; groups counted (and the snapshot taken)
    Stopped,  // the observer asked to stop; rows so far kept, groups counted, no snapshot
    Failed,   // a file or the store failed, or the file is not a playlist this reader
              // reads (a line too long, UTF-16 text); rows so far kept, nothing counted,
              // no snapshot. Where the store itself undid the load (a full disk), the
              // tables are as they were before it.
    NoFile,   // the path was empty: the tables were emptied and nothing else happened
};

// Why a file ended the load as one that does not read as a playlist.
enum class Unreadable {
    No,
    Utf16Text,      // UTF-16 text (with or without its byte-order mark)
    LineTooLong,    // a line longer than ReaderOptions::longestLine
    NoChannel,      // read whole without a channel (replaceOnlyWhenRead only)
    CutInsideEntry, // the file ends inside an entry (lastEntryMustBeWhole only)
};

struct ReadResult {
    LoadStatus status = LoadStatus::NoFile;
    int counter = 0;     // the last number given to an entry: what the summary shows
    qint64 channels = 0; // channel rows written
    int groups = 0;      // group rows written
    Form form = Form::LineByLine;
    bool fileMissing = false; // Failed because the playlist file does not exist
    Unreadable unreadable = Unreadable::No;
    // The load was undone: every table is as it was before it (replaceOnlyWhenRead, or a
    // failure the store undid itself).
    bool undone = false;
    QString error;
};

// Reads the playlist file at `path` into `options.tables`, all in one transaction on `db`:
// empties the tables, adds one channel row per entry that has an address and one group row
// per group, then counts the groups and, when asked, takes the load snapshot. Progress,
// event pumping and the stop request go through `observer`.
//
// Stream addresses are stored exactly as they stand in the file (no percent decoding);
// every other field is decoded (percent escapes, then UTF-8) and cut from its entry line.
ReadResult readPlaylist(const QSqlDatabase& db, const QString& path, const ReaderOptions& options,
                        ImportObserver& observer);

// The playlist's guide address on the first line of a file starting with `head`: the text
// between the quotes of x-tvg-url="...", else of url-tvg="..." (names in any letter case,
// the first non-empty value), as it stands in the file; "" when there is none. Looked for
// in the first megabyte of the line, far beyond any real header.
QString guideAddress(QByteArrayView head);

// True when the first line of a file starting with `head` decodes to more than 500
// characters. `head` may stop inside a long first line (a few kilobytes decide).
bool firstLineCallsForRewrite(QByteArrayView head);

// The merge window's tvg-name check: the tvg-name value reads as true (the word True in any
// case, or a number other than 0).
bool tvgNameReadsTrue(const QString& line);

} // namespace m3u
