#include "app/windows.h"

#include "main_window/startup.h"

namespace app {

bool Windows::start(store::ProgramFolderLock& lock) {
    return main_window::startEditor(main_, lock);
}

} // namespace app
