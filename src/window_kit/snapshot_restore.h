#pragma once

#include "window_kit/prompts/window_prompter.h"
#include "window_kit/window_hosts.h"

#include <functional>

namespace window_kit {

// The restore of the load snapshot that the tool windows offer: puts the playlist as last
// loaded back into the open playlist, then refreshes the calling window (`refreshOwn`) and
// the main window's grids and group menus, and says what happened. An empty snapshot says
// so and changes nothing; a failure changes nothing and is reported. True when restored.
bool restoreLoadSnapshot(WindowPrompter& prompter, MainWindowHost& host,
                         const std::function<void()>& refreshOwn);

} // namespace window_kit
