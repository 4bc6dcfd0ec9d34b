// Windows laid out by design coordinates keep those coordinates for the area under their
// menu bar: the bar takes its own strip at the top and the window grows by its height.
#pragma once

class QMenuBar;
class QWidget;

namespace window_kit {

// Call once every control is placed and before a resizer records their places.
void makeRoomForMenuBar(QWidget& window, QMenuBar& bar);

} // namespace window_kit
