/*
 * Makes the table view inside a DataGrid readable to screen readers. A factory attaches a
 * DataGridAccessible to any QTableView whose parent widget is a DataGrid. That interface shows the
 * model's cells, the row and column headings and the corner as children, laid out on a grid one
 * row and one column wider than the model. Children are made on demand by childAtPlace, registered
 * with QAccessible and cached by place in children_. A reload, or rows or columns that came or
 * went, throws them all away, while a data change only re-announces tick boxes that flipped.
 * Selection requests from assistive tools pass through changeLineSelection, which keeps the view's
 * selection mode and behaviour. Every member reaches the view through liveView, so once the table
 * starts to be destroyed they all answer empty or invalid.
 */
#include "controls/data_grid_accessible.h"

#include "controls/data_grid.h"

#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include <mutex>

namespace controls {
namespace {

// The view while it is one: from the start of its destruction a widget no longer is a table
// view, and nothing of it may be read then.
QTableView* liveView(QObject* object) {
    // qobject_cast also yields null for a null object, so a QPointer that was cleared and a view
    // being torn down both read as no view.
    return qobject_cast<QTableView*>(object);
}

// Null for a null view, so calls like modelOf(view()) need no separate check of the view first.
QAbstractItemModel* modelOf(const QTableView* view) {
    return view ? view->model() : nullptr;
}

// One child of a grid's table: a place in it, row -1 for the column headings and column -1
// for the row headings.
class GridChild : public QAccessibleInterface {
public:
    GridChild(QTableView* view, int row, int column) : view_(view), row_(row), column_(column) {}

    int row() const { return row_; }
    int column() const { return column_; }
    QTableView* view() const { return liveView(view_.data()); }

    // No QObject stands behind a child: it lives only through the id it was registered under,
    // which DataGridAccessible deletes.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        QTableView* table = view();
        return table ? QAccessible::queryAccessibleInterface(table) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // Null when the table is gone or its interface is not a DataGridAccessible, so every caller
    // checks it before use.
    DataGridAccessible* grid() const { return dynamic_cast<DataGridAccessible*>(parent()); }

