#pragma once

#include <QString>

// The language file in use and the texts read from it. A language file is an INI file of the
// program folder whose values are UTF-8 with optional percent escapes; the file is read once
// and kept until it changes.
namespace Funkcije {

// File name (no folder) of the chosen language file; "" when no language is chosen.
QString Language_File_Name();
void Set_Language_File_Name(const QString& fileName);

// Full path of the language file in use. Until a window has fixed it (Update_Language_File)
// it is the path that the chosen name gives, so no text is ever read from nowhere. When
// that file is too large or not text, the built-in English texts.
QString Language_File();
// The English texts built into the program.
QString Built_In_Language_File();
void Set_Language_File(const QString& path);

// The path rule: the chosen file of the program folder, or English.lng when none is chosen
// or the chosen file is missing.
QString Language_File_Path(const QString& fileName);

// Language_File := the path rule applied to Language_File_Name (what a translation does first).
void Update_Language_File();

// The language name stored in the settings, decoded: what start-up puts into
// Language_File_Name.
QString Stored_Language_File_Name();

} // namespace Funkcije

namespace Language {

// The text at `key` of `section` in the language file in use, decoded; "" when the file,
// the section or the key is missing.
QString Text(const QString& section, int key);
QString Text(const QString& section, const QString& key);

// The same text as a tooltip: two blanks on each side.
QString Tooltip(const QString& section, int key);

// The grid font of the tool windows, used as stored (not decoded): the font name of
// [Fonts] 1 ("Arial" when missing or empty) and the size in points of [Fonts] 2 (10 when
// missing, empty or not a number).
QString Grid_Font_Name();
double Grid_Font_Size();

} // namespace Language
