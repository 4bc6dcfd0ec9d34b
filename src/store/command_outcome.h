#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace store {

// What a command that writes one database reports. It runs as one transaction, so a
// failed command changed nothing and `error` says why; `rows` is what the command counts
// (rows written, channels given a value).
struct CommandOutcome {
    bool ok = true;
    qint64 rows = 0;
    QString error;

    static CommandOutcome success(qint64 rows) { return {true, rows, QString()}; }
    static CommandOutcome failure(const QString& why) { return {false, 0, why}; }
    // The command's transaction could not be started on `db`, so nothing was tried.
    static CommandOutcome notStarted(const QSqlDatabase& db) {
        const QString why = db.lastError().text();
        return failure(why.isEmpty() ? QStringLiteral("the database is not open") : why);
    }
};

} // namespace store
