/*
 * Holds one pointer per libVLC function the player calls, each null until `load` fills it. A
 * single X-macro list both declares the members here and drives the lookups in `load`, so adding a
 * function takes only one X line. Callers must check `load` before calling any member, because a
 * failed load leaves some of them null.
 */
#pragma once

#include <vlc/vlc.h>

#include <string>

// libVLC, opened by name once the process has fenced itself: linked at build time, it would
// be loaded before main() runs, before the fence.
struct VlcLibrary {
// Each name must be a function declared in vlc/vlc.h. Its pointer type is taken from that
// declaration, and the same text is the symbol looked up.
#define KALVENTO_VLC_FUNCTIONS(X)                                                                  \
    X(libvlc_new)                                                                                  \
    X(libvlc_log_set)                                                                              \
    X(libvlc_media_player_new)                                                                     \
    X(libvlc_media_player_set_xwindow)                                                             \
    X(libvlc_video_set_mouse_input)                                                                \
    X(libvlc_video_set_key_input)                                                                  \
    X(libvlc_media_new_location)                                                                   \
    X(libvlc_media_player_set_media)                                                               \
    X(libvlc_media_release)                                                                        \
    X(libvlc_media_player_play)                                                                    \
    X(libvlc_media_player_get_state)                                                               \
    X(libvlc_media_player_has_vout)                                                                \
    X(libvlc_media_player_get_media)                                                               \
    X(libvlc_media_get_stats)                                                                      \
    X(libvlc_media_player_set_pause)                                                               \
    X(libvlc_audio_set_volume)                                                                     \
    X(libvlc_audio_set_mute)
// For example, this expands to decltype(&::libvlc_new) libvlc_new = nullptr. Inside the struct,
// the member hides the global function, so calls through the struct use the loaded pointer.
#define KALVENTO_VLC_POINTER(name) decltype(&::name) name = nullptr;
    KALVENTO_VLC_FUNCTIONS(KALVENTO_VLC_POINTER)
#undef KALVENTO_VLC_POINTER

    // Opens the library and finds every function; false and `why` when it cannot.
    bool load(std::string& why);
};
