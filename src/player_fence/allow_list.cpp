#include "player_fence/allow_list.h"

#include <unistd.h>

#include <cstdlib>

namespace player_fence {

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
    return grants;
}

} // namespace player_fence
