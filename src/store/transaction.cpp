/*
 * Wraps one database transaction: unless commit() is reached, the destructor rolls it back, and
 * each of commit and rollback ends it at most once.
 */
#include "store/transaction.h"

#include <QSqlError>

namespace store {

Transaction::Transaction(QSqlDatabase db) : db_(std::move(db)) {
    active_ = db_.isOpen() && db_.transaction();
}

Transaction::~Transaction() {
    rollback();
}

bool Transaction::commit() {
    if (!active_)
        return false;
    // Ended before the commit is tried, so the destructor never rolls back again after a failed
    // commit's own rollback.
    active_ = false;
    if (db_.commit())
        return true;
    commitError_ = db_.lastError().text();
    db_.rollback();
    return false;
}

void Transaction::rollback() {
    if (active_) {
        active_ = false;
        db_.rollback();
    }
}

} // namespace store
