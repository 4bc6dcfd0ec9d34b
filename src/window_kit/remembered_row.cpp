/*
 * Saves and restores a channel grid's current row as an offset from its top visible row, in the
 * PozicijaK section of Settings.
 */
#include "window_kit/remembered_row.h"

#include "controls/data_grid.h"
#include "store/settings.h"

#include <QTableView>

namespace window_kit {

namespace {

QString section() {
    return QString::fromLatin1(Settings::Section::PozicijaK);
}

} // namespace

void rememberChannelRow(const controls::DataGrid& grid) {
    const controls::DataSource* data = grid.dataSource();
    // A negative absolute position means no current row, so nothing is written and the earlier
    // value stays.
    if (!data || data->AbsolutePosition() < 0)
        return;
    Settings::Write_Position(section(), grid.visibleRowPosition());
}

void returnToRememberedChannelRow(controls::DataGrid& grid) {
    controls::DataSource* data = grid.dataSource();
    const std::optional<int> screenRow = Settings::Position(section());
    if (!data || !screenRow || *screenRow < 0)
        return;
    const int top = grid.view()->rowAt(0);
    // The offset is applied to whatever row is now at the top: a top row of 10 and a stored 3 make
    // row 13 current. An empty view's -1 counts as 0.
    const int row = (top < 0 ? 0 : top) + *screenRow;
    if (row < data->RecordCount())
        data->setAbsolutePosition(row);
}

} // namespace window_kit
