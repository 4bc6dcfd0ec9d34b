#pragma once

#include "store/transaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace store {

// Runs `change(QString* cause)` in one transaction of its own; false, with `error` (when
// given) set to the first cause, when the transaction cannot start, the change fails or
// the commit fails. On false everything the change did is rolled back.
template <typename Change>
bool inTransaction(const QSqlDatabase& db, QString* error, Change change) {
    QString cause;
    Transaction transaction(db);
    bool done = transaction.active();
    if (!done)
        cause = db.lastError().text();
    done = done && change(&cause);
    if (done && !transaction.commit()) {
        cause = transaction.commitError();
        done = false;
    }
    if (!done && error)
        *error = cause;
    return done;
}

} // namespace store
