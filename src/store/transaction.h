#pragma once

#include <QSqlDatabase>

namespace store {

// One command, one transaction: whatever the command changed is rolled back unless
// commit() is reached, so a failure half-way leaves the tables as they were.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False when the transaction could not be started (then nothing should be changed).
    bool active() const { return active_; }
    bool commit();
    void rollback();

private:
    QSqlDatabase db_;
    bool active_ = false;
};

} // namespace store
