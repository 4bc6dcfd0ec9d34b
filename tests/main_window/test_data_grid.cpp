// The data grid and its lazy model over the store: counts, order, bound conditions,
// bounded memory, edits by row id, presentation and events.
#include "support/grid_clicks.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "controls/data_grid.h"
#include "controls/data_source.h"
#include "controls/twips.h"
#include "store/database.h"
#include "store/sql.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using controls::DataGrid;
using controls::DataSource;
using controls::RecordSource;

namespace {

// Builds a source over Playlist with four fields ordered by broj. where and values pass through
// unchanged, and each value binds to a "?" in where.
RecordSource channels(const QString& where = {}, const QVariantList& values = {}) {
    RecordSource source;
    source.connection = QString::fromLatin1(Funkcije::kMainConnection);
    source.table = QStringLiteral("Playlist");
    source.fields = QStringList{QStringLiteral("izberi"), QStringLiteral("grupa"),
                                QStringLiteral("name"), QStringLiteral("broj")};
    source.where = where;
    source.values = values;
    source.orderBy = QStringLiteral("broj");
    return source;
}

} // namespace

class TestDataGrid : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
    }
    void cleanup() { folder_.reset(); }

    void countsAndOrdersRows() {
        // Numbers stored in reverse so the order comes from the statement, not the table.
        QList<playlist_fixture::ListedChannel> list;
        // Inserted from 500 down to 1, so ascending results prove the ORDER BY works.
        for (int i = 500; i >= 1; --i)
            list << playlist_fixture::ListedChannel{QStringLiteral("G"),
                                                    QStringLiteral("c%1").arg(i), i};
        playlist_fixture::fill(Funkcije::Main_Database(),
                               {{QStringLiteral("G"), QStringLiteral("Live"), 1}}, list);
        DataSource source;
        source.setRecordSource(channels());
        QVERIFY(source.Refresh());
        QCOMPARE(source.RecordCount(), 500);
        QCOMPARE(source.AbsolutePosition(), 0);
        QCOMPARE(source.value(0, QStringLiteral("name")).toString(), QStringLiteral("c1"));
        // Field names are matched without regard to case: "NAME" finds the name column.
        QCOMPARE(source.value(299, QStringLiteral("NAME")).toString(), QStringLiteral("c300"));
        QCOMPARE(source.value(499, QStringLiteral("broj")).toInt(), 500);
        // link is not among the source's fields, so it reads as an invalid value rather than an
        // empty string.
        QVERIFY(!source.value(0, QStringLiteral("link")).isValid()); // not selected
    }

    void boundConditionIsData() {
        // Quotes and a comment marker in the value would change the statement if pasted in. Bound
        // as a value, the text is only compared.
        const QString tricky = QStringLiteral("Rock 'n' Roll\" OR 1=1 --");
        playlist_fixture::fill(
            Funkcije::Main_Database(),
            {{tricky, QStringLiteral("Live"), 1}, {QStringLiteral("B"), QStringLiteral("Live"), 2}},
            {{tricky, QStringLiteral("a"), 1},
             {QStringLiteral("B"), QStringLiteral("b"), 2},
             {tricky.toUpper(), QStringLiteral("c"), 3}});
        // Two channels belong to the tricky group, once as written and once in upper case. Row 1
        // is "c" because broj orders them 1 then 3.
        DataSource source;
        source.setRecordSource(channels(QStringLiteral("grupa=?"), {tricky}));
        QVERIFY(source.Refresh());
        // Names match without regard to case, as the store compares text.
        QCOMPARE(source.RecordCount(), 2);
        QCOMPARE(source.value(1, QStringLiteral("name")).toString(), QStringLiteral("c"));
    }

    void memoryStaysBoundedWhileScrollingEverything() {
        // 20 groups of 1000 give 20000 rows numbered 1 to 20000. Every seventh row should
        // therefore read broj row+1.
        playlist_fixture::fillRegular(Funkcije::Main_Database(), 20, 1000);
        DataSource source;
        source.setRecordSource(channels());
        QVERIFY(source.Refresh());
        QCOMPARE(source.RecordCount(), 20000);
        for (int row = 0; row < 20000; row += 7)
            QVERIFY(source.value(row, QStringLiteral("broj")).toInt() == row + 1);
        // However many rows were read, the cache never holds more than kPageSize times kMaxPages
        // rows.
        QVERIFY(source.model()->cachedRows() <=
                controls::LazySqlModel::kPageSize * controls::LazySqlModel::kMaxPages);
        // A deep jump answers as the top does.
        QCOMPARE(source.value(19999, QStringLiteral("broj")).toInt(), 20000);
    }

    // Rows given by id past one step show over several turns of the event loop, each step
    // added at the end; a refresh shows the given rows again, and a step planned for an
    // earlier refresh adds nothing to a later one.
    void givenRowsPastOneStepArriveOverTurnsOfTheLoop() {
        playlist_fixture::fillRegular(Funkcije::Main_Database(), 1, 5);
        constexpr int kStep = controls::LazySqlModel::kRowsAtOnce;
        // Two full steps plus 100 rows: the refresh shows the first kStep rows, and two more
        // insertions follow, kStep rows and then 100.
        const int total = 2 * kStep + 100;
        std::vector<qint64> given;
        // The ids are given in descending order, so row 0 is id total and the last row is id 1.
        // This proves rows appear in the given order, not by broj.
        for (int i = total; i >= 1; --i)
            given.push_back(i);
        DataGrid grid;
        DataSource source;
        source.setRecordSource(channels());
        grid.setColumns({QStringLiteral("grupa"), QStringLiteral("name")});
        grid.setDataSource(&source);
        controls::LazySqlModel* model = source.model();
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);

        // The second pass refreshes without setting ids again, checking that a refresh shows the
        // given rows anew.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 0)
                model->setRowIds(given);
            QVERIFY(source.Refresh());
            QCOMPARE(source.RecordCount(), kStep);
            QVERIFY(!model->allRowsShown());
            QCOMPARE(source.AbsolutePosition(), 0);
            QCOMPARE(model->rowId(0), qint64(total));
            // Cleared after the refresh, so only the later steps are counted.
            inserted.clear();
            QTRY_VERIFY(model->allRowsShown());
            QCOMPARE(source.RecordCount(), total);
            QCOMPARE(grid.view()->verticalHeader()->count(), total);
            QCOMPARE(inserted.size(), 2);
            // rowsInserted carries first and last row, so each step's size is last - first + 1.
            for (const QList<QVariant>& step : std::as_const(inserted))
                QVERIFY(step.at(2).toInt() - step.at(1).toInt() + 1 <= kStep);
            QCOMPARE(model->rowId(total - 1), qint64(1));
            // Row total-3 is given id 3, which reads broj 3.
            QCOMPARE(source.value(total - 3, QStringLiteral("broj")).toInt(), 3);
        }

        // Other rows given before the last step: only they show, now and later.
        model->setRowIds(given);
        QVERIFY(source.Refresh());
        model->setRowIds({4, 2});
        QVERIFY(source.Refresh());
        QCOMPARE(source.RecordCount(), 2);
        QVERIFY(model->allRowsShown());
        // Lets any leftover step run; the count must still be 2.
        QTest::qWait(50);
        QCOMPARE(source.RecordCount(), 2);
        QCOMPARE(grid.view()->verticalHeader()->count(), 2);
        // Row 1 is id 2, so the given order {4, 2} holds, not broj order.
        QCOMPARE(source.value(1, QStringLiteral("broj")).toInt(), 2);
    }

    void editsGoToTheStoreByRowId() {
        playlist_fixture::fillRegular(Funkcije::Main_Database(), 1, 5);
        DataSource source;
        source.setRecordSource(channels());
        QVERIFY(source.Refresh());
        // Position 2 is the third row, broj 3, which the SELECT below finds by its tick.
        QVERIFY(source.setAbsolutePosition(2));
        QVERIFY(source.setField(QStringLiteral("izberi"), 1));
        QCOMPARE(source.field(QStringLiteral("izberi")).toInt(), 1);
        QCOMPARE(store::scalar(Funkcije::Main_Database(),
                               QStringLiteral("SELECT broj FROM Playlist WHERE izberi=1"))
                     .toInt(),
                 3);
        QVERIFY(!source.setField(QStringLiteral("no_such_field"), 1));
        // Deletes the current row in the store. The refresh then shows four rows, valid at
        // positions 0 to 3 only.
        QVERIFY(source.deleteCurrent());
        QVERIFY(source.Refresh());
        QCOMPARE(source.RecordCount(), 4);
        QVERIFY(!source.setAbsolutePosition(4));
        QVERIFY(!source.setAbsolutePosition(-1));
    }

    void refreshSeesChangesAndEmptyTables() {
        DataSource source;
        source.setRecordSource(channels());
        QVERIFY(source.Refresh());
        QCOMPARE(source.RecordCount(), 0);
        // An empty result has no current row: the position is -1 and fields read as invalid.
        QCOMPARE(source.AbsolutePosition(), -1);
        QVERIFY(!source.field(QStringLiteral("name")).isValid());
        playlist_fixture::fillRegular(Funkcije::Main_Database(), 2, 3);
        QVERIFY(source.Refresh());
        QCOMPARE(source.RecordCount(), 6);
        // close drops the rows without touching the store.
        source.close();
        QCOMPARE(source.RecordCount(), 0);
    }

    void presentation() {
        playlist_fixture::fillRegular(Funkcije::Main_Database(), 1, 3);
        DataSource source;
        source.setRecordSource(channels());
        DataGrid grid;
        grid.setColumns({QStringLiteral("izberi"), QStringLiteral("grupa"), QStringLiteral("name"),
                         QStringLiteral("broj"), QStringLiteral("ime")});
        // Column 0 shows izberi as a check box rather than as a number.
        grid.setTickColumn(0);
        grid.setDataSource(&source);
        QVERIFY(source.Refresh());
        grid.setColumnCaption(2, QStringLiteral("Channel name"));
        grid.setColumnWidthTwips(2, 4500);
        grid.setColumnVisible(1, false);
        grid.setColumnFooter(2, QStringLiteral("( 3 ) Channels"));
        grid.setColumnBackground(2, QColor(236, 236, 236));
        grid.setColumnAlignment(3, Qt::AlignHCenter);
        QCOMPARE(grid.columnCaption(2), QStringLiteral("Channel name"));
        QCOMPARE(grid.view()->model()->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("Channel name"));
        QCOMPARE(grid.columnWidthTwips(2), 4500);
        // Widths are set in twips and applied to the view in pixels through the same conversion.
        QCOMPARE(grid.view()->columnWidth(2), controls::twipsToPixels(4500));
        QVERIFY(!grid.columnVisible(1));
        QVERIFY(grid.columnVisible(2));
        QCOMPARE(grid.columnFooter(2), QStringLiteral("( 3 ) Channels"));
        QCOMPARE(grid.columnAlignment(3), Qt::AlignHCenter);
        // The tick column shows a check box; a column the source lacks is empty.
        const QModelIndex tick = grid.view()->model()->index(0, 0);
        QCOMPARE(tick.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // ime is not among the source's fields, so its column reads empty instead of failing.
        QVERIFY(grid.view()->model()->index(0, 4).data().toString().isEmpty());
        QCOMPARE(grid.view()->model()->index(1, 2).data().toString(),
                 QStringLiteral("Group 1 ch 2"));
    }

    void events() {
        playlist_fixture::fillRegular(Funkcije::Main_Database(), 1, 30);
        DataSource source;
        source.setRecordSource(channels());
        DataGrid grid;
        grid.setColumns({QStringLiteral("izberi"), QStringLiteral("grupa"), QStringLiteral("name"),
                         QStringLiteral("broj")});
        grid.setTickColumn(0);
        grid.setDataSource(&source);
        grid.resize(600, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QSignalSpy rowChange(&grid, &DataGrid::Row_Change);
        QVERIFY(source.Refresh());
        // Row_Change is posted rather than emitted during Refresh, so it arrives only after this
        // code returns.
        QCOMPARE(rowChange.count(), 0); // after the code that caused it has finished
        QTRY_COMPARE(rowChange.count(), 1);
        // Two moves in one handler: one row change, for the row current at the end.
        source.setAbsolutePosition(4);
        source.setAbsolutePosition(5);
        QTRY_COMPARE(rowChange.count(), 2);
        QTest::qWait(20);
        QCOMPARE(rowChange.count(), 2);
        QCOMPARE(grid.view()->currentIndex().row(), 5);
        QCOMPARE(grid.visibleRowPosition(), 5);

        // The user moves: the source follows.
        QTest::keyClick(grid.view(), Qt::Key_Down);
        // A key press in the view moves the source immediately, while Row_Change still waits for
        // the loop.
        QCOMPARE(source.AbsolutePosition(), 6);
        QTRY_COMPARE(rowChange.count(), 3);

        QSignalSpy keys(&grid, &DataGrid::Key_Down);
        QTest::keyClick(grid.view(), Qt::Key_Delete);
        QCOMPARE(keys.count(), 1);
        QCOMPARE(keys.at(0).at(0).toInt(), int(Qt::Key_Delete));

        QSignalSpy sort(&grid, &DataGrid::Column_Sort);
        QHeaderView* header = grid.view()->horizontalHeader();
        // A click inside the header section of column 2 reports Column_Sort with 2.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, 5));
        QCOMPARE(sort.count(), 1);
        QCOMPARE(sort.at(0).at(0).toInt(), 2);

        QSignalSpy toggle(&grid, &DataGrid::Column_Toggle);
        QSignalSpy mouse(&grid, &DataGrid::Mouse_Button);
        // A left click on cell (2, 3) reports Column_Toggle for column 3, moves the source to row
        // 2 and sends Mouse_Button 1. The right click below sends 2.
        const QRect cell = grid.view()->visualRect(grid.view()->model()->index(2, 3));
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(toggle.count(), 1);
        QCOMPARE(toggle.at(0).at(0).toInt(), 3);
        QCOMPARE(source.AbsolutePosition(), 2);
        QCOMPARE(mouse.count(), 1);
        QCOMPARE(mouse.at(0).at(0).toInt(), 1);

        const QRect other = grid.view()->visualRect(grid.view()->model()->index(8, 2));
        QTest::mouseClick(grid.view()->viewport(), Qt::RightButton, {}, other.center());
        QCOMPARE(mouse.count(), 2);
        QCOMPARE(mouse.at(1).at(0).toInt(), 2);
        QCOMPARE(source.AbsolutePosition(), 8);

        QSignalSpy doubleClick(&grid, &DataGrid::Double_Click);
        // The double click lands on the same cell as before.
        QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(doubleClick.count(), 1);
    }

    // The item delegate takes a press on a tick box before the view could move to the
    // box's row; the grid still makes that row current before it reports the click, as
    // the windows tick the current row.
    void tickBoxClickActsOnItsRow() {
        playlist_fixture::fillRegular(Funkcije::Main_Database(), 1, 30);
        DataSource source;
        source.setRecordSource(channels());
        DataGrid grid;
        grid.setColumns({QStringLiteral("izberi"), QStringLiteral("grupa"), QStringLiteral("name"),
                         QStringLiteral("broj")});
        grid.setTickColumn(0);
        grid.setDataSource(&source);
        grid.resize(600, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(source.Refresh());
        QCOMPARE(source.AbsolutePosition(), 0);

        QList<int> rowsAtToggle;
        connect(&grid, &DataGrid::Column_Toggle, this,
                [&](int column) { rowsAtToggle << column << source.AbsolutePosition(); });
        QVERIFY(grid_clicks::clickTickBox(&grid, 5));
        QCOMPARE(rowsAtToggle, (QList<int>{0, 5}));
        QCOMPARE(grid.view()->currentIndex().row(), 5);
        QVERIFY(grid.view()->selectionModel()->isRowSelected(5, {}));
    }

    // Every grid with a tick column: a click on a box, Space on the current row (while the
    // column shows) and each click of a double click on a box are toggles of that row,
    // named by its store row; a double click on a box opens nothing.
    void tickBoxClicksSpaceAndDoubleClicks() {
        playlist_fixture::fillRegular(Funkcije::Main_Database(), 1, 30);
        DataSource source;
        source.setRecordSource(channels());
        DataGrid grid;
        grid.setColumns({QStringLiteral("izberi"), QStringLiteral("grupa"), QStringLiteral("name"),
                         QStringLiteral("broj")});
        grid.setTickColumn(0);
        grid.setDataSource(&source);
        grid.resize(600, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(source.Refresh());
        // As the windows do: the row the grid names is toggled.
        QList<qint64> toggled;
        // Ticks only for column 0 and by the store row the grid names, not by the current
        // position.
        connect(&grid, &DataGrid::Column_Toggle, this, [&](int column, qint64 rowid) {
            if (column != 0)
                return;
            toggled << rowid;
            source.toggleTick(rowid);
        });
        QSignalSpy opened(&grid, &DataGrid::Double_Click);
        const auto tickOf = [&source](int row) {
            return source.value(row, QStringLiteral("izberi")).toInt();
        };
        const qint64 row5 = source.model()->rowId(5);

        // Each click of the double click toggles row 5, so its tick ends back at 0 and
        // Double_Click is never sent.
        grid_clicks::doubleClickAt(&grid, grid_clicks::tickBox(&grid, 5).center());
        QCOMPARE(toggled, (QList<qint64>{row5, row5}));
        QCOMPARE(tickOf(5), 0);
        QCOMPARE(opened.count(), 0);
        QCOMPARE(source.AbsolutePosition(), 5);

        // A double click elsewhere in the row still opens it.
        grid_clicks::doubleClickAt(&grid,
                                   grid.view()->visualRect(source.model()->index(5, 2)).center());
        QCOMPARE(opened.count(), 1);

        source.setAbsolutePosition(7);
        // Space toggles the current row, 7, once per press: 0 becomes 1, then 0 again.
        QTest::keyClick(grid.view(), Qt::Key_Space);
        QCOMPARE(tickOf(7), 1);
        QCOMPARE(toggled.last(), source.model()->rowId(7));
        QTest::keyClick(grid.view(), Qt::Key_Space);
        QCOMPARE(tickOf(7), 0);

        // Hidden ticks are out of the user's sight: Space ticks nothing.
        grid.setColumnVisible(0, false);
        toggled.clear();
        QTest::keyClick(grid.view(), Qt::Key_Space);
        QCOMPARE(toggled.size(), 0);
        QCOMPARE(tickOf(7), 0);
    }

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

QTEST_MAIN(TestDataGrid)
#include "test_data_grid.moc"
