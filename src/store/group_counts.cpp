#include "store/group_counts.h"

#include "store/sql.h"

namespace store {

bool Zapisi_Stevilo_Grupa(const QSqlDatabase& db, const TablePair& pair, QString* error) {
    if (!tables::isKnown(pair.channels) || !tables::isKnown(pair.groups)) {
        if (error)
            *error = QStringLiteral("unknown table");
        return false;
    }
    // One grouped pass over the channels instead of one query per group; the result is
    // the same, and a group with no channels matches no row and keeps its count.
    const QString sql =
        QStringLiteral("WITH counts(grupa, n) AS (SELECT grupa, COUNT(*) FROM %1 "
                       "WHERE grupa IS NOT NULL GROUP BY grupa) "
                       "UPDATE %2 SET count = counts.n FROM counts WHERE %2.grupa = counts.grupa")
            .arg(pair.channels, pair.groups);
    return execute(db, sql, {}, error);
}

} // namespace store
