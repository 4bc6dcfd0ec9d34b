#pragma once

#include <QString>

namespace exports {

// The two texts of the receiver exports that the user may change in Settings.ini:
//   [Export] 1  address of the service icon in the Samsung file   (default "icon.ico")
//   [Export] 2  description line of every channel in Openbox feeds (default "IPTV")
// A missing or empty key gives the default.
struct ExportSettings {
    QString iconAddress = defaultIconAddress();
    QString description = defaultDescription();

    static QString defaultIconAddress() { return QStringLiteral("icon.ico"); }
    static QString defaultDescription() { return QStringLiteral("IPTV"); }
};

inline constexpr char kExportSection[] = "Export";
inline constexpr int kIconAddressKey = 1;
inline constexpr int kDescriptionKey = 2;

// Reads both from Settings.ini of the program folder.
ExportSettings readExportSettings();

} // namespace exports
