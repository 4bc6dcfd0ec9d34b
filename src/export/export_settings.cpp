#include "export/export_settings.h"

#include "export/texts.h"

namespace exports {

ExportSettings readExportSettings() {
    ExportSettings settings;
    const QString section = QString::fromLatin1(kExportSection);
    const QString icon = settingText(section, kIconAddressKey);
    if (!icon.isEmpty())
        settings.iconAddress = icon;
    const QString description = settingText(section, kDescriptionKey);
    if (!description.isEmpty())
        settings.description = description;
    return settings;
}

} // namespace exports
