#pragma once

#include <QSqlDatabase>
#include <QString>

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

    // Why commit() failed: the engine's text for the commit itself, not for the rollback
    // that follows it (which finds nothing left to undo once the engine has ended the
    // transaction on its own).
    const QString& commitError() const { return commitError_; }

private:
    QSqlDatabase db_;
    bool active_ = false;
    QString commitError_;
};

} // namespace store
