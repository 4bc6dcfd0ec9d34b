/*
 * Paints a row of column footers under a data grid's table view. Each visible column gets a cell
 * whose left edge and width come from the view's horizontal header, so the footer follows column
 * resizing and horizontal scrolling. Until setView is called, only the background is painted;
 * setView connects the header's resize and geometry signals and the horizontal scroll bar so that
 * each of them repaints the footer. Each cell's text comes from the grid's columnFooter.
 */
#include "controls/data_grid_footer.h"

#include "controls/data_grid.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace controls {

DataGridFooter::DataGridFooter(DataGrid* grid) : QWidget(grid), grid_(grid) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DataGridFooter::setView(QTableView* view) {
    view_ = view;
    QHeaderView* header = view->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this] { update(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { update(); });
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
}

void DataGridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Button));
    if (!view_)
        return;
    QHeaderView* header = view_->horizontalHeader();
    // The footer lines up with the header: same left offset (the row selector column).
    const int offset = view_->viewport()->geometry().left();
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    for (int column = 0; column < grid_->columnCount(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const int left = offset + header->sectionViewportPosition(column);
        const int size = header->sectionSize(column);
        // Skips zero-width columns and columns wholly outside the visible area, such as one
        // scrolled left past the row selector.
        if (size <= 0 || left > width() || left + size < offset)
            continue;
        const QRect cell(left, 1, size, height() - 1);
        painter.setPen(colours.color(QPalette::Mid));
        painter.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
        painter.setPen(colours.color(QPalette::ButtonText));
        // Clipping to the right of offset keeps text from a column partly scrolled under the row
        // selector out of the footer's left part.
        painter.setClipRect(QRect(offset, 0, width() - offset, height()));
        painter.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignCenter, grid_->columnFooter(column));
        painter.setClipping(false);
    }
}

} // namespace controls
