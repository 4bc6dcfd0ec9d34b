#include "player_fence/fence.h"

namespace player_fence {

Report shutIn(const Relay&, const std::vector<std::string>&)
{
    Report report;
    report.why = "the fence is not built yet";
    return report;
}

} // namespace player_fence
