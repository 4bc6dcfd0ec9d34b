#include "store/shipped_schema.h"

#include <QFile>

#include <sqlite3.h>

namespace store {
namespace {

// The definitions between the outer parentheses of a CREATE TABLE statement, split at the
// commas that stand outside any parenthesis or quote.
QStringList columnDefinitions(const QString& create) {
    const qsizetype open = create.indexOf(QLatin1Char('('));
    const qsizetype close = create.lastIndexOf(QLatin1Char(')'));
    QStringList parts;
    if (open < 0 || close <= open)
        return parts;
    const QString body = create.mid(open + 1, close - open - 1);
    int depth = 0;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            parts << body.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    parts << body.mid(start).trimmed();
    return parts;
}

QString text(sqlite3_stmt* statement, int column) {
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return value ? QString::fromUtf8(value) : QString();
}

// Runs the schema script on a database in memory and reads back what it made: the
// engine, not a parser of ours, says which tables, columns and indexes the script holds.
ShippedSchema readSchema() {
    ShippedSchema schema;
    QFile file(QStringLiteral(":/schema/data_schema.sql"));
    if (!file.open(QIODevice::ReadOnly)) {
        schema.error = QStringLiteral("the built-in schema is missing");
        return schema;
    }
    const QByteArray script = file.readAll();
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        schema.error = QStringLiteral("the built-in schema cannot be read: ") +
                       QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return schema;
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
    if (sqlite3_step(statement) == SQLITE_ROW)
        schema.version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);

    sqlite3_prepare_v2(db,
                       "SELECT type, name, tbl_name, sql FROM sqlite_master "
                       "WHERE type IN ('table', 'index') AND sql IS NOT NULL ORDER BY rowid",
                       -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        if (text(statement, 0) == QLatin1String("table")) {
            ShippedTable table{text(statement, 1), text(statement, 3), {}, {}};
            table.columnDefinitions = columnDefinitions(table.create);
            schema.tables << table;
        } else {
            schema.indexes << ShippedIndex{text(statement, 1), text(statement, 2),
                                           text(statement, 3)};
        }
    }
    sqlite3_finalize(statement);

    for (ShippedTable& table : schema.tables) {
        const QByteArray sql = "PRAGMA table_info(\"" + table.name.toUtf8() + "\")";
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            table.columns << text(statement, 1);
        sqlite3_finalize(statement);
        // Each definition starts with its column's name; the split must agree with the
        // engine's own reading, or a column added later would get another's definition.
        bool agrees = table.columns.size() == table.columnDefinitions.size();
        for (qsizetype i = 0; agrees && i < table.columns.size(); ++i)
            agrees = table.columnDefinitions[i].section(QLatin1Char(' '), 0, 0) == table.columns[i];
        if (!agrees)
            table.columnDefinitions.clear();
    }
    sqlite3_close(db);
    return schema;
}

} // namespace

const ShippedSchema& shippedMainSchema() {
    static const ShippedSchema schema = readSchema();
    return schema;
}

} // namespace store
