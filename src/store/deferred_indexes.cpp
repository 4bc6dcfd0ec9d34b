#include "store/deferred_indexes.h"

#include "store/raw_handle.h"
#include "store/sql.h"
#include "store/table_names.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace store {
namespace {

bool run(const QSqlDatabase& db, const QString& sql, QString* error = nullptr) {
    return execute(db, sql, {}, error);
}

bool transactionOpen(const QSqlDatabase& db) {
    sqlite3* handle = rawHandle(db);
    return handle && sqlite3_get_autocommit(handle) == 0;
}

} // namespace

bool DeferredIndexes::setAside(const QSqlDatabase& db, const QString& table,
                               const QString& column) {
    db_ = db;
    definitions_.clear();
    if (!tables::isKnown(table))
        return false;
    QStringList names;
    QStringList definitions;
    {
        // Indexes the engine made itself (for UNIQUE and the like) have no definition and
        // cannot be dropped; a table with one keeps all its indexes. A partial index stays:
        // kept up to date it costs a test of its condition per row, which bulk-written rows
        // seldom pass, while making it again reads the whole table.
        QSqlQuery query = select(
            db,
            QStringLiteral("SELECT m.name, m.sql FROM sqlite_master AS m WHERE m.type = 'index' "
                           "AND m.tbl_name = ? COLLATE NOCASE AND (? <> 0 OR EXISTS (SELECT 1 "
                           "FROM pragma_index_info(m.name) AS i WHERE i.name = ? COLLATE NOCASE)) "
                           "AND NOT EXISTS (SELECT 1 FROM pragma_index_list(m.tbl_name) AS l "
                           "WHERE l.name = m.name AND l.partial)"),
            {table, column.isEmpty() ? 1 : 0, column});
        if (!query.isActive())
            return false;
        static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
        while (query.next()) {
            const QString name = query.value(0).toString();
            if (query.value(1).isNull() || !plainName.match(name).hasMatch())
                return false;
            names << name;
            definitions << query.value(1).toString();
        }
    }
    if (names.isEmpty())
        return false;
    // All dropped or none: another statement still reading the table makes a drop fail.
    if (!run(db, QStringLiteral("SAVEPOINT deferred_indexes")))
        return false;
    for (const QString& name : std::as_const(names)) {
        if (!run(db, QStringLiteral("DROP INDEX %1").arg(name))) {
            run(db, QStringLiteral("ROLLBACK TO deferred_indexes"));
            run(db, QStringLiteral("RELEASE deferred_indexes"));
            return false;
        }
    }
    if (!run(db, QStringLiteral("RELEASE deferred_indexes")))
        return false;
    definitions_ = definitions;
    insideTransaction_ = transactionOpen(db);
    return true;
}

bool DeferredIndexes::rebuild(QString* error) {
    const QStringList definitions = std::exchange(definitions_, {});
    // Made again outside that transaction, they would collide with the restored ones.
    if (insideTransaction_ && !transactionOpen(db_))
        return true;
    for (const QString& definition : definitions) {
        if (!run(db_, definition, error))
            return false;
    }
    return true;
}

} // namespace store
