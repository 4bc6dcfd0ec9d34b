#pragma once

#include <QAccessible>
#include <QAccessibleObject>
#include <QHash>
#include <QPair>

class QTableView;

namespace controls {

// What screen readers and UI automation see of a data grid's rows: the table Qt shows for a
// table view (a corner, the column and row headings and the cells, numbered as the view
// numbers them in its focus and selection events), except that a cell the model offers as
// a tick box reads as a check box, ticked or not. Qt's own table shows it as a plain cell
// and its AT-SPI bridge never sends "checkable", so an unticked box would read as an empty
// cell.
//
// Cells are made when first asked for and kept under stable ids until the model is reset
// or its rows or columns change, so a million-row grid costs nothing until read. A cell
// stands for a place (row, column) and reads the model afresh each time: one kept across a
// reload that the view did not report reads the row now there, or is no longer valid.
//
// Nothing here writes the store: a tick box is ticked through the grid, as a user does (a
// click, or Space on the current row), so a cell offers no action that could go around a
// busy window; and a cell's text cannot be set.
class DataGridAccessible : public QAccessibleObject, public QAccessibleTableInterface {
public:
    explicit DataGridAccessible(QTableView* view);
    ~DataGridAccessible() override;

    // The view, null once it is being destroyed.
    QTableView* view() const;

    bool isValid() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    QRect rect() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // The child at a place: row -1 is the column headings, column -1 the row headings,
    // both the corner. Null when the place is outside the table.
    QAccessibleInterface* childAtPlace(int row, int column) const;

private:
    // The child number of a place, as the view numbers it: both headings count, shown or not.
    int childIndex(int row, int column) const;
    // Selects or unselects a row (along Qt::Horizontal) or a column as the view's rules allow.
    bool changeLineSelection(Qt::Orientation along, int line, bool select);
    // Forgets every child made so far; their ids no longer answer.
    void forgetChildren();
    // Tells the screen reader of each box it has met in the rows and columns given whose
    // tick changed since.
    void reportTicks(int firstRow, int lastRow, int firstColumn, int lastColumn);

    mutable QHash<QPair<int, int>, QAccessible::Id> children_;
};

// Makes every data grid's view answer through DataGridAccessible; safe to call often.
void installDataGridAccessibility();

} // namespace controls
