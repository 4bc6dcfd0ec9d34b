#include "main_window/unbuilt_commands.h"

namespace main_window {

const QSet<QString>& unbuiltCommands() {
    // Every command's window is built; a command whose window is still to come is listed
    // here by its control's name and stays disabled until then.
    static const QSet<QString> names{};
    return names;
}

} // namespace main_window
