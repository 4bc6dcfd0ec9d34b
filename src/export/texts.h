#pragma once

#include <QString>

namespace exports {

// Key k of section S of the language file in use, decoded; "" when missing.
QString languageText(const QString& section, int key);

// Key k of section S of Settings.ini in the program folder, as stored; "" when missing.
QString settingText(const QString& section, int key);

} // namespace exports
