/*
 * Keeps a window's record source in a LazySqlModel with a current row index over it, and writes
 * edits back to the store by row id. Refresh rereads the whole source and moves the current row to
 * the first row, or to -1. placeChangedRows and placeRowsAfterShift first try to rearrange the
 * model in place. Each change to the rows emits refreshed, and each accepted move of the current
 * row emits positionChanged, which the bound grid follows.
 */
#include "controls/data_source.h"

#include "store/sql.h"

#include <QSqlDatabase>

#include <algorithm>

namespace controls {

DataSource::DataSource(QObject* parent) : QObject(parent), model_(new LazySqlModel(this)) {}

void DataSource::setRecordSource(const RecordSource& source) {
    model_->setSource(source);
}

bool DataSource::Refresh() {
    const bool ok = model_->refresh();
    // With no rows the position is -1, so field() returns an empty QVariant until a row exists.
    position_ = model_->rowCount() > 0 ? 0 : -1;
    emit refreshed();
    emit positionChanged(position_);
    return ok;
}

bool DataSource::placeChangedRows(const QList<qint64>& changed) {
    if (model_->placeChangedRows(changed))
        return true;
    // The in-place placement failed, so the rows are read again and the current row goes back to
    // the first row.
    Refresh();
    return false;
}

bool DataSource::placeRowsAfterShift(const QList<qint64>& changed) {
    if (!model_->placeRowsAfterShift(changed))
        return false;
    // Rows may have left the model during the shift, so the current row is clamped. For example,
    // position 9 with 7 rows left becomes 6, and with no rows left it becomes -1.
    position_ = std::min(position_, model_->rowCount() - 1);
    emit refreshed();
    return true;
}

void DataSource::close() {
    model_->clear();
    position_ = -1;
    emit refreshed();
}

bool DataSource::setAbsolutePosition(int row) {
    if (row < 0 || row >= model_->rowCount())
        return false;
    if (row != position_) {
        position_ = row;
    }
    // Emitted even when the row is unchanged, so a listener resynchronises on every accepted
    // request.
    emit positionChanged(position_);
    return true;
}

QVariant DataSource::field(const QString& name) const {
    return position_ < 0 ? QVariant() : model_->value(position_, name);
}

bool DataSource::setField(const QString& name, const QVariant& value) {
    return model_->writeField(position_, model_->fieldIndex(name), value);
}

bool DataSource::toggleTick(qint64 rowid) {
    if (rowid < 0)
        rowid = model_->rowId(position_);
    if (rowid < 0 || model_->fieldIndex(QStringLiteral("izberi")) < 0)
        return false;
    // The table is one of the fixed names the window gave its record source.
    const QString sql = QStringLiteral("UPDATE ") + model_->source().table +
                        QStringLiteral(" SET izberi = CASE WHEN izberi <> 0 THEN 0 ELSE 1 END "
                                       "WHERE rowid=?");
    if (!store::execute(QSqlDatabase::database(model_->source().connection, false), sql, {rowid}))
        return false;
    // Only the row now holding rowid is reread; the current row is tried first because it is the
    // usual target.
    model_->invalidateRow(rowOfId(rowid, position_));
    return true;
}

bool DataSource::deleteCurrent() {
    const qint64 id = model_->rowId(position_);
    if (id < 0)
        return false;
    return store::execute(QSqlDatabase::database(model_->source().connection, false),
                          QStringLiteral("DELETE FROM ") + model_->source().table +
                              QStringLiteral(" WHERE rowid=?"),
                          {id});
}

int DataSource::rowOfId(qint64 rowid, int hint) const {
    const int count = RecordCount();
    // Tries the hint first, then scans from the top, so a miss costs one rowId lookup per row.
    if (hint >= 0 && hint < count && model_->rowId(hint) == rowid)
        return hint;
    for (int row = 0; row < count; ++row) {
        if (model_->rowId(row) == rowid)
            return row;
    }
    return -1;
}

} // namespace controls
