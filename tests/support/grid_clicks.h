#pragma once

// A user's click on a grid's tick box: a real mouse press and release on the viewport, at
// the check indicator the style draws in the cell (header only: the widget tests use it).
#include "controls/data_grid.h"

#include <QAbstractItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QWindow>
#include <QtTest>

namespace grid_clicks {

// The tick box of `row` in `column`, in viewport coordinates, scrolled into sight.
inline QRect tickBox(controls::DataGrid* grid, int row, int column = 0) {
    QTableView* view = grid->view();
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
}

// Clicks the tick box of `row`; false when the row has no box on screen.
inline bool clickTickBox(controls::DataGrid* grid, int row, int column = 0) {
    const QRect box = tickBox(grid, row, column);
    if (!box.isValid() || !grid->view()->viewport()->rect().contains(box.center()))
        return false;
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, box.center());
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    return true;
}

// A user's double click at `at` of the grid's viewport, given to the window as the
// window system does (press, release, press, release): Qt makes the double click event
// of the second press, as it does for a real mouse.
inline void doubleClickAt(controls::DataGrid* grid, QPoint at) {
    QWidget* viewport = grid->view()->viewport();
    QWindow* window = viewport->window()->windowHandle();
    QTest::mouseDClick(window, Qt::LeftButton, {},
                       window->mapFromGlobal(viewport->mapToGlobal(at)));
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

} // namespace grid_clicks
