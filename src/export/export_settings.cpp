#include "export/export_settings.h"

#include "export/texts.h"
#include "store/utf8.h"

namespace exports {

ExportSettings readExportSettings() {
    ExportSettings settings;
    const QString section = QString::fromLatin1(kExportSection);
    // Stored as UTF-8 bytes like every text file of the program folder.
    const QString icon = UTF8::Decode_UTF8(settingText(section, kIconAddressKey));
    if (!icon.isEmpty())
        settings.iconAddress = icon;
    const QString description = UTF8::Decode_UTF8(settingText(section, kDescriptionKey));
    if (!description.isEmpty())
        settings.description = description;
    return settings;
}

} // namespace exports