    // A QPointer, so it turns null once the table is deleted; view() goes further and reads null
    // from the start of the destruction.
    QPointer<QTableView> view_;
    const int row_;
    const int column_;
};

// A cell of the rows; a box the model offers for ticking reads as a check box.
class GridCell : public GridChild,
                 public QAccessibleTableCellInterface,
                 public QAccessibleActionInterface {
public:
    // toldTick_ starts at the tick the cell has when it is made, so the first change reported is
    // one made after that; an invalid index reads as unticked.
    GridCell(QTableView* view, int row, int column)
        : GridChild(view, row, column), toldTick_(ticked()) {}

    QModelIndex index() const {
        QTableView* table = view();
        QAbstractItemModel* model = modelOf(table);
        // Without a view or model the index is invalid, and every member built on index() then
        // answers empty or false.
        return model ? model->index(row_, column_, table->rootIndex()) : QModelIndex();
    }
    // The model offers the cell as a box the user ticks.
    bool isBox() const {
        const QModelIndex at = index();
        return (at.flags() & Qt::ItemIsUserCheckable) && at.data(Qt::CheckStateRole).isValid();
    }
    // An absent check state converts to 0, so a cell that is no box reads as unticked.
    bool ticked() const { return index().data(Qt::CheckStateRole).toInt() == Qt::Checked; }

    // Whether the tick changed since the screen reader was last told; remembers it as told.
    bool tickChangedSinceTold() {
        const bool now = ticked();
        if (now == toldTick_)
            return false;
        toldTick_ = now;
        return true;
    }

    bool isValid() const override { return index().isValid(); }
    QAccessible::Role role() const override {
        return isBox() ? QAccessible::CheckBox : QAccessible::Cell;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        const QModelIndex at = index();
        if (!at.isValid())
            return state;
        QTableView* table = view();
        // The cell is marked invisible when its global rectangle misses the table's, as for a row
        // scrolled out of the viewport; a null rect() never intersects, so it counts as invisible
        // too.
        const QRect shown(table->mapToGlobal(QPoint(0, 0)), table->size());
        if (!shown.intersects(rect()))
            state.invisible = true;
        if (const QItemSelectionModel* selection = table->selectionModel()) {
            state.selected = selection->isSelected(at);
            state.focused = selection->currentIndex() == at;
        }
        const QVariant check = at.data(Qt::CheckStateRole);
        state.checked = check.toInt() == Qt::Checked;
        const Qt::ItemFlags flags = at.flags();
        state.checkable = (flags & Qt::ItemIsUserCheckable) && check.isValid();
        if (flags & Qt::ItemIsSelectable) {
            state.selectable = true;
            state.focusable = true;
            state.multiSelectable = table->selectionMode() == QAbstractItemView::MultiSelection;
            state.extSelectable = table->selectionMode() == QAbstractItemView::ExtendedSelection;
        }
        return state;
    }

    QRect rect() const override {
        const QModelIndex at = index();
        if (!at.isValid())
            return {};
        QTableView* table = view();
        // visualRect is in viewport coordinates. A null rect is returned as it is, and any other
        // rect is moved by the viewport's global origin.
        const QRect place = table->visualRect(at);
        if (place.isNull())
            return place;
        return place.translated(table->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    // What the model says of the cell (for a box, its column's heading).
    QString text(QAccessible::Text kind) const override {
        const QModelIndex at = index();
        if (!at.isValid())
            return {};
        // The accessible-text role wins; when it is empty, the displayed text is used.
        if (kind == QAccessible::Name) {
            const QString name = at.data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? at.data(Qt::DisplayRole).toString() : name;
        }
        if (kind == QAccessible::Description)
            return at.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override {
        const QModelIndex at = index();
        // The selection model is read only for a valid index, which also means the view is still
        // alive.
        const QItemSelectionModel* selection = at.isValid() ? view()->selectionModel() : nullptr;
        return selection && selection->isSelected(at);
    }
    // Headings come from the grid's cache at row -1 (the column heading) or column -1 (the row
    // heading), so the cell and the table hand out the same heading objects.
    QList<QAccessibleInterface*> columnHeaderCells() const override { return heading(-1, column_); }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return heading(row_, -1); }
    int columnIndex() const override { return isValid() ? column_ : -1; }
    int rowIndex() const override { return isValid() ? row_ : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // A cell's action selects its row or lets it go, as Qt's cells do. A box has none: it
    // is ticked through the grid, as the user ticks it, never around a busy window.
    QStringList actionNames() const override {
        if (!isValid() || isBox())
            return {};
        return {toggleAction()};
    }
    void doAction(const QString& actionName) override {
        DataGridAccessible* owner = grid();
        if (actionName != toggleAction() || !owner || !isValid() || isBox())
            return;
        // Under SelectRows or SelectItems the action toggles the cell's whole row, and only under
        // SelectColumns its column; going through the owner keeps the view's selection mode, which
        // may refuse the change.
        const bool rows = view()->selectionBehavior() != QAbstractItemView::SelectColumns;
        if (isSelected()) {
            if (rows)
                owner->unselectRow(row_);
            else
                owner->unselectColumn(column_);
        } else if (rows) {
            owner->selectRow(row_);
        } else {
            owner->selectColumn(column_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QList<QAccessibleInterface*> heading(int row, int column) const {
        DataGridAccessible* owner = grid();
        QAccessibleInterface* cell =
            owner && isValid() ? owner->childAtPlace(row, column) : nullptr;
        // Empty when the grid or this cell is gone or childAtPlace refuses the place.
        return cell ? QList<QAccessibleInterface*>{cell} : QList<QAccessibleInterface*>{};
    }

    bool toldTick_;
};

// A column's or a row's heading.
class GridHeading : public GridChild {
public:
    using GridChild::GridChild;

    bool isValid() const override {
        const QAbstractItemModel* model = modelOf(view());
        if (!model)
            return false;
        // A heading is valid while its section lies within the model's column count (column
        // heading) or row count (row heading) under the view's root.
        const int count = horizontal() ? model->columnCount(view()->rootIndex())
                                       : model->rowCount(view()->rootIndex());
        return section() >= 0 && section() < count;
    }
    QAccessible::Role role() const override {
        return horizontal() ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (const QHeaderView* header = headerView()) {
            state.invisible = !header->testAttribute(Qt::WA_WState_Visible);
            state.disabled = !header->isEnabled();
        }
        return state;
    }
    QRect rect() const override {
        const QHeaderView* header = headerView();
        if (!header)
            return {};
        // The section's position is added along the header to its global origin, and across it the
        // section spans the whole header. Column 2 at position 200, size 80, in a header 24 high
        // at global (10,50) gives QRect(210, 50, 80, 24).
        const QPoint zero = header->mapToGlobal(QPoint(0, 0));
        const int size = header->sectionSize(section());
        const int position = header->sectionPosition(section());
        return horizontal() ? QRect(zero.x() + position, zero.y(), size, header->height())
                            : QRect(zero.x(), zero.y() + position, header->width(), size);
    }
    QString text(QAccessible::Text kind) const override {
        QAbstractItemModel* model = isValid() ? modelOf(view()) : nullptr;
        if (!model)
            return {};
        const Qt::Orientation orientation = horizontal() ? Qt::Horizontal : Qt::Vertical;
        if (kind == QAccessible::Name) {
            const QString name =
                model->headerData(section(), orientation, Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? model->headerData(section(), orientation).toString() : name;
        }
        if (kind == QAccessible::Description)
            return model->headerData(section(), orientation, Qt::AccessibleDescriptionRole)
                .toString();
        return {};
    }

private:
    // Row -1 marks a column heading, whose section is column_; otherwise it is a row heading and
    // its section is row_.
    bool horizontal() const { return row_ < 0; }
    int section() const { return horizontal() ? column_ : row_; }
    QHeaderView* headerView() const {
        QTableView* table = view();
        if (!table)
            return nullptr;
        return horizontal() ? table->horizontalHeader() : table->verticalHeader();
    }
};

// The button in the corner between the headings, which Qt's table shows as an empty pane.
class GridCorner : public GridChild {
public:
    // The place (-1,-1) is child index 0 of the table.
    explicit GridCorner(QTableView* view) : GridChild(view, -1, -1) {}

    bool isValid() const override { return view() != nullptr; }
    QAccessible::Role role() const override { return QAccessible::Pane; }
    QAccessible::State state() const override { return {}; }
    // The corner has no geometry or text of its own; it only fills the grid of children so that
    // every index maps to a place.
    QRect rect() const override { return {}; }
    QString text(QAccessible::Text) const override { return {}; }
};

} // namespace

DataGridAccessible::DataGridAccessible(QTableView* view) : QAccessibleObject(view) {}

// Deletes every child interface registered from here, so none is left behind when the table's
// interface goes.
DataGridAccessible::~DataGridAccessible() {
    forgetChildren();
}

QTableView* DataGridAccessible::view() const {
    return liveView(object());
}

bool DataGridAccessible::isValid() const {
    return view() != nullptr;
}

QAccessible::Role DataGridAccessible::role() const {
    return QAccessible::Table;
}

QAccessible::State DataGridAccessible::state() const {
    QAccessible::State state;
    const QTableView* table = view();
    if (!table)
        return state;
    state.invisible = !table->testAttribute(Qt::WA_WState_Visible);
    state.focusable = table->focusPolicy() != Qt::NoFocus;
    state.focused = table->hasFocus();
    state.disabled = !table->isEnabled();
    return state;
}

QString DataGridAccessible::text(QAccessible::Text kind) const {
    const QTableView* table = view();
    if (!table)
        return {};
    return kind == QAccessible::Description ? table->accessibleDescription()
                                            : table->accessibleName();
}

QRect DataGridAccessible::rect() const {
    const QTableView* table = view();
    if (!table || !table->isVisible())
        return {};
    return QRect(table->mapToGlobal(QPoint(0, 0)), table->size());
}

QAccessibleInterface* DataGridAccessible::parent() const {
    const QTableView* table = view();
    // The parent is the interface of the table's parent widget, or of the application when the
    // table has none.
    return table && table->parent() ? QAccessible::queryAccessibleInterface(table->parent())
                                    : QAccessible::queryAccessibleInterface(qApp);
}

int DataGridAccessible::rowCount() const {
    const QTableView* table = view();
    const QAbstractItemModel* model = modelOf(table);
    return model ? model->rowCount(table->rootIndex()) : 0;
}

int DataGridAccessible::columnCount() const {
    const QTableView* table = view();
    const QAbstractItemModel* model = modelOf(table);
    return model ? model->columnCount(table->rootIndex()) : 0;
}

int DataGridAccessible::childCount() const {
    // The extra row holds the column headings, and the extra column holds the row headings and the
    // corner. A model of 3 rows and 4 columns gives (3+1)*(4+1) = 20 children, and no model gives
    // none.
    return modelOf(view()) ? (rowCount() + 1) * (columnCount() + 1) : 0;
}

int DataGridAccessible::childIndex(int row, int column) const {
    // Counts row by row over the widened grid. With 4 columns the width is 5, so the corner is 0,
    // column 0's heading is 1, row 0's heading is 5 and cell (0,0) is 6.
    return (row + 1) * (columnCount() + 1) + column + 1;
}

QAccessibleInterface* DataGridAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    const int width = columnCount() + 1;
    // The inverse of childIndex: with width 5, index 6 gives 6/5-1 = 0 and 6%5-1 = 0, cell (0,0),
    // and index 5 gives row 0, column -1, a row heading.
    return childAtPlace(index / width - 1, index % width - 1);
}

QAccessibleInterface* DataGridAccessible::childAtPlace(int row, int column) const {
    QTableView* table = view();
    // Places from -1 up to the last row and column are accepted; any other place, or a view
    // without a model, gets null.
    if (!modelOf(table) || row < -1 || column < -1 || row >= rowCount() || column >= columnCount())
        return nullptr;
    const QPair<int, int> place(row, column);
    // A cached id is reused only if its interface still exists, is a grid child of this very table
    // and sits at the same place; otherwise a fresh child takes the slot.
    if (const auto known = children_.constFind(place); known != children_.constEnd()) {
        QAccessibleInterface* child = QAccessible::accessibleInterface(known.value());
        const auto* kept = dynamic_cast<const GridChild*>(child);
        if (kept && kept->view() == table && kept->row() == row && kept->column() == column)
            return child;
    }
    QAccessibleInterface* child = nullptr;
    // Both -1 gives the corner, one -1 gives a heading, and none gives a cell.
    if (row < 0 && column < 0)
        child = new GridCorner(table);
    else if (row < 0 || column < 0)
        child = new GridHeading(table, row, column);
    else
        child = new GridCell(table, row, column);
    // Registering gives the child to QAccessible under an id. The map keeps the id, not the
    // pointer, so an interface deleted meanwhile is caught on the next lookup.
    children_.insert(place, QAccessible::registerAccessibleInterface(child));
    return child;
}

int DataGridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* place = dynamic_cast<const GridChild*>(child);
    // Only a valid child of this same live table gets an index; a child of another grid, or a
    // stale one, gets -1.
    if (!place || !view() || place->view() != view() || !child->isValid())
        return -1;
    return childIndex(place->row(), place->column());
}

QAccessibleInterface* DataGridAccessible::childAt(int x, int y) const {
    const QTableView* table = view();
    if (!table)
        return nullptr;
    // x and y are global screen coordinates. Only cells are found this way, never headings or the
    // corner.
    const QModelIndex at = table->indexAt(table->viewport()->mapFromGlobal(QPoint(x, y)));
    return at.isValid() ? cellAt(at.row(), at.column()) : nullptr;
}

QAccessibleInterface* DataGridAccessible::focusChild() const {
    const QTableView* table = view();
    const QModelIndex current = table ? table->currentIndex() : QModelIndex();
    // The focused child is the cell at the view's current index.
    return current.isValid() ? cellAt(current.row(), current.column()) : nullptr;
}

void* DataGridAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return nullptr;
}

QAccessibleInterface* DataGridAccessible::cellAt(int row, int column) const {
    // Negative places belong to headings and the corner, which must not be handed out as cells.
    if (row < 0 || column < 0)
        return nullptr;
    return childAtPlace(row, column);
}

QString DataGridAccessible::columnDescription(int column) const {
    const QAbstractItemModel* model = modelOf(view());
    // Both descriptions give the heading's display text, without the accessible-text role that
    // GridHeading prefers.
    return model ? model->headerData(column, Qt::Horizontal).toString() : QString();
}

QString DataGridAccessible::rowDescription(int row) const {
    const QAbstractItemModel* model = modelOf(view());
    return model ? model->headerData(row, Qt::Vertical).toString() : QString();
}

namespace {

QItemSelectionModel* selectionOf(const QTableView* view) {
    // The selection model is consulted only when the view has a model, so every selection query
    // below answers empty for a grid without one.
    return modelOf(view) ? view->selectionModel() : nullptr;
}

} // namespace

int DataGridAccessible::selectedCellCount() const {
    const QItemSelectionModel* selection = selectionOf(view());
    // Counts selected cells, so one fully selected row of 4 columns adds 4.
    return selection ? int(selection->selectedIndexes().size()) : 0;
}

int DataGridAccessible::selectedColumnCount() const {
    return int(selectedColumns().size());
}

int DataGridAccessible::selectedRowCount() const {
    return int(selectedRows().size());
}

QList<QAccessibleInterface*> DataGridAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    const QItemSelectionModel* selection = selectionOf(view());
    if (!selection)
        return cells;
    for (const QModelIndex& index : selection->selectedIndexes()) {
        if (QAccessibleInterface* cell = cellAt(index.row(), index.column()))
            cells << cell;
    }
    return cells;
}

QList<int> DataGridAccessible::selectedColumns() const {
    QList<int> columns;
    if (const QItemSelectionModel* selection = selectionOf(view())) {
        // selectedColumns lists only columns selected in every row, and selectedRows below only
        // rows selected in every column, so a partly selected line is not counted.
        for (const QModelIndex& index : selection->selectedColumns())
            columns << index.column();
    }
    return columns;
}

QList<int> DataGridAccessible::selectedRows() const {
    QList<int> rows;
    if (const QItemSelectionModel* selection = selectionOf(view())) {
        for (const QModelIndex& index : selection->selectedRows())
            rows << index.row();
    }
    return rows;
}

bool DataGridAccessible::isColumnSelected(int column) const {
    const QTableView* table = view();
    const QItemSelectionModel* selection = selectionOf(table);
    return selection && selection->isColumnSelected(column, table->rootIndex());
}

bool DataGridAccessible::isRowSelected(int row) const {
    const QTableView* table = view();
    const QItemSelectionModel* selection = selectionOf(table);
    return selection && selection->isRowSelected(row, table->rootIndex());
}

bool DataGridAccessible::selectRow(int row) {
    // A row runs horizontally, so rows pass Qt::Horizontal and columns Qt::Vertical.
    return changeLineSelection(Qt::Horizontal, row, true);
}

bool DataGridAccessible::selectColumn(int column) {
    return changeLineSelection(Qt::Vertical, column, true);
}

bool DataGridAccessible::unselectRow(int row) {
    return changeLineSelection(Qt::Horizontal, row, false);
}

bool DataGridAccessible::unselectColumn(int column) {
    return changeLineSelection(Qt::Vertical, column, false);
}

// Selecting from a screen reader follows the view's selection rules, as Qt's table does; it
// selects without moving the current row, so no command runs from it.
bool DataGridAccessible::changeLineSelection(Qt::Orientation along, int line, bool select) {
    QTableView* table = view();
    QItemSelectionModel* selection = selectionOf(table);
    if (!selection)
        return false;
    const bool rows = along == Qt::Horizontal;
    // The line's first cell stands for the whole line, because select() is given Rows or Columns.
    // A line out of range gives an invalid index, and the call returns false.
    const QModelIndex index = rows ? table->model()->index(line, 0, table->rootIndex())
                                   : table->model()->index(0, line, table->rootIndex());
    if (!index.isValid())
        return false;
    const auto isSelected = [&](int other) {
        return rows ? isRowSelected(other) : isColumnSelected(other);
    };
    const QItemSelectionModel::SelectionFlags lines =
        rows ? QItemSelectionModel::Rows : QItemSelectionModel::Columns;
    const QAbstractItemView::SelectionMode mode = table->selectionMode();
    if (!select) {
        // As a user cannot, a screen reader leaves no single selection empty and cuts no
        // contiguous one in two.
        if (mode == QAbstractItemView::SingleSelection &&
            (rows ? selectedRowCount() : selectedColumnCount()) == 1)
            return false;
        // With rows 2, 3 and 4 selected, unselecting row 3 is refused, while unselecting row 4 is
        // allowed.
        if (mode == QAbstractItemView::ContiguousSelection && isSelected(line - 1) &&
            isSelected(line + 1))
            return false;
        selection->select(index, QItemSelectionModel::Deselect | lines);
        return true;
    }
    const QAbstractItemView::SelectionBehavior byLine =
        rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectColumns;
    const QAbstractItemView::SelectionBehavior acrossLines =
        rows ? QAbstractItemView::SelectColumns : QAbstractItemView::SelectRows;
    // A view that selects whole lines of the other kind refuses this one: asking for a row while
    // the view selects whole columns returns false.
    if (table->selectionBehavior() == acrossLines)
        return false;
    switch (mode) {
    case QAbstractItemView::NoSelection:
        return false;
    case QAbstractItemView::SingleSelection:
        // Under SelectItems, a line of more than one cell would put several items in a single
        // selection, so it is refused; a rows request in a 3-column grid fails this way. Otherwise
        // the old selection is cleared first.
        if (table->selectionBehavior() != byLine && (rows ? columnCount() : rowCount()) > 1)
            return false;
        table->clearSelection();
        break;
    case QAbstractItemView::ContiguousSelection:
        // A line next to a selected one extends the run; otherwise the old run is cleared, so
        // selecting row 7 while rows 2 and 3 are selected leaves only row 7.
        if (!isSelected(line - 1) && !isSelected(line + 1))
            table->clearSelection();
        break;
    // Multi and extended selection simply add the line to what is there.
    default:
        break;
    }
    selection->select(index, QItemSelectionModel::Select | lines);
    return true;
}

void DataGridAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    if (event->modelChangeType() == QAccessibleTableModelChangeEvent::DataChanged) {
        // A data change keeps every cached child, since each place still holds the same row; only
        // tick boxes inside the changed range are re-announced.
        reportTicks(event->firstRow(), event->lastRow(), event->firstColumn(), event->lastColumn());
        return;
    }
    // A reload (the grids reload often) or rows or columns that came or went: every place
    // may now hold another row, so no cell made before may answer for it.
    forgetChildren();
}

void DataGridAccessible::forgetChildren() {
    // The ids are copied and the map is cleared before any delete, so the map never holds an id
    // that is being deleted.
    const QList<QAccessible::Id> ids = children_.values();
    children_.clear();
    for (const QAccessible::Id id : ids)
        QAccessible::deleteAccessibleInterface(id);
}

void DataGridAccessible::reportTicks(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    // Only cells already made are checked, so a box never asked for gets no event.
    const QList<QAccessible::Id> ids = children_.values();
    for (const QAccessible::Id id : ids) {
        auto* cell = dynamic_cast<GridCell*>(QAccessible::accessibleInterface(id));
        // tickChangedSinceTold is tested last, so only a box inside the range is marked as told.
        // Two data changes for one toggle announce it once, and a toggle undone before the change
        // is announced says nothing.
        if (!cell || cell->row() < firstRow || cell->row() > lastRow ||
            cell->column() < firstColumn || cell->column() > lastColumn || !cell->isBox() ||
            !cell->tickChangedSinceTold())
            continue;
        QAccessible::State changed;
        // Only the checked flag is marked as changed; the screen reader reads the new value from
        // the cell's state().
        changed.checked = true;
        QAccessibleStateChangeEvent told(cell, changed);
        QAccessible::updateAccessibility(&told);
    }
}

namespace {

QAccessibleInterface* dataGridFactory(const QString& className, QObject* object) {
    // Only an object whose class name is exactly QTableView is served here; returning null leaves
    // the object to Qt's other factories.
    if (className != QLatin1StringView(QTableView::staticMetaObject.className()))
        return nullptr;
    auto* view = qobject_cast<QTableView*>(object);
    // A table view gets this interface only when its parent widget is a DataGrid; any other table
    // view keeps Qt's own.
    if (view && qobject_cast<DataGrid*>(view->parent()))
        return new DataGridAccessible(view);
    return nullptr;
}

} // namespace

void installDataGridAccessibility() {
    static std::once_flag installed;
    // call_once installs the factory a single time, however often and from however many threads
    // this is called, so it is never registered twice.
    std::call_once(installed, [] { QAccessible::installFactory(dataGridFactory); });
}

} // namespace controls
