/*
 * Joins a QTableView and a DataGridFooter into one widget that shows a DataSource's model and
 * reports user actions as signals. The view's current row and the source's position follow each
 * other: userMovedTo pushes a view move to the source, followSource pulls a source move into the
 * view with syncing_ set so it is not sent back, and scheduleRowChange folds source moves into one
 * Row_Change per event-loop turn. Each column's width in twips, background, alignment, font size,
 * footer text and read-only flag live in looks_, sized by setColumns and read by
 * ColumnLookDelegate when cells paint. eventFilter sees mouse and key input on the view first,
 * turning tick-box clicks and Space into Column_Toggle and other input into Mouse_Button,
 * Double_Click and Key_Down.
 */
#include "controls/data_grid.h"

#include "controls/data_grid_accessible.h"
#include "controls/data_grid_footer.h"
#include "controls/plain_tool_tip.h"
#include "controls/twips.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace controls {
namespace {

// Paints each cell with its column's colour, alignment and font size.
class ColumnLookDelegate : public QStyledItemDelegate {
public:
    // The delegate is a child of the grid, so it is destroyed with the grid it points to.
    explicit ColumnLookDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // look() hands back a default look for a column outside looks_, so such cells still paint.
        const DataGrid::ColumnLook& look = grid_->look(index.column());
        const QFont font = grid_->columnFont(index.column());
        option->font = font;
        // The metrics are replaced along with the font so that size measurements agree with the
        // column's font size.
        option->fontMetrics = QFontMetrics(font);
        if (look.background.isValid())
            option->backgroundBrush = look.background;
        option->displayAlignment = look.alignment;
    }

    // A long cell's whole text as its tool tip: as it stands, never read as markup, and in
    // lines no wider than half the screen, so it fits wherever the tip is placed.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.data(Qt::ToolTipRole).toString();
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return false;
        }
        const int width = toolTipWidthAt(event->globalPos(), view, kNarrowestToolTip);
        // Passing the cell's rect makes the tip go away once the pointer leaves that cell.
        QToolTip::showText(event->globalPos(), plainToolTip(text, width), view->viewport(),
                           option.rect);
        return true;
    }

private:
    static constexpr int kNarrowestToolTip = 220;
    DataGrid* grid_;
};

// The grid's view, which answers screen readers through the grid's own table from its
// first question on (an answer once given is kept for the view's life).
QTableView* newGridView(DataGrid* grid) {
    installDataGridAccessibility();
    return new QTableView(grid);
}

} // namespace

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), view_(newGridView(this)), footer_(new DataGridFooter(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(footer_);
    footer_->setView(view_);

    // One whole row is selected at a time, there are no edit triggers until setColumnEditable sets
    // some, and Tab is not used to move between cells.
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->setTabKeyNavigation(false);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setFixedWidth(twipsToPixels(240));
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setSectionsClickable(true);
    view_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // A zero minimum lets a column width of 0 twips take effect, which tickColumnShown treats as
    // not shown.
    view_->horizontalHeader()->setMinimumSectionSize(0);
    // Keys are seen on the view and mouse events on its viewport, both through eventFilter.
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);

    // The cell font is the widget's font at construction; column font sizes and setCellFontFamily
    // change it from there.
    cellFont_ = font();
    view_->setItemDelegate(new ColumnLookDelegate(this));

    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { emit Column_Sort(section); });
    connect(view_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        // The handlers act on the current row, so the clicked row must be it.
        userMovedTo(index.row());
        // A tick box's click was told when the button came up (eventFilter).
        if (index.column() != tickColumn_)
            emit Column_Toggle(index.column(), rowIdAt(index.row()));
    });
    setRowHeightTwips(250);
}

void DataGrid::setColumns(const QStringList& fields) {
    columns_ = fields;
    // Looks already held keep their index; added columns get a default look and removed ones lose
    // theirs.
    looks_.resize(int(fields.size()));
    // Widths are applied here only when there is a source; otherwise the source's next refresh
    // applies them.
    if (source_) {
        source_->model()->setColumns(fields);
        for (int c = 0; c < columns_.size(); ++c)
            applyWidth(c);
    }
    footer_->update();
}

