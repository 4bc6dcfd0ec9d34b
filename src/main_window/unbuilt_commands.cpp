#include "main_window/unbuilt_commands.h"

namespace main_window {

const QSet<QString>& unbuiltCommands() {
    static const QSet<QString> names{
        // The channel explorer and the search window.
        QStringLiteral("mnuSearch_channel"),
        QStringLiteral("cmdChannel_find"),
    };
    return names;
}

} // namespace main_window
