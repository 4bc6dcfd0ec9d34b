#pragma once

#include <QString>

// The main window's caption: the program's title and the build's version. Both forms are
// built from the title the build defines, so a renamed build shows its own name everywhere.
namespace main_window {

// The caption set at start-up: the title, eight blanks, "   Version " and the version.
QString startupCaption();
// The caption set when a new playlist is created: the title with its first two words two
// blanks apart, "   Version " and the version. The two captions have always differed in
// their spacing, and users see both, so both are kept.
QString newPlaylistCaption();

} // namespace main_window