void DataGrid::setTickColumn(int column) {
    // A negative column means no tick column for tickColumnShown; without a source the value
    // reaches the model in setDataSource.
    tickColumn_ = column;
    if (source_)
        source_->model()->setTickColumn(column);
}

void DataGrid::setDataSource(DataSource* source) {
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    LazySqlModel* model = source->model();
    // The columns and the tick column go to the model before the view takes it, so the view sees
    // them from the start.
    if (!columns_.isEmpty())
        model->setColumns(columns_);
    model->setTickColumn(tickColumn_);
    view_->setModel(model);
    // Header captions set before the model existed are kept by the model from now on.
    connect(source_, &DataSource::positionChanged, this, &DataGrid::followSource);
    connect(source_, &DataSource::refreshed, this, [this] {
        for (int c = 0; c < columns_.size(); ++c)
            applyWidth(c);
        footer_->update();
    });
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // syncing_ marks the moves that followSource makes, so they are not sent back to
                // the source.
                if (!syncing_ && current.isValid())
                    userMovedTo(current.row());
            });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // A reset replaces the selection model's state but not the model itself.
        if (view_->selectionModel())
            view_->selectionModel()->clear();
    });
}

void DataGrid::userMovedTo(int row) {
    // A move to the row the source already holds is not asked for again.
    if (source_ && row != source_->AbsolutePosition())
        source_->setAbsolutePosition(row);
}

void DataGrid::followSource(int row) {
    if (row >= 0 && view_->model()) {
        // The current column is kept, or 0 when there is no current cell (column -1).
        const int column = qMax(0, view_->currentIndex().column());
        const QModelIndex index = view_->model()->index(row, column);
        // The selection changes only when the row differs, and syncing_ keeps currentRowChanged
        // from calling userMovedTo back.
        if (view_->currentIndex().row() != row) {
            syncing_ = true;
            view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
            syncing_ = false;
        }
        view_->scrollTo(index);
    }
    scheduleRowChange();
}

void DataGrid::scheduleRowChange() {
    // Moves made before the next event-loop turn fold into one Row_Change: three positionChanged
    // signals in one handler give a single emit.
    if (rowChangePending_)
        return;
    rowChangePending_ = true;
    QTimer::singleShot(0, this, [this] {
        rowChangePending_ = false;
        emit Row_Change();
    });
}

void DataGrid::setRecordSelectors(bool shown) {
    view_->verticalHeader()->setVisible(shown);
}

bool DataGrid::recordSelectors() const {
    // isHidden reports the setting even while the grid itself is not on screen, where isVisible
    // would be false.
    return !view_->verticalHeader()->isHidden();
}

void DataGrid::setRowHeightTwips(int twips) {
    // The minimum is lowered first so that a default size down to 1 pixel is accepted; qMax keeps
    // zero or negative twips at 1 pixel.
    view_->verticalHeader()->setMinimumSectionSize(1);
    view_->verticalHeader()->setDefaultSectionSize(qMax(1, twipsToPixels(twips)));
}

void DataGrid::setHeadingFont(const QFont& font, double lines) {
    headingFont_ = font;
    headingLines_ = lines;
    view_->horizontalHeader()->setFont(font);
    updateHeights();
}

void DataGrid::setFooterFont(const QFont& font, double lines) {
    footerFont_ = font;
    footerLines_ = lines;
    footer_->setFont(font);
    updateHeights();
}

void DataGrid::updateHeights() {
    // The height is the font's line height times the lines, rounded, plus 4: a 13-pixel line and
    // 1.5 lines give 19.5, rounded to 20, so 24.
    const int heading = int(std::lround(QFontMetrics(headingFont_).height() * headingLines_)) + 4;
    view_->horizontalHeader()->setFixedHeight(heading);
    footer_->setFixedHeight(int(std::lround(QFontMetrics(footerFont_).height() * footerLines_)) +
                            4);
}

