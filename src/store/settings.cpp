/*
 * Reads and writes keys of Settings.ini through INIhandling, with the section name and the key
 * number turned into text on each call. Typed helpers build on Read and Write: numbers are stored
 * with a leading blank when not negative, and column shown-flags and widths fall back to defaults
 * when a key is missing or empty.
 */
#include "store/settings.h"

#include "store/ini_handling.h"
#include "store/program_file.h"
#include "store/program_folder.h"

namespace Funkcije {

QString Settings_File() {
    return store::programFile(QStringLiteral("Settings.ini"));
}

} // namespace Funkcije

namespace Settings {

namespace {

// Indexed by column number minus one, in twips.
constexpr int kDefaultWidths[kOptionalColumns] = {3200, 3200, 3200, 7000, 7000, 3200};

std::optional<double> asNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

QString Read(const QString& section, int key) {
    return INIhandling::Read_Ini(section, QString::number(key), Funkcije::Settings_File());
}

bool Write(const QString& section, int key, const QString& value) {
    return INIhandling::Write_Ini(section, QString::number(key), value, Funkcije::Settings_File());
}

// 3 becomes " 3" and -3 becomes "-3".
QString Number_Text(qint64 number) {
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

// Trimming drops the leading blank. A number outside int's range makes toInt fail, so it reads as
// nothing.
std::optional<int> Read_Number(const QString& section, int key) {
    bool ok = false;
    const int value = Read(section, key).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

bool Write_Number(const QString& section, int key, qint64 number) {
    return Write(section, key, Number_Text(number));
}

QString Language_Name() {
    return Read(QString::fromLatin1(Section::Jezik));
}

bool Write_Language_Name(const QString& fileName) {
    return Write(QString::fromLatin1(Section::Jezik), 1, fileName);
}

bool Write_Window_Size(int widthTwips, int heightTwips) {
    // Both keys are written even if the first write fails; the result is true only when both
    // succeed.
    const bool width = Write(QString::fromLatin1(Section::Width), 1, QString::number(widthTwips));
    const bool height =
        Write(QString::fromLatin1(Section::Height), 1, QString::number(heightTwips));
    return width && height;
}

int Default_Column_Width(int column) {
    // A column number out of range falls back to the first default, 3200.
    if (column < 1 || column > kOptionalColumns)
        return kDefaultWidths[0];
    return kDefaultWidths[column - 1];
}

std::optional<double> Column_Shown_Value(int column) {
    return asNumber(Read(QString::fromLatin1(Section::Prikaz), column));
}

bool Column_Shown(int column) {
    const std::optional<double> value = Column_Shown_Value(column);
    // "1" or "1.0" shows the column, "0" hides it, and "" or "abc" shows it.
    return !value || *value == 1.0;
}

QString Column_Width_Text(int column) {
    const QString text = Read(QString::fromLatin1(Section::Sirina), column);
    // Only an empty text is replaced: for column 4 that gives "7000", while a stored "x" is
    // returned as it is.
    return text.isEmpty() ? QString::number(Default_Column_Width(column)) : text;
}

std::optional<double> Column_Width(int column) {
    return asNumber(Column_Width_Text(column));
}

} // namespace Settings
