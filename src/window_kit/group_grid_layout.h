#pragma once

#include "window_kit/selection_modes.h"

#include <QtGlobal>

namespace controls {
class DataGrid;
}

namespace window_kit {

// The name column of the main window's group grid.
constexpr int kMainGroupNameTwips = 2900;

// The columns of a group grid (tick, name, kind, channel count, number): the main window's
// group grid and the merge window's two grids. The tick and number columns are hidden. The
// name column's footer gives the number of group rows, the count column's the channels of
// the grid's playlist.
void layOutGroupGrid(controls::DataGrid* grid, int nameWidthTwips, int groupRows,
                     qint64 channelTotal);

// Shows or hides the tick column of a grid laid out by layOutGroupGrid with
// `nameWidthTwips`. While the ticks show, the name column gives up the room they take, so
// the kind and "Streams" headings stay in sight in a narrow grid.
void showGroupGridTicks(controls::DataGrid* grid, int nameWidthTwips, TickColumn column);

} // namespace window_kit
