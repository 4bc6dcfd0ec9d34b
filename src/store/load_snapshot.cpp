#include "store/load_snapshot.h"

#include "store/group_counts.h"
#include "store/in_transaction.h"
#include "store/language.h"
#include "store/sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace store {
namespace {

bool run(const QSqlDatabase& db, const QString& sql, QString* error) {
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

// Both tables have the same columns in the same order, so "SELECT *" copies every column
// to its namesake, and lets the engine copy whole records.
bool copyTable(const QSqlDatabase& db, const QString& from, const QString& to, QString* error) {
    return run(db, QStringLiteral("DELETE FROM %1").arg(to), error) &&
           run(db, QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(to, from), error);
}

bool isPair(const TablePair& tables) {
    return tables::channelTables().contains(tables.channels) &&
           tables::groupTables().contains(tables.groups);
}

} // namespace

bool copyPlaylist(const QSqlDatabase& db, const TablePair& from, const TablePair& to,
                  QString* error) {
    if (!isPair(from) || !isPair(to)) {
        if (error)
            *error = QStringLiteral("unknown table");
        return false;
    }
    return copyTable(db, from.groups, to.groups, error) &&
           copyTable(db, from.channels, to.channels, error);
}

bool restorePlaylist(const QSqlDatabase& db, const TablePair& from, QString* error) {
    const TablePair live = tables::live();
    if (!copyPlaylist(db, from, live, error))
        return false;
    // Names compare as the store compares them everywhere (the columns' case rule), so
    // the rows added and the counts agree with every window's lists. A name of several
    // spellings gets one row, spelled as its first channel spells it.
    const QString addMissingGroups = QStringLiteral(
        "INSERT INTO %2 (grupa, type, broj, count) "
        "SELECT grupa, type, (SELECT COALESCE(MAX(broj), 0) FROM %2) + "
        "ROW_NUMBER() OVER (ORDER BY broj, place), 0 FROM ("
        "SELECT c.grupa, c.type, c.broj, c.rowid AS place, ROW_NUMBER() OVER ("
        "PARTITION BY c.grupa ORDER BY c.broj, c.rowid) AS nth FROM %1 c "
        "WHERE c.grupa IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %2 g WHERE g.grupa = c.grupa)"
        ") WHERE nth = 1");
    // A group never counted (a new playlist's first group) stays so while it holds nothing.
    const QString emptyGroupsCountNone =
        QStringLiteral("UPDATE %2 SET count = 0 WHERE count <> 0 AND NOT EXISTS ("
                       "SELECT 1 FROM %1 c WHERE c.grupa = %2.grupa)");
    return run(db, addMissingGroups.arg(live.channels, live.groups), error) &&
           Zapisi_Stevilo_Grupa(db, live, error) &&
           run(db, emptyGroupsCountNone.arg(live.channels, live.groups), error);
}

bool hasNoGroups(const QSqlDatabase& db, const TablePair& tables) {
    if (!isPair(tables))
        return true;
    return !scalar(db, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(tables.groups)).isValid();
}

bool lacksItsChannels(const QSqlDatabase& db, const TablePair& tables) {
    if (!isPair(tables))
        return true;
    // The channels looked for are those of the counting groups: one pass over the channel
    // table at most, which stops at the first one found.
    const QVariant lacks =
        scalar(db, QStringLiteral(
                       "SELECT EXISTS(SELECT 1 FROM %1 WHERE count > 0) AND NOT EXISTS("
                       "SELECT 1 FROM %2 WHERE grupa IN (SELECT grupa FROM %1 WHERE count > 0))")
                       .arg(tables.groups, tables.channels));
    return !lacks.isValid() || lacks.toInt() != 0;
}

QString lacksItsChannelsText() {
    return Language::Text(QStringLiteral("Main"), 497);
}

bool takeLoadSnapshot(const QSqlDatabase& db, QString* error) {
    return copyPlaylist(db, tables::live(), tables::loadSnapshot(), error) &&
           copyTable(db, QStringLiteral("SS_Epg"), QStringLiteral("SS_Epg_backup"), error);
}

bool Backup(const QSqlDatabase& db, QString* error) {
    return inTransaction(db, error, [&db](QString* cause) { return takeLoadSnapshot(db, cause); });
}

RestoreResult Restore(const QSqlDatabase& db, QString* error) {
    if (hasNoGroups(db, tables::loadSnapshot()))
        return RestoreResult::SnapshotEmpty;
    if (lacksItsChannels(db, tables::loadSnapshot())) {
        if (error)
            *error = lacksItsChannelsText();
        return RestoreResult::Damaged;
    }
    const bool restored = inTransaction(db, error, [&db](QString* cause) {
        return restorePlaylist(db, tables::loadSnapshot(), cause) &&
               copyTable(db, QStringLiteral("SS_Epg_backup"), QStringLiteral("SS_Epg"), cause);
    });
    return restored ? RestoreResult::Restored : RestoreResult::Failed;
}

} // namespace store
