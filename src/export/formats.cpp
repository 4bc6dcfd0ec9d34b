/*
 * Maps each Format to the save dialog it opens and to a short display name; every dialog is built
 * through dialogFor, which derives both the filter and the default extension from one pattern.
 */
#include "export/formats.h"

namespace exports {

namespace {

// A save dialog of one file pattern: the pattern first, then all files. A name typed
// without an extension gets the pattern's own ("list" becomes "list.m3u" under "*.m3u").
FormatInfo dialogFor(const char* pattern, const char* fileName, bool needsGroupRows) {
    const QString own = QString::fromLatin1(pattern);
    FormatInfo info;
    info.title = QStringLiteral("Select File");
    info.filter = QStringLiteral("Apps (%1);;All files (*.*)").arg(own);
    // Takes everything after the first dot: "*.m3u" gives "m3u", "*.feed" gives "feed".
    info.defaultExtension = own.mid(own.indexOf(QLatin1Char('.')) + 1);
    info.fileName = QString::fromLatin1(fileName);
    info.needsGroupRows = needsGroupRows;
    return info;
}

} // namespace

FormatInfo formatInfo(Format format) {
    switch (format) {
    case Format::M3U:
        // An empty file name: the M3U save is the only format that carries no file name.
        return dialogFor("*.m3u", "", true);
    case Format::Enigma2:
        return dialogFor("*.tv", "userbouquet.iptv.tv", true);
    case Format::Samsung:
        return dialogFor("*.xml", "nStream.xml", false);
    case Format::Openbox:
        return dialogFor("*.feed", "internettv.feed", true);
    case Format::OpticumHD:
        return dialogFor("*.cfg", "lumotv-playlist.cfg", false);
    case Format::LG:
        // LG and Openbox X5 carry the same file name, and Azbox shares their "*.txt" pattern.
        return dialogFor("*.txt", "lumotv-playlist.txt", false);
    case Format::Azbox:
        return dialogFor("*.txt", "azbox.txt", true);
    case Format::OpenboxX5:
        return dialogFor("*.txt", "lumotv-playlist.txt", true);
    }
    // Reached only for a value outside the enum.
    return {};
}

QString formatName(Format format) {
    switch (format) {
    case Format::M3U:
        return QStringLiteral("M3U");
    case Format::Enigma2:
        return QStringLiteral("Enigma2");
    case Format::Samsung:
        return QStringLiteral("Samsung");
    case Format::Openbox:
        return QStringLiteral("Openbox");
    case Format::OpticumHD:
        return QStringLiteral("Opticum_HD");
    case Format::LG:
        return QStringLiteral("LG");
    case Format::Azbox:
        return QStringLiteral("Azbox");
    case Format::OpenboxX5:
        return QStringLiteral("Openbox_X5");
    }
    return {};
}

} // namespace exports
