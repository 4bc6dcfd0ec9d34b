#pragma once

// What a test build lets its tests simulate in the fence: a kernel of an older Landlock ABI
// (KALVENTO_FENCE_ABI=<n>, at most what the kernel has) and a step that fails once a
// namespace is entered (KALVENTO_FENCE_BREAK=<step>). Other builds know neither variable.
namespace player_fence {

// The Landlock ABI to use given the kernel's.
int testedAbi(int kernelAbi);
// Whether the test asks `step` to fail.
bool testBreaks(const char* step);

} // namespace player_fence
