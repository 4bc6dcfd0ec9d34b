#include "store/sql.h"

#include "store/readable_text.h"

#include <QSqlError>

namespace store {
namespace {

bool prepareAndRun(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    if (!query.prepare(sql))
        return false;
    // A text the store would not hand back as it is never reaches it (readable_text.h).
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(static_cast<int>(i), readableValue(values.at(i)));
    return query.exec();
}

} // namespace

bool execute(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
             QString* error) {
    QSqlQuery query(db);
    const bool ok = prepareAndRun(query, sql, values);
    if (!ok && error)
        *error = query.lastError().text();
    return ok;
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!prepareAndRun(query, sql, values) || !query.next())
        return {};
    return query.value(0);
}

QSqlQuery select(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    prepareAndRun(query, sql, values);
    return query;
}

} // namespace store
