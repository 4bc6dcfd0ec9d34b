#pragma once

class QObject;

namespace window_kit {

// Once `window` is destroyed, hands the heap memory left free back to the system. A tool
// window over a large playlist frees tens of thousands of small blocks (menu items, grid
// rows, name lists) when it closes; the allocator would otherwise keep them, and the
// program would stay as large as it was with the window open.
void returnMemoryWhenDestroyed(QObject* window);

} // namespace window_kit
