#pragma once

#include <QString>

// The settings file and the language files: INI files in the Windows private-profile
// layout, read and written as bytes with one character per byte.
//
// - A line "[name]" opens a section; "key=value" gives a value. Section and key names match
//   without regard to letter case; blanks around names and values are dropped.
// - A value enclosed in a pair of double or single quotes loses the quotes and keeps the
//   blanks inside them.
// - The first matching section and the first matching key in it win.
// - Lines end in CR LF, CR or LF on input; the writer writes CR LF.
namespace INIhandling {

// The longest value a read delivers; longer values are cut to their first characters.
inline constexpr int kMaxValueLength = 254;

// The largest file read: settings and language files are a few kilobytes; a larger one is
// something else, and would make every start slow.
inline constexpr qint64 kLargestFile = qint64(1) << 20;

enum class FileState {
    Readable,
    Missing,  // no file, or it cannot be opened
    TooLarge, // larger than kLargestFile
    NotText,  // holds NUL bytes, which no text file holds: a binary file
};
// How the file at `file` reads. Reads deliver "" from a file that is not Readable, so the
// callers' defaults apply; writes leave a TooLarge or NotText file alone.
FileState Check_File(const QString& file);

// The value of `key` in `section` of the file at `file`, one character per stored byte
// (pass it through UTF8::Decode_UTF8 for language texts). "" when the file, the section or
// the key is missing, and from a file Check_File refuses. Never longer than kMaxValueLength.
// A file is read and indexed once and kept until it changes on disk, so the hundreds of
// texts a start reads cost one read of each file; a write of Write_Ini updates what is kept.
QString Read_Ini(const QString& section, const QString& key, const QString& file);

// How many times the bytes of a settings or language file were read from disk so far (to
// index it, or to see that it did not change): what the cache saves, for tests and
// benchmarks.
qint64 File_Reads();

// Sets `key` of `section` to `value` in the file at `file`, creating the file, the section
// or the key as needed; every other line (other keys and sections, comments) stays. The
// file is replaced in one step, so a write that fails leaves the old file as it was. A
// failure is not reported to the user; the return value says whether it was written.
bool Write_Ini(const QString& section, const QString& key, const QString& value,
               const QString& file);

} // namespace INIhandling
