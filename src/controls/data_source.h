#pragma once

#include "controls/lazy_sql_model.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace controls {

// A window's data source (`Data1`, `Data2`): a record source with bound values, its rows
// in a lazy model, and a current row that the bound grid follows. Refresh runs the
// record source again; edits go to the store by row id, never by position.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);

    void setRecordSource(const RecordSource& source);
    const RecordSource& recordSource() const { return model_->source(); }

    // Runs the record source again. The current row becomes the first row (or none when
    // there are no rows); the bound grid then reports one row change.
    bool Refresh();
    // After an edit that changed the order of the rows `changed` only (a move), shows them
    // where a fresh read would, in place when the model can, else by Refresh(). The
    // current row stays where it was when done in place. True when done in place.
    bool placeChangedRows(const QList<qint64>& changed);
    // After a one-channel move or copy to a group (see LazySqlModel::placeRowsAfterShift):
    // shows what Refresh() would, in place. False, with nothing changed, when that cannot
    // be done; the caller then refreshes. The current row stays, inside the rows left.
    bool placeRowsAfterShift(const QList<qint64>& changed);
    // Drops the rows and the statement (before the store is closed or compacted).
    void close();
    bool isBound() const { return !model_->source().table.isEmpty(); }

    int RecordCount() const { return model_->rowCount(); }
    // Current row counted from 0; -1 when there is none.
    int AbsolutePosition() const { return position_; }
    // Moves the current row; out-of-range values are refused (false).
    bool setAbsolutePosition(int row);

    // The row holding the store row `rowid`, -1 when none does. `hint` is tried first.
    int rowOfId(qint64 rowid, int hint = -1) const;

    QVariant field(const QString& name) const;
    QVariant value(int row, const QString& name) const { return model_->value(row, name); }

    // Writes one field of the current row (the name must be a field of the source).
    bool setField(const QString& name, const QVariant& value);
    // Turns over the tick (`izberi`) of the store row `rowid`, wherever that row stands
    // now; -1 takes the current row. A grid names the row the user clicked, fixed before
    // anything else ran, so a refresh or a new current row in between cannot move the
    // tick to another row. False when there is no row or the store refuses.
    bool toggleTick(qint64 rowid = -1);
    // Deletes the current row from the table.
    bool deleteCurrent();

    LazySqlModel* model() const { return model_; }

signals:
    void refreshed();
    void positionChanged(int row);

private:
    LazySqlModel* model_;
    int position_ = -1;
};

} // namespace controls
