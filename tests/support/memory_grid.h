#pragma once

#include "support/sql_fixture.h"

#include "controls/data_grid.h"
#include "controls/data_source.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTest>
#include <QVariantList>

#include <memory>

namespace testing_support {

// A shown data grid over one table of a private in-memory store, for the tests of the grid
// itself: they need no program folder. The table is named Playlist and shown by `broj`.
class MemoryGrid {
public:
    explicit MemoryGrid(QString connection) : connection_(std::move(connection)) {}
    ~MemoryGrid() {
        grid_.reset();
        source_.reset();
        QSqlDatabase::removeDatabase(connection_);
    }
    MemoryGrid(const MemoryGrid&) = delete;
    MemoryGrid& operator=(const MemoryGrid&) = delete;

    // Makes the table (`columns`: its column definitions, `broj` among them), adds `rows` in
    // the order given and sets the grid up to show `fields` of it (`tickColumn`: the place of
    // the tick field, -1 for none); false (and the test failed) when that fails.
    bool show(const QString& columns, const QList<QVariantList>& rows, const QStringList& fields,
              int tickColumn = -1) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open()) {
            failFixture(QStringLiteral("opening the in-memory store"), QString());
            return false;
        }
        if (!mustExecute(db, QStringLiteral("CREATE TABLE Playlist (%1)").arg(columns)))
            return false;
        for (const QVariantList& row : rows) {
            const QString places = QStringList(row.size(), QStringLiteral("?")).join(u',');
            if (!mustExecute(db, QStringLiteral("INSERT INTO Playlist VALUES (%1)").arg(places),
                             row))
                return false;
        }
        source_ = std::make_unique<controls::DataSource>();
        controls::RecordSource records;
        records.connection = connection_;
        records.table = QStringLiteral("Playlist");
        records.fields = fields;
        records.orderBy = QStringLiteral("broj");
        source_->setRecordSource(records);
        grid_ = std::make_unique<controls::DataGrid>();
        grid_->setColumns(records.fields);
        if (tickColumn >= 0)
            grid_->setTickColumn(tickColumn);
        grid_->setDataSource(source_.get());
        return true;
    }

    // Reads the rows and shows the grid, once its captions are set.
    bool refresh() {
        if (!source_->Refresh())
            return false;
        grid_->resize(400, 300);
        grid_->show();
        return QTest::qWaitForWindowExposed(grid_.get());
    }

    controls::DataSource* source() const { return source_.get(); }
    controls::DataGrid* grid() const { return grid_.get(); }

private:
    QString connection_;
    std::unique_ptr<controls::DataSource> source_;
    std::unique_ptr<controls::DataGrid> grid_;
};

} // namespace testing_support
