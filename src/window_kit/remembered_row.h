#pragma once

namespace controls {
class DataGrid;
}

// The channel grids of the program share one remembered row in Settings.ini ([PozicijaK]
// 1): the current row counted from the first row on screen, written whenever a channel
// grid's current row changes and read back by the windows that put a grid on it again.
namespace window_kit {

// Writes the grid's current screen row; nothing when the grid has no current row.
void rememberChannelRow(const controls::DataGrid& grid);

// Makes the row at the remembered screen row current. A missing or unusable value, or a
// screen row past the last row, leaves the grid where it is.
void returnToRememberedChannelRow(controls::DataGrid& grid);

} // namespace window_kit
