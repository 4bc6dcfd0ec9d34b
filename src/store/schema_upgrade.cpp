#include "store/schema_upgrade.h"

#include "store/in_transaction.h"
#include "store/shipped_schema.h"
#include "store/sql.h"
#include "store/text_mending.h"

#include <QSet>
#include <QSqlQuery>

namespace store {
namespace {

// Tables that hold a copy of a live table: one that a store lacked starts as a copy of its
// live partner, as if it had been taken then, whether or not the other table of its pair
// was there. Half a snapshot beside an empty half would restore groups without their
// channels; the restore refuses a pair that still does not match (lacksItsChannels).
struct SeededTable {
    QString copy;
    QString live;
};
const SeededTable kSeeded[] = {
    {QStringLiteral("SS_Epg_backup"), QStringLiteral("SS_Epg")},
    {QStringLiteral("Grupa_backup"), QStringLiteral("Grupa")},
    {QStringLiteral("Playlist_backup"), QStringLiteral("Playlist")},
};

QString folded(const QString& name) {
    return name.toCaseFolded();
}

QSet<QString> storeObjects(const QSqlDatabase& db, const QString& type) {
    QSet<QString> names;
    QSqlQuery query =
        select(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = ?"), {type});
    while (query.next())
        names.insert(folded(query.value(0).toString()));
    return names;
}

QStringList storeColumns(const QSqlDatabase& db, const QString& table) {
    QStringList names;
    // The name comes from the shipped schema, never from outside.
    QSqlQuery query = select(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    while (query.next())
        names << folded(query.value(1).toString());
    return names;
}

// The first column of `table` in the store that is not the shipped one at its place: a
// column missing before others, one out of order, or one the shipped table does not have.
// Only columns missing at the end are none (they are added).
std::optional<ColumnFault> misplacedColumnOf(const QSqlDatabase& db, const ShippedTable& table) {
    const QStringList have = storeColumns(db, table.name);
    for (qsizetype i = 0; i < have.size(); ++i) {
        if (i >= table.columns.size())
            return ColumnFault{table.name, have[i]};
        if (have[i] != folded(table.columns[i]))
            return ColumnFault{table.name, table.columns[i]};
    }
    return std::nullopt;
}

// Adds the columns a table of an older store lacks. Only columns after the last one it has:
// a column added in front of others would change the order that whole-record copies
// between a table and its copies rely on, so such a table is left as it is.
bool addMissingColumns(const QSqlDatabase& db, const ShippedTable& table, QString* error) {
    const QStringList have = storeColumns(db, table.name);
    if (have.size() >= table.columns.size() || table.columnDefinitions.isEmpty())
        return true;
    for (qsizetype i = 0; i < have.size(); ++i) {
        if (have[i] != folded(table.columns[i]))
            return true;
    }
    for (qsizetype i = have.size(); i < table.columns.size(); ++i) {
        if (!execute(db,
                     QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN %2")
                         .arg(table.name, table.columnDefinitions[i]),
                     {}, error))
            return false;
    }
    return true;
}

bool bringUp(const QSqlDatabase& db, const ShippedSchema& schema, int version, QString* error) {
    const QSet<QString> tables = storeObjects(db, QStringLiteral("table"));
    const QSet<QString> indexes = storeObjects(db, QStringLiteral("index"));
    QSet<QString> added;
    for (const ShippedTable& table : schema.tables) {
        if (tables.contains(folded(table.name))) {
            if (!addMissingColumns(db, table, error))
                return false;
        } else {
            if (!execute(db, table.create, {}, error))
                return false;
            added.insert(folded(table.name));
        }
    }
    for (const ShippedIndex& index : schema.indexes) {
        if (!indexes.contains(folded(index.name)) && !execute(db, index.create, {}, error))
            return false;
    }
    for (const SeededTable& seeded : kSeeded) {
        if (added.contains(folded(seeded.copy)) &&
            !execute(db,
                     QStringLiteral("INSERT INTO \"%1\" SELECT * FROM \"%2\" ORDER BY rowid")
                         .arg(seeded.copy, seeded.live),
                     {}, error))
            return false;
    }
    if (version < kMainStoreReadableVersion && !mendMainStoreTexts(db, error))
        return false;
    // A pragma takes no bound value; the number is the schema's own.
    return version >= schema.version ||
           execute(db, QStringLiteral("PRAGMA user_version = %1").arg(schema.version), {}, error);
}

int userVersion(const QSqlDatabase& db) {
    return scalar(db, QStringLiteral("PRAGMA user_version")).toInt();
}

} // namespace

std::optional<ColumnFault> misplacedColumn(const QSqlDatabase& db) {
    const ShippedSchema& schema = shippedMainSchema();
    const QSet<QString> tables = storeObjects(db, QStringLiteral("table"));
    for (const ShippedTable& table : schema.tables) {
        if (!tables.contains(folded(table.name)))
            continue;
        if (std::optional<ColumnFault> fault = misplacedColumnOf(db, table))
            return fault;
    }
    return std::nullopt;
}

StoreVersion storeVersion(const QSqlDatabase& db) {
    const int version = userVersion(db);
    const int shipped = shippedMainSchema().version;
    if (version > shipped)
        return StoreVersion::Newer;
    return version < shipped ? StoreVersion::Older : StoreVersion::Current;
}

bool upgradeMainStore(const QSqlDatabase& db, QString* error) {
    const ShippedSchema& schema = shippedMainSchema();
    if (!schema.error.isEmpty()) {
        if (error)
            *error = schema.error;
        return false;
    }
    const int version = userVersion(db);
    if (version > schema.version) {
        if (error)
            *error = QStringLiteral("the store was made by a newer version of the editor");
        return false;
    }
    if (const std::optional<ColumnFault> fault = misplacedColumn(db)) {
        if (error)
            *error = QStringLiteral("the table %1 lacks its column %2 or holds it elsewhere")
                         .arg(fault->table, fault->column);
        return false;
    }
    // Looking costs two reads of the schema; only a store that lacks something is written.
    const QSet<QString> tables = storeObjects(db, QStringLiteral("table"));
    const QSet<QString> indexes = storeObjects(db, QStringLiteral("index"));
    bool complete = version == schema.version;
    for (const ShippedTable& table : schema.tables)
        complete = complete && tables.contains(folded(table.name)) &&
                   storeColumns(db, table.name).size() >= table.columns.size();
    for (const ShippedIndex& index : schema.indexes)
        complete = complete && indexes.contains(folded(index.name));
    if (complete)
        return true;
    return inTransaction(db, error, [&db, &schema, version](QString* cause) {
        return bringUp(db, schema, version, cause);
    });
}

} // namespace store
