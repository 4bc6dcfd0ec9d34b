#pragma once

#include "controls/data_source.h"
#include "controls/lazy_sql_model.h"

#include <QStringList>

namespace testing_support {

// Every row of a data source as the grid reads it (rowid, then each field), from the values
// the model holds: two grids show the same when these are equal.
inline QStringList shownRows(controls::DataSource* data) {
    QStringList rows;
    controls::LazySqlModel* model = data->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList values{QString::number(model->rowId(row))};
        for (int field = 0; field < model->fields().size(); ++field)
            values << model->value(row, field).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace testing_support
