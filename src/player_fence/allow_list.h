#pragma once

#include "player_fence/landlock_rules.h"

#include <string>
#include <vector>

namespace player_fence {

// What a player process may touch once fenced: read libVLC, its plugins and the libraries
// they load, the fonts, locale and sound configuration, its own entries of /proc and the
// processor description; read and write the null device and the sound and graphics devices;
// plus `readable` (its own folder, libVLC's plugin folder). Nothing of the user's home, no
// other process's /proc, nothing executable.
std::vector<Grant> playerGrants(const std::vector<std::string>& readable);

} // namespace player_fence
