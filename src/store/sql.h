#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace store {

// Prepares `sql`, binds `values` in order and runs it. Returns false on any failure;
// `error` (when given) receives the engine's text.
bool execute(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {},
             QString* error = nullptr);

// Runs a query and returns the first column of its first row, or an invalid QVariant
// when there is no row or the query fails.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// A prepared, bound, executed query ready to be walked; isActive() tells success.
QSqlQuery select(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

} // namespace store
