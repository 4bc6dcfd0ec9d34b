#include "export/formats.h"

namespace exports {

namespace {

QString filterFor(const char* pattern) {
    const QString own = QString::fromLatin1(pattern);
    return QStringLiteral("Apps (%1);;All files (*.*)").arg(own);
}

} // namespace

FormatInfo formatInfo(Format format) {
    const QString title = QStringLiteral("Select File");
    const QString txt = QStringLiteral("txt");
    switch (format) {
    case Format::M3U:
        return {title, filterFor("*.m3u"), txt, QString(), true};
    case Format::Enigma2:
        return {title, filterFor("*.tv"), txt, QStringLiteral("userbouquet.iptv.tv"), true};
    case Format::Samsung:
        return {title, filterFor("*.xml"), QStringLiteral("xml"), QStringLiteral("nStream.xml"),
                false};
    case Format::Openbox:
        return {title, filterFor("*.feed"), txt, QStringLiteral("internettv.feed"), true};
    case Format::OpticumHD:
        return {title, filterFor("*.cfg"), QStringLiteral("cfg"),
                QStringLiteral("lumotv-playlist.cfg"), false};
    case Format::LG:
        return {title, filterFor("*.txt"), txt, QStringLiteral("lumotv-playlist.txt"), false};
    case Format::Azbox:
        return {title, filterFor("*.txt"), txt, QStringLiteral("azbox.txt"), true};
    case Format::OpenboxX5:
        return {title, filterFor("*.txt"), txt, QStringLiteral("lumotv-playlist.txt"), true};
    }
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