void DataGrid::setFooterVisible(bool visible) {
    footer_->setVisible(visible);
}

bool DataGrid::footerVisible() const {
    return !footer_->isHidden();
}

void DataGrid::setCellFontFamily(const QString& family) {
    cellFont_.setFamily(family);
    view_->viewport()->update();
}

const DataGrid::ColumnLook& DataGrid::look(int column) const {
    static const ColumnLook none{};
    return column >= 0 && column < looks_.size() ? looks_.at(column) : none;
}

void DataGrid::setColumnCaption(int column, const QString& caption) {
    if (source_)
        source_->model()->setHeaderData(column, Qt::Horizontal, caption, Qt::DisplayRole);
}

QString DataGrid::columnCaption(int column) const {
    return source_
               ? source_->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
               : QString();
}

void DataGrid::applyWidth(int column) {
    if (column < 0 || column >= looks_.size())
        return;
    view_->setColumnWidth(column, twipsToPixels(looks_.at(column).widthTwips));
}

void DataGrid::setColumnWidthTwips(int column, int twips) {
    // Zero twips is accepted; a negative width or a column outside looks_ is ignored.
    if (column < 0 || column >= looks_.size() || twips < 0)
        return;
    looks_[column].widthTwips = twips;
    applyWidth(column);
    footer_->update();
}

int DataGrid::columnWidthTwips(int column) const {
    return look(column).widthTwips;
}

void DataGrid::setColumnVisible(int column, bool visible) {
    if (column < 0 || column >= looks_.size())
        return;
    view_->setColumnHidden(column, !visible);
    if (visible)
        applyWidth(column);
    footer_->update();
}

bool DataGrid::columnVisible(int column) const {
    return column >= 0 && column < looks_.size() && !view_->isColumnHidden(column);
}

void DataGrid::setColumnBackground(int column, const QColor& colour) {
    if (column < 0 || column >= looks_.size())
        return;
    looks_[column].background = colour;
    view_->viewport()->update();
}

QColor DataGrid::columnBackground(int column) const {
    return look(column).background;
}

void DataGrid::setColumnAlignment(int column, Qt::Alignment alignment) {
    if (column < 0 || column >= looks_.size())
        return;
    // Vertical centring is always added, and columnAlignment masks it off, so setting AlignRight
    // reads back as AlignRight.
    looks_[column].alignment = alignment | Qt::AlignVCenter;
    view_->viewport()->update();
}

Qt::Alignment DataGrid::columnAlignment(int column) const {
    return look(column).alignment & Qt::AlignHorizontal_Mask;
}

void DataGrid::setColumnFontSize(int column, double points) {
    if (column < 0 || column >= looks_.size())
        return;
    looks_[column].fontSize = points;
    view_->viewport()->update();
}

QFont DataGrid::columnFont(int column) const {
    QFont font = cellFont_;
    if (look(column).fontSize > 0)
        font.setPointSizeF(look(column).fontSize);
    return font;
}

