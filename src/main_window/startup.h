#pragma once

class Glavna;
namespace store {
class ProgramFolderLock;
}

namespace main_window {

// Starts the editor on the program folder: takes the folder's lock (kept by the caller for
// the whole run, so it outlasts the compaction at exit), loads the main window and shows
// it. When another editor holds the folder, or the store cannot be opened, it says so
// through the window's prompter and returns false: the program then ends. A store that
// can only be read is shown, after a warning that names the file; a damaged one is
// found by a check that runs beside the shown window, and named in a warning.
bool startEditor(Glavna& window, store::ProgramFolderLock& lock);

} // namespace main_window
