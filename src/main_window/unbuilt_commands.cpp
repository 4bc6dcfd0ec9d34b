#include "main_window/unbuilt_commands.h"

namespace main_window {

const QSet<QString>& unbuiltCommands() {
    static const QSet<QString> names{
        // The channel and group editors.
        QStringLiteral("mnuEdit_all_groups"),
        QStringLiteral("cmdEdit_Groups"),
        QStringLiteral("mnuEdit_all_channels"),
        QStringLiteral("cmdEdit_Channels"),
    };
    return names;
}

} // namespace main_window
