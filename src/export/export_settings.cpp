#include "export/export_settings.h"

#include "store/settings.h"
#include "store/utf8.h"

namespace exports {

namespace {

// The INI reader gives one character per stored byte.
QString storedText(const QString& value) {
    return UTF8::UTF8_To_Text(QByteArrayView(value.toLatin1()));
}

} // namespace

ExportSettings readExportSettings() {
    ExportSettings settings;
    const QString section = QString::fromLatin1(kExportSection);
    // Stored as UTF-8 bytes; no percent decoding, which would change an address.
    const QString icon = storedText(Settings::Read(section, kIconAddressKey));
    if (!icon.isEmpty())
        settings.iconAddress = icon;
    const QString description = storedText(Settings::Read(section, kDescriptionKey));
    if (!description.isEmpty())
        settings.description = description;
    return settings;
}

} // namespace exports
