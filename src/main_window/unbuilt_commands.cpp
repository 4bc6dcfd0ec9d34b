#include "main_window/unbuilt_commands.h"

namespace main_window {

const QSet<QString>& unbuiltCommands() {
    static const QSet<QString> names{
        // The channel and group editors.
        QStringLiteral("mnuEdit_all_groups"),
        QStringLiteral("cmdEdit_Groups"),
        QStringLiteral("mnuEdit_all_channels"),
        QStringLiteral("cmdEdit_Channels"),

        // The channel explorer and the search window.
        QStringLiteral("cmdChannel_Explorer"),
        QStringLiteral("mnuSearch_channel"),
        QStringLiteral("cmdChannel_find"),

        // The merge window.
        QStringLiteral("mnuMerge_playlist"),
        QStringLiteral("cmdMerge"),

        // The logo archive editor.
        QStringLiteral("mnuLogo_editor"),
    };
    return names;
}

} // namespace main_window
