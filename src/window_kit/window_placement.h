#pragma once

class QWidget;

namespace window_kit {

// Puts a window, at its present size, in the middle of the screen's free area (the area
// without panels), where a desktop user expects a window to open. Call once the window
// has its size (menu bar room included).
void centreOnScreen(QWidget& window);

} // namespace window_kit
