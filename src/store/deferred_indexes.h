#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace store {

// Builds the indexes of a table once after a bulk change (a load, a renumbering that
// rewrites most numbers) instead of updating them row by row: they are dropped at the
// start and made again from their own definitions at the end, both inside the caller's
// transaction, so any failure or crash rolls back to the schema as it was. Afterwards
// the schema is exactly what it was before.
class DeferredIndexes {
public:
    // Drops the indexes of `table` (a name from the store's fixed list), or with `column`
    // only those that include that column; partial indexes stay and are kept up to date.
    // Returns false, with every index still in place, when that cannot be done or there is
    // nothing to drop; the caller then goes on with them.
    bool setAside(const QSqlDatabase& db, const QString& table, const QString& column = {});

    // Makes the indexes set aside again. False, with `error` set, when one cannot be made;
    // the caller must then roll the transaction back rather than commit without it.
    // When the engine has meanwhile rolled the caller's transaction back on its own (a full
    // disk, an I/O error), the drop was undone with it: nothing is made and true returns.
    bool rebuild(QString* error);

private:
    QSqlDatabase db_;
    QStringList definitions_;
    bool insideTransaction_ = false; // the drop ran inside the caller's transaction
};

} // namespace store
