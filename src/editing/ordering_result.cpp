/*
 * Answers where the windows place their cursor after a ticked-step walk; both give nullopt when
 * the walk tried no channel.
 */
#include "editing/ordering_result.h"

namespace editing {

std::optional<int> TickedStepResult::firstPosition() const {
    if (positions.isEmpty())
        return std::nullopt;
    return positions.first();
}

std::optional<int> TickedStepResult::firstNonZeroPosition() const {
    if (positions.isEmpty())
        return std::nullopt;
    for (const int position : positions) {
        if (position != 0)
            return position;
    }
    // For positions {0, 0} the loop finds nothing, so 0 comes back.
    return 0;
}

} // namespace editing