void DataGrid::setColumnEditable(int column, bool editable) {
    if (!source_)
        return;
    source_->model()->setEditableColumn(column, editable);
    view_->setEditTriggers(editable ? QAbstractItemView::DoubleClicked |
                                          QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
}

void DataGrid::setColumnReadOnly(int column, bool readOnly) {
    if (column < 0 || column >= looks_.size())
        return;
    looks_[column].readOnly = readOnly;
}

void DataGrid::setColumnFooter(int column, const QString& text) {
    if (column < 0 || column >= looks_.size())
        return;
    looks_[column].footer = text;
    footer_->update();
}

QString DataGrid::columnFooter(int column) const {
    return look(column).footer;
}

int DataGrid::visibleRowPosition() const {
    // The current row counted from the top visible row: position 57 with row 50 at the top gives
    // 7. With no source or no current row the result is 0, and an empty view counts its top as row
    // 0.
    if (!source_ || source_->AbsolutePosition() < 0)
        return 0;
    const int top = view_->rowAt(0);
    return source_->AbsolutePosition() - (top < 0 ? 0 : top);
}

qint64 DataGrid::rowIdAt(int row) const {
    return source_ ? source_->model()->rowId(row) : -1;
}

bool DataGrid::tickColumnShown() const {
    // Shown means a non-negative tick column that is not hidden and is wider than 0 pixels.
    return tickColumn_ >= 0 && columnVisible(tickColumn_) && view_->columnWidth(tickColumn_) > 0;
}

QModelIndex DataGrid::tickCellAt(const QPoint& place) const {
    const QModelIndex index = view_->indexAt(place);
    return index.isValid() && index.column() == tickColumn_ ? index : QModelIndex();
}

// The tick boxes: a press and a release on one box toggle it once, and a double click is
// two such clicks, never an open. The row is fixed at the press, by its store row.
bool DataGrid::filterViewportMouse(QMouseEvent* mouse) {
    // Only the left button takes part; other buttons go on unchanged.
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QModelIndex tick = tickCellAt(mouse->position().toPoint());
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
        // The press records the store row id under the pointer, or -1 when it is off a tick box,
        // and lets the view go on.
        pressedTickRowId_ = tick.isValid() ? rowIdAt(tick.row()) : -1;
        return false;
    case QEvent::MouseButtonDblClick:
        // Some platforms send the second press as this event alone.
        pressedTickRowId_ = tick.isValid() ? rowIdAt(tick.row()) : -1;
        // Returning true over a tick box keeps this double click from the view and from
        // eventFilter's Double_Click.
        return tick.isValid();
    case QEvent::MouseButtonRelease: {
        const qint64 rowid = pressedTickRowId_;
        pressedTickRowId_ = -1;
        // The press and the release must be on the same store row: a press on row id 42 released
        // over another row's box toggles nothing.
        if (tick.isValid() && rowid >= 0 && rowid == rowIdAt(tick.row()))
            emit Column_Toggle(tickColumn_, rowid);
        return false;
    }
    default:
        return false;
    }
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
            type == QEvent::MouseButtonDblClick) {
            // A double click on a tick box is taken here, before it could open anything.
            if (filterViewportMouse(static_cast<QMouseEvent*>(event)))
                return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Mouse_Button codes are 1 for left, 2 for right, 4 for middle and 0 for any other
            // button, and the signal is sent for every press, tick boxes included.
            const int button = mouse->button() == Qt::LeftButton     ? 1
                               : mouse->button() == Qt::RightButton  ? 2
                               : mouse->button() == Qt::MiddleButton ? 4
                                                                     : 0;
            const QModelIndex index = view_->indexAt(mouse->position().toPoint());
            // The right button makes the row under the pointer current first, as the popup's
            // commands act on the current row. So does a press on a tick box, which the item
            // delegate takes before the view could move to its row.
            if (index.isValid() &&
                (mouse->button() == Qt::RightButton ||
                 (mouse->button() == Qt::LeftButton && index.column() == tickColumn_)))
                view_->setCurrentIndex(index);
            emit Mouse_Button(button, mouse->modifiers(), mouse->globalPosition().toPoint());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // Any other double click is reported and then kept from the view.
            emit Double_Click();
            return true;
        }
    } else if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Key_Down is sent for every key press before the grid's own handling; Delete is then kept
        // from the view.
        emit Key_Down(key->key(), key->modifiers());
        if (key->key() == Qt::Key_Delete)
            return true;
        // Space ticks the current row as a click on its box does, while the ticks show.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier &&
            tickColumnShown()) {
            if (source_ && source_->AbsolutePosition() >= 0)
                emit Column_Toggle(tickColumn_, rowIdAt(source_->AbsolutePosition()));
            // Space is taken even when there is no current row, so the view does not act on it
            // either.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace controls
