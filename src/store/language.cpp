#include "store/language.h"

#include "store/ini_handling.h"
#include "store/program_file.h"
#include "store/settings.h"
#include "store/utf8.h"

#include <QFileInfo>

namespace Funkcije {

namespace {

QString& languageFileName() {
    static QString name;
    return name;
}

QString& languageFile() {
    static QString path;
    return path;
}

} // namespace

QString Language_File_Name() {
    return languageFileName();
}

void Set_Language_File_Name(const QString& fileName) {
    languageFileName() = fileName;
}

QString Language_File() {
    const QString path =
        languageFile().isEmpty() ? Language_File_Path(languageFileName()) : languageFile();
    // A file too large or not text would blank the captions, the way to another language
    // among them: the English texts built into the program stand in (start-up says so).
    const INIhandling::FileState state = INIhandling::Check_File(path);
    if (state == INIhandling::FileState::TooLarge || state == INIhandling::FileState::NotText)
        return Built_In_Language_File();
    return path;
}

QString Built_In_Language_File() {
    return QStringLiteral(":/builtin/English.lng");
}

void Set_Language_File(const QString& path) {
    languageFile() = path;
}

QString Language_File_Path(const QString& fileName) {
    const QString english = store::programFile(QStringLiteral("English.lng"));
    if (fileName.isEmpty())
        return english;
    // Not every language offered ships with a file yet. A missing one would blank almost
    // every caption, the way back to another language included, so it reads as English;
    // the choice itself is kept and takes effect once its file is there.
    const QString chosen = store::programFile(fileName);
    return QFileInfo::exists(chosen) ? chosen : english;
}

void Update_Language_File() {
    languageFile() = Language_File_Path(languageFileName());
}

QString Stored_Language_File_Name() {
    return UTF8::Decode_UTF8(Settings::Language_Name());
}

} // namespace Funkcije

namespace Language {

QString Text(const QString& section, int key) {
    return Text(section, QString::number(key));
}

QString Text(const QString& section, const QString& key) {
    return UTF8::Decode_UTF8(INIhandling::Read_Ini(section, key, Funkcije::Language_File()));
}

QString Tooltip(const QString& section, int key) {
    return QStringLiteral("  ") + Text(section, key) + QStringLiteral("  ");
}

QString Grid_Font_Name() {
    const QString name = INIhandling::Read_Ini(QStringLiteral("Fonts"), QStringLiteral("1"),
                                               Funkcije::Language_File());
    return name.isEmpty() ? QStringLiteral("Arial") : name;
}

double Grid_Font_Size() {
    bool ok = false;
    const double size = INIhandling::Read_Ini(QStringLiteral("Fonts"), QStringLiteral("2"),
                                              Funkcije::Language_File())
                            .trimmed()
                            .toDouble(&ok);
    return ok && size > 0 ? size : 10.0;
}

} // namespace Language
