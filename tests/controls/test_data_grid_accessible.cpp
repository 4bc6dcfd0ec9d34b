// What screen readers see of a data grid's rows: a tick cell is a check box, ticked or not,
// on any row; every other cell, heading and selection reads as Qt's own table reads it; the
// table finds each cell by its row and column, also after the grid reloads. A test including
// this links Qt6::GuiPrivate (it turns accessibility on as a screen reader does).
#include "support/memory_grid.h"
#include "support/sql_fixture.h"

#include "controls/data_grid.h"
#include "controls/data_source.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using controls::DataGrid;
using controls::DataSource;

namespace {

const QString kConnection = QStringLiteral("grid_accessible");

// "name:box ticked", "name:box not ticked" or "text:cell" for one cell.
QString heard(QAccessibleInterface* cell) {
    if (!cell)
        return QStringLiteral("<none>");
    const QString name = cell->text(QAccessible::Name);
    if (cell->role() == QAccessible::CheckBox && cell->state().checkable)
        return name + (cell->state().checked ? QStringLiteral(":box ticked")
                                             : QStringLiteral(":box not ticked"));
    if (cell->role() == QAccessible::Cell && !cell->state().checkable && !cell->state().checked)
        return name + QStringLiteral(":cell");
    return name + QStringLiteral(":role %1").arg(int(cell->role()));
}

// Each row of the table as its cells read, "|" between the cells.
QString heardRows(QAccessibleInterface* table) {
    QStringList rows;
    for (int row = 0; row < table->tableInterface()->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->tableInterface()->columnCount(); ++column)
            cells << heard(table->tableInterface()->cellAt(row, column));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

// Where a child reads itself as standing, and what the table says of that place.
QString placeOf(QAccessibleInterface* table, QAccessibleInterface* cell) {
    if (!cell || !cell->tableCellInterface())
        return QStringLiteral("<no cell>");
    const int row = cell->tableCellInterface()->rowIndex();
    const int column = cell->tableCellInterface()->columnIndex();
    const int index = table->indexOfChild(cell);
    return QStringLiteral("%1,%2 child %3 %4")
        .arg(row)
        .arg(column)
        .arg(index)
        .arg(table->child(index) == cell ? QStringLiteral("same") : QStringLiteral("other"));
}

// The state's flags as one number, to compare two states.
quint64 bits(const QAccessible::State& state) {
    quint64 value = 0;
    static_assert(sizeof(state) == sizeof(value));
    std::memcpy(&value, &state, sizeof(value));
    return value;
}

// The events a screen reader is sent while a test runs.
struct HeardEvent {
    QAccessible::Event type;
    QAccessibleInterface* target;
    bool checkedChanged;
};
QList<HeardEvent>& heardEvents() {
    static QList<HeardEvent> events;
    return events;
}
void hear(QAccessibleEvent* event) {
    const bool checked = event->type() == QAccessible::StateChanged &&
                         static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked;
    heardEvents() << HeardEvent{event->type(), event->accessibleInterface(), checked};
}

// Accessibility on as a screen reader turns it on, its events heard here; off again after.
class ScreenReader {
public:
    ScreenReader() {
        heardEvents().clear();
        QAccessible::installUpdateHandler(hear);
        accessibility()->setActive(true);
    }
    ~ScreenReader() {
        accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        heardEvents().clear();
    }
    static bool available() { return accessibility() != nullptr; }

private:
    static QPlatformAccessibility* accessibility() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
};

} // namespace

class TestDataGridAccessible : public QObject {
    Q_OBJECT

private slots:
    void init() {
        shown_ = std::make_unique<testing_support::MemoryGrid>(kConnection);
        // Row ids in another order than the numbers, and names a reader must say whole.
        QVERIFY(shown_->show(
            QStringLiteral("izberi INTEGER, name TEXT, broj INTEGER"),
            {{0, QStringLiteral("İstanbul Haber"), 3},
             {1, QStringLiteral("Straße TV"), 1},
             {0, QStringLiteral("Кино 1"), 2},
             {1, QStringLiteral("ß"), 4}},
            {QStringLiteral("izberi"), QStringLiteral("name"), QStringLiteral("broj")}, 0));
        source_ = shown_->source();
        grid_ = shown_->grid();
        grid_->setColumnCaption(0, QStringLiteral("Select"));
        grid_->setColumnCaption(1, QStringLiteral("Name"));
        QVERIFY(shown_->refresh());
    }
    void cleanup() { shown_.reset(); }

