/*
 * Thin wrappers that give the windows the language file and texts from Funkcije and Language, plus
 * the dotted version string.
 */
#include "window_kit/texts.h"

#include "store/language.h"

namespace window_kit {

QString languageFileName() {
    return Funkcije::Language_File_Name();
}

void setLanguageFileName(const QString& name) {
    Funkcije::Set_Language_File_Name(name);
}

QString languageFile() {
    return Funkcije::Language_File();
}

void fixLanguageFile() {
    Funkcije::Update_Language_File();
}

QString languageText(const QString& section, int key) {
    return Language::Text(section, key);
}

QString versionText() {
    // The build macros give, for example, "2.4.1" from major 2, minor 4 and patch 1.
    return QStringLiteral("%1.%2.%3")
        .arg(KALVENTO_VERSION_MAJOR)
        .arg(KALVENTO_VERSION_MINOR)
        .arg(KALVENTO_VERSION_PATCH);
}

} // namespace window_kit
