#pragma once

#include <QString>

#include <optional>

// The settings file Settings.ini of the program folder: its sections, each read and written
// afresh on every access (nothing is cached, the file is never held open). All keys are
// decimal numbers; the sections below are every one the program uses.
namespace Funkcije {

// Full path of the settings file of the program folder. Found again on every call, so it
// follows the program folder; a file whose name differs only in letter case is taken.
QString Settings_File();

} // namespace Funkcije

namespace Settings {

namespace Section {
inline constexpr char Jezik[] = "Jezik";               // 1: file name of the chosen language
inline constexpr char Width[] = "width";               // 1: main window width in twips
inline constexpr char Height[] = "height";             // 1: main window height in twips
inline constexpr char Prikaz[] = "Prikaz";             // 1..6: optional channel column shown
inline constexpr char Sirina[] = "Sirina";             // 1..6: its width in twips
inline constexpr char PozicijaK[] = "PozicijaK";       // 1: channel grid's visible row
inline constexpr char PozicijaG[] = "PozicijaG";       // 1: group grid's visible row
inline constexpr char PozicijaUP[] = "PozicijaUP";     // 1: row after a ticked move up
inline constexpr char PozicijaDown[] = "PozicijaDown"; // 1: row after a ticked move down
inline constexpr char URL[] = "URL";                   // 1: counter of downloaded playlists
inline constexpr char Folder[] = "Folder";             // 1: folder of the last file dialog
} // namespace Section

// The value of a key as stored; "" when the file, the section or the key is missing.
QString Read(const QString& section, int key = 1);
// Writes one key; false when the file could not be written (it is then left as it was).
bool Write(const QString& section, int key, const QString& value);

// A whole number as the positions and the download counter are stored: decimal digits with
// one blank before them when the number is not negative (" 3", "-3").
QString Number_Text(qint64 number);
// A key read as a whole number; the blank before it is dropped. Nothing when the key is
// missing, empty or not a whole number.
std::optional<int> Read_Number(const QString& section, int key = 1);
// Writes a whole number in the form of Number_Text.
bool Write_Number(const QString& section, int key, qint64 number);

// Jezik 1 as stored (not decoded); "" when no language was chosen.
QString Language_Name();
bool Write_Language_Name(const QString& fileName);

// width 1 and height 1 at shut-down, as plain decimal text.
bool Write_Window_Size(int widthTwips, int heightTwips);

// The six optional columns of the main channel grid, k = 1 (name), 2 (tvgname), 3 (tvgid),
// 4 (link), 5 (logo), 6 (type).
inline constexpr int kOptionalColumns = 6;
// Width in twips that a column takes when its Sirina key is missing or empty.
int Default_Column_Width(int column);
// Prikaz k read as a number; nothing when the key is missing, empty or not a number.
std::optional<double> Column_Shown_Value(int column);
// Whether the grid shows column k: a value reading as the number 1 shows it, any other number
// hides it, a missing value or one that is not a number shows it.
bool Column_Shown(int column);
// Sirina k as text: the stored text, or the default width when the key is missing or empty.
QString Column_Width_Text(int column);
// Sirina k as a width: the default when missing or empty; nothing when the text is not a
// number (the grid then keeps the width it had).
std::optional<double> Column_Width(int column);

// The remembered grid rows (PozicijaK, PozicijaG, PozicijaUP, PozicijaDown) and the download
// counter (URL): nothing when missing or unusable.
inline std::optional<int> Position(const QString& section) {
    return Read_Number(section, 1);
}
inline bool Write_Position(const QString& section, qint64 row) {
    return Write_Number(section, 1, row);
}
inline std::optional<int> Download_Counter() {
    return Read_Number(Section::URL, 1);
}
inline bool Write_Download_Counter(qint64 counter) {
    return Write_Number(Section::URL, 1, counter);
}

} // namespace Settings
