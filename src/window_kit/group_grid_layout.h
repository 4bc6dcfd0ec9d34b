#pragma once

#include <QtGlobal>

namespace controls {
class DataGrid;
}

namespace window_kit {

// The columns of a group grid (tick, name, kind, channel count, number): the main window's
// group grid and the merge window's two grids. The tick and number columns are hidden. The
// name column's footer gives the number of group rows, the count column's the channels of
// the grid's playlist.
void layOutGroupGrid(controls::DataGrid* grid, int nameWidthTwips, int groupRows,
                     qint64 channelTotal);

} // namespace window_kit
