/*
 * Reads the two test variables in builds defining KALVENTO_FENCE_TEST_HOOKS. Other builds use the
 * kernel's ABI unchanged and never fail a step.
 */
#include "player_fence/test_hooks.h"

#include <cstdlib>
#include <cstring>

namespace player_fence {

#ifdef KALVENTO_FENCE_TEST_HOOKS

int testedAbi(int kernelAbi) {
    const char* asked = std::getenv("KALVENTO_FENCE_ABI");
    if (!asked || !*asked)
        return kernelAbi;
    const int abi = std::atoi(asked);
    // Only an older ABI is taken. With a kernel of 4, "2" gives 2 and "7" gives 4, and text atoi
    // cannot read gives 0.
    return abi >= 0 && abi < kernelAbi ? abi : kernelAbi;
}

bool testBreaks(const char* step) {
    const char* asked = std::getenv("KALVENTO_FENCE_BREAK");
    return asked && std::strcmp(asked, step) == 0;
}

#else

int testedAbi(int kernelAbi) {
    return kernelAbi;
}

bool testBreaks(const char*) {
    return false;
}

#endif

} // namespace player_fence
