// Merging a second playlist (the merge window's side tables) into the open playlist.
#include "editing/ordering_operation.h"
#include "editing/renumbering.h"
#include "editing/session.h"
#include "editing/touched_groups.h"

namespace editing {

using detail::Operation;

namespace {

// The source groups that are added under another name, for the one statement that appends
// the channels. Its name column takes the store's case rule, so that a channel finds its
// group row as the rest of the store compares names.
const QString kRenamedTable = QStringLiteral("temp.merge_renamed_groups");

bool prepareRenamedTable(Operation& op) {
    return op.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS merge_renamed_groups ("
                                  "grupa TEXT COLLATE NOCASE, type TEXT COLLATE NOCASE, "
                                  "only_row INTEGER, renamed TEXT)"),
                   {}, false) &&
           op.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS temp.merge_renamed_groups_grupa "
                                  "ON merge_renamed_groups(grupa)"),
                   {}, false) &&
           op.exec(QStringLiteral("DELETE FROM %1").arg(kRenamedTable), {}, false);
}

// Gives the source's group rows the numbers after the open playlist's, leaving n + 1 free
// for the closing renumbering; returns the source group rowids in that order.
QList<qint64> numberSourceGroups(Operation& op, const store::TablePair& source, qint64 n) {
    QList<qint64> rowids;
    QSqlQuery walk =
        op.select(QStringLiteral("SELECT rowid FROM %1 ORDER BY broj, rowid").arg(source.groups));
    while (op.ok() && walk.next())
        rowids.append(walk.value(0).toLongLong());
    const QString number =
        QStringLiteral("UPDATE %1 SET broj = ? WHERE rowid = ?").arg(source.groups);
    for (qsizetype k = 0; k < rowids.size() && op.ok(); ++k)
        op.exec(number, {n + 2 + k, rowids[k]}, false);
    return rowids;
}

// Adds one group row per source group row, renaming a name already taken; notes each
// renamed one for the channels. The names are copied by the statements themselves, never
// through a bound value: Qt hands a bound text to SQLite as UTF-16, which drops a leading
// U+FEFF, and the group row would then no longer carry its channels' name.
bool addSourceGroups(Operation& op, const store::TablePair& source, const QList<qint64>& rowids) {
    const QString taken =
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 o WHERE o.grupa = s.grupa), (SELECT "
                       "COUNT(*) FROM %2 r WHERE r.grupa = s.grupa) = 1 FROM %2 s WHERE "
                       "s.rowid = ?")
            .arg(op.groups(), source.groups);
    const QString add = QStringLiteral("INSERT INTO %1 (grupa, type, broj) SELECT CASE WHEN ? "
                                       "THEN grupa || '2' ELSE grupa END, type, broj FROM %2 "
                                       "WHERE rowid = ?")
                            .arg(op.groups(), source.groups);
    const QString note = QStringLiteral("INSERT INTO %1 (grupa, type, only_row, renamed) SELECT "
                                        "grupa, type, ?, grupa || '2' FROM %2 WHERE rowid = ?")
                             .arg(kRenamedTable, source.groups);
    for (qint64 rowid : rowids) {
        QSqlQuery row = op.select(taken, {rowid});
        if (!op.ok() || !row.next())
            return false;
        // The name with "2" appended is not looked for again: a playlist that already has
        // it gets a second row of that name, which the channels then share.
        const bool isTaken = row.value(0).toLongLong() != 0;
        const bool onlyRow = row.value(1).toLongLong() != 0;
        row.finish();
        op.exec(add, {isTaken ? 1 : 0, rowid});
        if (isTaken)
            op.exec(note, {onlyRow ? 1 : 0, rowid}, false);
    }
    return op.ok();
}

// Appends every source channel with all its columns, numbered after the highest number,
// each under the name of the group row made for it.
bool appendSourceChannels(Operation& op, const store::TablePair& source) {
    const QVariant highest =
        op.scalar(QStringLiteral("SELECT COALESCE(MAX(broj), 0) FROM %1").arg(op.channels()));
    if (!op.ok())
        return false;
    return op.exec(
        QStringLiteral("INSERT INTO %1 (%3) SELECT s.izberi, COALESCE((SELECT m.renamed FROM %4 m "
                       "WHERE m.grupa = s.grupa AND (m.only_row = 1 OR m.type = s.type) LIMIT 1), "
                       "s.grupa), s.name, s.tvgname, s.tvgid, s.link, s.logo, s.broj + ?, s.type, "
                       "s.tvg_country, s.tvg_language, s.parent_code, s.datum, s.ime FROM %2 s "
                       "ORDER BY s.rowid")
            .arg(op.channels(), source.channels, QLatin1String(store::tables::kChannelColumns),
                 kRenamedTable),
        {highest.toLongLong()});
}

bool recountEveryGroup(Operation& op) {
    return op.exec(
        QStringLiteral("UPDATE %1 SET count = (SELECT COUNT(*) FROM %2 c WHERE c.grupa = "
                       "%1.grupa) WHERE EXISTS (SELECT 1 FROM %2 c WHERE c.grupa = "
                       "%1.grupa)")
            .arg(op.groups(), op.channels()),
        {}, false);
}

} // namespace

Result Session::mergeFrom(const store::TablePair& source) const {
    Result result;
    if (!isLive() || !store::tables::isKnownPair(source) || source.groups == tables_.groups) {
        result.ok = false;
        result.error = QStringLiteral("only a side playlist merges into the open playlist");
        return result;
    }
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    const qint64 n =
        op.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(op.groups())).toLongLong();
    QList<qint64> sourceGroups;
    if (op.ok() && prepareRenamedTable(op))
        sourceGroups = numberSourceGroups(op, source, n);
    if (op.ok() && addSourceGroups(op, source, sourceGroups) && appendSourceChannels(op, source))
        recountEveryGroup(op);
    // Groups by number alone: the open playlist's keep 1..n, the merged ones follow in their
    // source order. Then one running channel number, so no number is held twice.
    if (op.ok())
        detail::takeStep(op, Zapisi_Nove_Brojeve_Grupa(db_, GroupOrder::Number, tables_));
    if (op.ok())
        detail::takeStep(op, Zapisi_Nove_Brojeve(db_, tables_));
    if (op.ok())
        op.exec(QStringLiteral("DELETE FROM %1").arg(kRenamedTable), {}, false);
    if (op.finish())
        result.groupsChanged = !sourceGroups.isEmpty();
    return result;
}

} // namespace editing
