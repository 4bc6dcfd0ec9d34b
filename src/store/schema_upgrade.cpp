#include "store/schema_upgrade.h"

#include "store/sql.h"

namespace store {
namespace {

struct AddedTable {
    const char* name;
    const char* create; // as in resources/data_schema.sql
};

// Every table added to data.mdb after its first release, oldest first.
constexpr AddedTable kAddedTables[] = {
    {"SS_Epg_backup", "CREATE TABLE SS_Epg_backup (ssepgurl TEXT COLLATE NOCASE)"},
};

bool hasTable(const QSqlDatabase& db, const QString& name) {
    return scalar(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"),
                  {name})
        .isValid();
}

} // namespace

bool upgradeMainStore(const QSqlDatabase& db, QString* error) {
    for (const AddedTable& table : kAddedTables) {
        if (!hasTable(db, QString::fromLatin1(table.name)) &&
            !execute(db, QString::fromLatin1(table.create), {}, error))
            return false;
    }
    return true;
}

} // namespace store
