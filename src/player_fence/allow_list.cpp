#include "player_fence/allow_list.h"

#include <unistd.h>

#include <cstdlib>

namespace player_fence {

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALVENTO_FENCE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KALVENTO_FENCE_SANITIZED 1
#endif

// The suppression files the sanitizers' options name. Some sanitizer runtimes read them only
// when a report is due, at exit, long after the fence is up. Only sanitized builds read them.
std::vector<std::string> sanitizerSuppressions() {
    std::vector<std::string> files;
#ifdef KALVENTO_FENCE_SANITIZED
    for (const char* variable : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* options = std::getenv(variable);
        if (!options)
            continue;
        const std::string text = options;
        const std::string key = "suppressions=";
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
            at += key.size();
            const std::size_t end = text.find_first_of(": \t\n,", at);
            std::string path = text.substr(at, end == std::string::npos ? end : end - at);
            if (path.size() >= 2 && (path.front() == '"' || path.front() == '\''))
                path = path.substr(1, path.size() - 2);
            if (!path.empty())
                files.push_back(path);
        }
    }
#endif
    return files;
}

} // namespace

std::vector<Grant> playerGrants(const std::vector<std::string>& readable) {
    using Access = Grant::Access;
    std::vector<Grant> grants = {
        // Programs' libraries and data; /lib* are links into /usr on merged systems.
        {"/usr"},
        {"/lib"},
        {"/lib64"},
        {"/lib32"},
        {"/libx32"},
        // Of /etc only what the loader, fonts, locale, time and sound read: not all of it,
        // which holds the password hashes a player left as root could read.
        {"/etc/ld.so.cache"},
        {"/etc/ld.so.conf"},
        {"/etc/ld.so.conf.d"},
        {"/etc/ld.so.preload"},
        {"/etc/fonts"},
        {"/etc/locale.alias"},
        {"/etc/localtime"},
        {"/etc/timezone"},
        {"/etc/alsa"},
        {"/etc/asound.conf"},
        {"/etc/pulse"},
        {"/etc/drirc"},
        {"/etc/glvnd"},
        {"/etc/vdpau_wrapper.cfg"},
        {"/etc/gai.conf"},
        {"/etc/host.conf"},
        {"/etc/hosts"},
        {"/etc/nsswitch.conf"},
        {"/etc/mime.types"},
        {"/var/cache/fontconfig"},
        // This process's own entries (maps, status, tasks: the sanitizers and libVLC read
        // them), and the processor and memory descriptions.
        {"/proc/" + std::to_string(::getpid())},
        {"/proc/cpuinfo"},
        {"/proc/meminfo"},
        {"/sys/devices/system/cpu"},
        {"/dev/null", Access::ReadWrite},
        {"/dev/zero"},
        {"/dev/urandom"},
        {"/dev/random"},
        {"/dev/snd", Access::ReadWrite},
        {"/dev/dri", Access::ReadWrite},
        // The X11 sockets' folder; the sockets themselves are reached by path whatever the
        // rules say.
        {"/tmp/.X11-unix"},
    };
    // The X server's key for this session: the player draws into the editor's window.
    if (const char* authority = std::getenv("XAUTHORITY"); authority && *authority)
        grants.push_back({authority});
    else if (const char* home = std::getenv("HOME"); home && *home)
        grants.push_back({std::string(home) + "/.Xauthority"});
    for (const std::string& path : readable)
        grants.push_back({path});
    for (const std::string& path : sanitizerSuppressions())
        grants.push_back({path});
    return grants;
}

} // namespace player_fence
