/*
 * Opens libVLC by its soname with every symbol bound at once and kept local to the handle. It then
 * looks up each listed function into the member of the same name.
 */
#include "player_process/vlc_library.h"

#include <dlfcn.h>

bool VlcLibrary::load(std::string& why) {
    void* library = ::dlopen(KALVENTO_LIBVLC_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = ::dlerror();
        why = error ? error : "libVLC cannot be loaded";
        return false;
    }
// The lookup stops at the first missing function and names it in `why`. Members found before it
// stay set, and later ones stay null.
#define KALVENTO_VLC_FIND(name)                                                                    \
    name = reinterpret_cast<decltype(name)>(::dlsym(library, #name));                              \
    if (!name) {                                                                                   \
        why = "libVLC lacks " #name;                                                               \
        return false;                                                                              \
    }
    KALVENTO_VLC_FUNCTIONS(KALVENTO_VLC_FIND)
#undef KALVENTO_VLC_FIND
    return true;
}
