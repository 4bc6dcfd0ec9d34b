#pragma once

#include <QString>

// The windows' access to the language in use. Every read goes to the file again
// (nothing cached), so a change by another window is seen.
namespace window_kit {

// The chosen language file's name ("" = none chosen) and the full path in use.
QString languageFileName();
void setLanguageFileName(const QString& name);
QString languageFile();
// Applies the path rule: the chosen file, or English.lng when none is chosen or the chosen
// file is missing.
void fixLanguageFile();

// [section] key of the language file in use, decoded; "" when missing.
QString languageText(const QString& section, int key);

// The build's version as major.minor.revision.
QString versionText();

} // namespace window_kit
