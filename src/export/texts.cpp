#include "export/texts.h"

#include "store/ini_handling.h"
#include "store/program_folder.h"
#include "store/utf8.h"

namespace exports {

namespace {

QString settingsFile() {
    return store::ProgramFolder::file(QStringLiteral("Settings.ini"));
}

// The language file in use: the chosen one of the program folder, English.lng when none is
// chosen.
// TODO: switch to Funkcije::Language_File() once the language module is in the store.
QString languageFile() {
    const QString chosen = UTF8::Decode_UTF8(
        INIhandling::Read_Ini(QStringLiteral("Jezik"), QStringLiteral("1"), settingsFile()));
    return store::ProgramFolder::file(chosen.isEmpty() ? QStringLiteral("English.lng") : chosen);
}

} // namespace

QString languageText(const QString& section, int key) {
    return UTF8::Decode_UTF8(INIhandling::Read_Ini(section, QString::number(key), languageFile()));
}

QString settingText(const QString& section, int key) {
    return INIhandling::Read_Ini(section, QString::number(key), settingsFile());
}

} // namespace exports
