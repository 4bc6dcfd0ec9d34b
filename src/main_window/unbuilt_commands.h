#pragma once

#include <QSet>
#include <QString>

namespace main_window {

// Menu items and buttons of the main window (by object name) whose window or command is
// not built yet. They stay disabled whatever the enabling sets say, so that no command
// looks as if it were there and silently does nothing. The change that builds a window
// wires its commands and takes their names out of this list, and nothing else.
const QSet<QString>& unbuiltCommands();

} // namespace main_window
