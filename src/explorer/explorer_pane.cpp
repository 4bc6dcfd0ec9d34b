/*
 * Maps the pane's current grid position to its store row id, -1 when out of range.
 */
#include "explorer/explorer_pane.h"

#include "controls/lazy_sql_model.h"

qint64 ExplorerPane::currentRowid() const {
    const int row = data()->AbsolutePosition();
    if (row < 0 || row >= data()->RecordCount())
        return -1;
    return data()->model()->rowId(row);
}
