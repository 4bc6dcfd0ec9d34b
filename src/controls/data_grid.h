#pragma once

#include "controls/data_source.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QMouseEvent;
class QModelIndex;
class QTableView;

namespace controls {

class DataGridFooter;

// The data grid (`TDBGrid`): shows the rows of one data source with per-column caption,
// width (twips), visibility, cell colour, alignment, font size and a footer row, an
// optional tick column, and raises the events the windows hook.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // The grid's column list by field name; fields the record source does not select
    // show as empty columns.
    void setColumns(const QStringList& fields);
    int columnCount() const { return int(columns_.size()); }
    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    void setTickColumn(int column);

    // Grid-wide look.
    void setRowHeightTwips(int twips);
    void setHeadingFont(const QFont& font, double lines);
    void setFooterFont(const QFont& font, double lines);
    void setFooterVisible(bool visible);
    bool footerVisible() const;
    void setCellFontFamily(const QString& family);
    // The record-selector column left of the rows (shown unless a grid turns it off).
    void setRecordSelectors(bool shown);
    bool recordSelectors() const;

    // Per column.
    void setColumnCaption(int column, const QString& caption);
    QString columnCaption(int column) const;
    void setColumnWidthTwips(int column, int twips);
    int columnWidthTwips(int column) const;
    void setColumnVisible(int column, bool visible);
    bool columnVisible(int column) const;
    void setColumnBackground(int column, const QColor& colour);
    QColor columnBackground(int column) const;
    void setColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int column) const;
    void setColumnFontSize(int column, double points);
    // The font the column's cells are drawn with.
    QFont columnFont(int column) const;
    void setColumnReadOnly(int column, bool readOnly);
    // Lets the user edit the column's cells in place (after setDataSource); the edit is
    // written to the store at once.
    void setColumnEditable(int column, bool editable);
    void setColumnFooter(int column, const QString& text);
    QString columnFooter(int column) const;

    // Index of the current row counted from the first row on screen.
    int visibleRowPosition() const;
    QTableView* view() const { return view_; }

    struct ColumnLook {
        QColor background;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        double fontSize = 0;
        bool readOnly = false;
        QString footer;
        int widthTwips = 1440;
    };
    const ColumnLook& look(int column) const;

signals:
    // Once after the current row changed (by the user, or by a refresh or a move of the
    // data source), when the code that caused it has finished.
    void Row_Change();
    void Double_Click();
    // A click on a cell, after its row was made current; the column index in the grid.
    // For the tick column also Space on the current row while the column shows, and each
    // click of a double click. `rowid` is the store row of the cell, taken when the user
    // clicked or typed: handlers toggle that row (DataSource::toggleTick), whatever became
    // current meanwhile. A caller without a click leaves it -1, the current row.
    void Column_Toggle(int column, qint64 rowid = -1);
    void Column_Sort(int column);
    void Mouse_Button(int button, Qt::KeyboardModifiers modifiers, QPoint globalPosition);
    void Key_Down(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRowChange();
    // The store row of the grid row `row`, -1 when none.
    qint64 rowIdAt(int row) const;
    // The tick column shows, so its ticks are in the user's sight.
    bool tickColumnShown() const;
    // The tick cell under a viewport point; invalid when the point is on no tick cell.
    QModelIndex tickCellAt(const QPoint& place) const;
    bool filterViewportMouse(QMouseEvent* mouse);
    void followSource(int row);
    void userMovedTo(int row);
    void applyWidth(int column);
    void updateHeights();

    QTableView* view_;
    DataGridFooter* footer_;
    DataSource* source_ = nullptr;
    QStringList columns_;
    QVector<ColumnLook> looks_;
    QFont cellFont_;
    QFont headingFont_;
    double headingLines_ = 1.3;
    QFont footerFont_;
    double footerLines_ = 1.2;
    int tickColumn_ = -1;
    bool rowChangePending_ = false;
    // The store row whose tick box the left button went down on; a release on the same
    // box toggles it.
    qint64 pressedTickRowId_ = -1;
    bool syncing_ = false;
};

} // namespace controls
