#pragma once

#include <QWidget>

class QTableView;

namespace controls {

class DataGrid;

// The footer row of a data grid: one text under each visible column, following the
// columns' widths and the horizontal scroll.
class DataGridFooter : public QWidget {
    Q_OBJECT
public:
    explicit DataGridFooter(DataGrid* grid);
    void setView(QTableView* view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DataGrid* grid_;
    QTableView* view_ = nullptr;
};

} // namespace controls