    // Every tick cell is a check box named by its column, ticked or not, on the current row
    // and on the others; the other cells read their text as plain cells.
    void tickCellsAreCheckBoxes() {
        QCOMPARE(source_->AbsolutePosition(), 0);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid_->view());
        QVERIFY(table && table->tableInterface());
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(heardRows(table),
                 QStringLiteral("Select:box ticked|Straße TV:cell|1:cell\n"
                                "Select:box not ticked|Кино 1:cell|2:cell\n"
                                "Select:box not ticked|İstanbul Haber:cell|3:cell\n"
                                "Select:box ticked|ß:cell|4:cell"));
        // A box has no action: it is ticked through the grid, never around a busy window.
        QAccessibleInterface* box = table->tableInterface()->cellAt(2, 0);
        QVERIFY(box->actionInterface());
        QVERIFY(box->actionInterface()->actionNames().isEmpty());
        QCOMPARE(box->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name),
                 QStringLiteral("Select"));
    }

    // The table gives the cell of each row and column, and each cell tells its place and its
    // child number, before and after the grid reloads; a cell kept from before a reload that
    // took its row reads as gone, the cells read what the rows now hold.
    void cellsAreFoundByPlaceAcrossReloads() {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid_->view());
        QAccessibleTableInterface* cells = table->tableInterface();
        QCOMPARE(placeOf(table, cells->cellAt(2, 1)), QStringLiteral("2,1 child 14 same"));
        QCOMPARE(placeOf(table, cells->cellAt(3, 0)), QStringLiteral("3,0 child 17 same"));
        QAccessibleInterface* lastBox = cells->cellAt(3, 0);
        QVERIFY(lastBox->isValid());

        const QSqlDatabase db = QSqlDatabase::database(kConnection);
        QVERIFY(testing_support::mustExecute(
            db, QStringLiteral("UPDATE Playlist SET izberi = 1 WHERE name = ?"),
            {QStringLiteral("Кино 1")}));
        QVERIFY(testing_support::mustExecute(db,
                                             QStringLiteral("DELETE FROM Playlist WHERE name = ?"),
                                             {QStringLiteral("Straße TV")}));
        QVERIFY(source_->Refresh());
        grid_->setRecordSelectors(false);

        QCOMPARE(cells->rowCount(), 3);
        QVERIFY(!cells->cellAt(3, 0));
        QVERIFY(!lastBox->isValid());
        QCOMPARE(heardRows(table),
                 QStringLiteral("Select:box ticked|Кино 1:cell|2:cell\n"
                                "Select:box not ticked|İstanbul Haber:cell|3:cell\n"
                                "Select:box ticked|ß:cell|4:cell"));
        QCOMPARE(placeOf(table, cells->cellAt(1, 0)), QStringLiteral("1,0 child 9 same"));
        QCOMPARE(placeOf(table, cells->cellAt(2, 2)), QStringLiteral("2,2 child 15 same"));
    }

    // Headings, selection, states, places and child numbers read as Qt's own table reads
    // them for the same rows; only the tick cells read as boxes instead of cells.
    void otherwiseReadsAsQtsOwnTable() {
        QTableView plain;
        plain.setModel(grid_->view()->model());
        plain.setSelectionBehavior(QAbstractItemView::SelectRows);
        plain.setSelectionMode(QAbstractItemView::SingleSelection);
        plain.resize(grid_->view()->size());
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        // The same current cell and the same selected row in both, without moving the grid.
        QAbstractItemModel* model = grid_->view()->model();
        plain.selectionModel()->setCurrentIndex(model->index(0, 0), QItemSelectionModel::NoUpdate);
        for (QTableView* view : {&plain, grid_->view()})
            view->selectionModel()->select(model->index(1, 0), QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
        QAccessibleInterface* ours = QAccessible::queryAccessibleInterface(grid_->view());
        QAccessibleInterface* qts = QAccessible::queryAccessibleInterface(&plain);
        QVERIFY(ours != qts && qts->tableInterface());

        QCOMPARE(ours->childCount(), qts->childCount());
        QCOMPARE(ours->childCount(), 5 * 4);
        for (int i = 0; i < qts->childCount(); ++i) {
            QAccessibleInterface* mine = ours->child(i);
            QAccessibleInterface* theirs = qts->child(i);
            QVERIFY2(mine && theirs, qPrintable(QString::number(i)));
            const bool box = theirs->role() == QAccessible::Cell && theirs->state().checkable;
            QCOMPARE(mine->role(), box ? QAccessible::CheckBox : theirs->role());
            QCOMPARE(mine->text(QAccessible::Name), theirs->text(QAccessible::Name));
            QCOMPARE(bits(mine->state()), bits(theirs->state()));
            QCOMPARE(ours->indexOfChild(mine), i);
            QCOMPARE(mine->parent(), ours);
            if (QAccessibleTableCellInterface* cell = theirs->tableCellInterface()) {
                QVERIFY(mine->tableCellInterface());
                QCOMPARE(mine->tableCellInterface()->rowIndex(), cell->rowIndex());
                QCOMPARE(mine->tableCellInterface()->columnIndex(), cell->columnIndex());
                QCOMPARE(mine->tableCellInterface()->rowExtent(), 1);
                QCOMPARE(mine->tableCellInterface()->columnExtent(), 1);
                QCOMPARE(mine->tableCellInterface()->isSelected(), cell->isSelected());
            }
        }
        QAccessibleTableInterface* mine = ours->tableInterface();
        QAccessibleTableInterface* theirs = qts->tableInterface();
        QCOMPARE(mine->columnDescription(1), theirs->columnDescription(1));
        QCOMPARE(mine->selectedRows(), theirs->selectedRows());
        QCOMPARE(mine->selectedRows(), QList<int>{1});
        QCOMPARE(mine->selectedCellCount(), theirs->selectedCellCount());
        QVERIFY(mine->selectedCells().contains(mine->cellAt(1, 1)));
        // The cell under a point, and the current cell.
        const QRect second = mine->cellAt(1, 1)->rect();
        QCOMPARE(ours->childAt(second.center().x(), second.center().y()), mine->cellAt(1, 1));
        QCOMPARE(ours->focusChild(), mine->cellAt(0, 0));
        // Selecting from the reader moves the selection, never the current row.
        QVERIFY(mine->selectRow(2));
        QCOMPARE(mine->selectedRows(), QList<int>{2});
        QCOMPARE(source_->AbsolutePosition(), 0);
        // Each select and unselect is taken or refused as Qt's own table takes it.
        QVERIFY(theirs->selectRow(2));
        using Step = std::function<bool(QAccessibleTableInterface*)>;
        const QList<std::pair<QString, Step>> steps{
            {"unselect the only row", [](auto* t) { return t->unselectRow(2); }},
            {"select a column", [](auto* t) { return t->selectColumn(1); }},
            {"unselect a column", [](auto* t) { return t->unselectColumn(1); }},
            {"select another row", [](auto* t) { return t->selectRow(3); }},
            {"unselect a row not selected", [](auto* t) { return t->unselectRow(0); }},
            {"select a row past the end", [](auto* t) { return t->selectRow(9); }},
            {"select the first row", [](auto* t) { return t->selectRow(0); }},
        };
        for (const auto& [what, step] : steps) {
            const bool taken = step(mine);
            QVERIFY2(taken == step(theirs), qPrintable(what));
            QVERIFY2(mine->selectedRows() == theirs->selectedRows(), qPrintable(what));
            QVERIFY2(mine->selectedColumns() == theirs->selectedColumns(), qPrintable(what));
        }
        QCOMPARE(mine->selectedRows(), QList<int>{0});
        QCOMPARE(source_->AbsolutePosition(), 0);
    }

    // A screen reader is told of the current cell by its child number and of a tick that
    // changed on a box it has met; a reload forgets the cells it met, so none it still
    // names answers for another row.
    void screenReaderFollowsCurrentCellTicksAndReloads() {
        if (!ScreenReader::available())
            QSKIP("this platform has no accessibility");
        ScreenReader reader;
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid_->view());
        QAccessibleInterface* box = table->tableInterface()->cellAt(2, 0);
        const QAccessible::Id boxId = QAccessible::uniqueId(box);

        // A view tells of its current cell while it has the keyboard.
        grid_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(grid_));
        grid_->view()->setFocus();
        QTRY_VERIFY(grid_->view()->hasFocus());
        source_->setAbsolutePosition(2);
        QTRY_VERIFY(std::any_of(heardEvents().cbegin(), heardEvents().cend(),
                                [](const HeardEvent& e) { return e.type == QAccessible::Focus; }));
        QStringList focused;
        for (const HeardEvent& event : heardEvents()) {
            if (event.type == QAccessible::Focus)
                focused << placeOf(table, event.target);
        }
        QCOMPARE(focused.last(), QStringLiteral("2,0 child 13 same"));

        heardEvents().clear();
        QVERIFY(source_->toggleTick());
        QCOMPARE(heard(box), QStringLiteral("Select:box ticked"));
        int told = 0;
        for (const HeardEvent& event : heardEvents())
            told += event.checkedChanged && event.target == box ? 1 : 0;
        QCOMPARE(told, 1);

        QVERIFY(source_->Refresh());
        QVERIFY(!QAccessible::accessibleInterface(boxId));
        QAccessibleInterface* again = table->tableInterface()->cellAt(2, 0);
        QVERIFY(again);
        QCOMPARE(heard(again), QStringLiteral("Select:box ticked"));
    }

    // A grid made while a screen reader listens answers through its own table too: the
    // view is asked about while it is still being built.
    void gridMadeWhileAScreenReaderListens() {
        if (!ScreenReader::available())
            QSKIP("this platform has no accessibility");
        ScreenReader reader;
        DataGrid grid;
        grid.setColumns({QStringLiteral("izberi"), QStringLiteral("name")});
        grid.setTickColumn(0);
        grid.setDataSource(source_);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid.view());
        QVERIFY(table && table->tableInterface());
        QCOMPARE(heard(table->tableInterface()->cellAt(1, 0)),
                 QStringLiteral("izberi:box not ticked"));
    }

private:
    std::unique_ptr<testing_support::MemoryGrid> shown_;
    DataSource* source_ = nullptr;
    DataGrid* grid_ = nullptr;
};

QTEST_MAIN(TestDataGridAccessible)
#include "test_data_grid_accessible.moc"
