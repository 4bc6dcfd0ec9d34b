#pragma once

// What the editor does in the player's child process between fork and exec. Only
// async-signal-safe calls: the editor's other threads may hold locks at the fork.
namespace player_fence {

// Leaves the editor's session (and with it the terminal that ran the editor, which a
// process of another session cannot push input into), ends the process with the editor,
// and marks every descriptor above the standard three close-on-exec, so the player gets
// none of those the editor itself inherited or opened. False when a step failed.
bool prepareChild();

} // namespace player_fence
