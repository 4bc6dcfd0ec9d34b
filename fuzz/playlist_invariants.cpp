#include "playlist_invariants.h"

#include "fuzz_check.h"
#include "store/raw_handle.h"
#include "store/raw_statement.h"
#include "store/readable_text.h"
#include "store/table_names.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <sqlite3.h>

namespace fuzzing {
namespace {

using m3u::LoadStatus;

// Lookups per index and load: enough for any seed-sized playlist, bounded for a large one.
constexpr int kMaxLookups = 64;

// The queries the checks rely on: one that cannot be prepared or run means the store is not
// what it should be.
QSqlQuery prepared(const QSqlDatabase& db, const QString& sql) {
    // Rows are read once, front to back, so the query is made forward-only and Qt need not keep
    // the rows it has passed.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        broken("a check query can be prepared", sql + QLatin1Char('\n') + query.lastError().text());
    return query;
}

QSqlQuery run(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery query = prepared(db, sql);
    if (!query.exec())
        broken("a check query runs", sql + QLatin1Char('\n') + query.lastError().text());
    return query;
}

// The count a prepared query gives for `value`.
qint64 number(QSqlQuery& query, const QVariant& value) {
    // Binds the single placeholder at position 0. finish() afterwards releases the result so the
    // same prepared query can run again with the next value, as indexAgreesWithScan does once per
    // value.
    query.bindValue(0, value);
    if (!query.exec() || !query.next())
        broken("a check query runs",
               query.lastQuery() + QLatin1Char('\n') + query.lastError().text());
    const qint64 count = query.value(0).toLongLong();
    query.finish();
    return count;
}

// A count query that gives no row is a broken rule, not a count of zero.
qint64 number(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery query = run(db, sql);
    require(query.next(), "a count query gives a row", sql);
    return query.value(0).toLongLong();
}

// The rule holds when `sql` finds no row; else the first row it finds is shown.
void noRowIn(const QSqlDatabase& db, const QString& sql, const char* rule) {
    // Only the first offending row is formatted, each column quoted, for example 'News', 'tv', so
    // the failure shows one concrete case.
    QSqlQuery query = run(db, sql);
    if (!query.next())
        return;
    QStringList values;
    for (int column = 0; column < query.record().count(); ++column)
        values.append(QLatin1Char('\'') + query.value(column).toString() + QLatin1Char('\''));
    broken(rule, values.join(QStringLiteral(", ")));
}

QList<QVariantList> rows(const QSqlDatabase& db, const QString& table, const char* columns) {
    QSqlQuery query = run(
        db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(QLatin1String(columns), table));
    // The width is the number of commas plus one, so a column list "broj, grupa, type" reads three
    // values per row.
    const int width = int(QString::fromLatin1(columns).count(QLatin1Char(',')) + 1);
    // Rows come in rowid order, so two tables compare equal only when they hold the same rows in
    // the same order.
    QList<QVariantList> all;
    while (query.next()) {
        QVariantList row;
        for (int column = 0; column < width; ++column)
            row.append(query.value(column));
        all.append(row);
    }
    return all;
}

void integrityHolds(const QSqlDatabase& db) {
    QSqlQuery query = run(db, QStringLiteral("PRAGMA integrity_check"));
    QStringList messages;
    while (query.next())
        messages.append(query.value(0).toString());
    require(messages == QStringList{QStringLiteral("ok")}, "PRAGMA integrity_check says ok",
            messages.join(QLatin1Char('\n')));
}

// Every value of `column` found through `index` as often as by reading the whole table. An
// index sorted by a comparison that is not a consistent order misses rows here.
void indexAgreesWithScan(const QSqlDatabase& db, const QString& table, const QString& index,
                         const QString& column) {
    // The NOT INDEXED scan is the reference. Values are gathered until kMaxLookups distinct ones
    // are held or the table ends. Nulls are skipped because "= ?" with NULL counts no row either
    // way, so they would prove nothing.
    QSqlQuery all = run(db, QStringLiteral("SELECT %1 FROM %2 NOT INDEXED").arg(column, table));
    // Told apart by their stored form, not by the collation under test.
    QSet<QString> seen;
    QVariantList values;
    while (values.size() < kMaxLookups && all.next()) {
        const QVariant value = all.value(0);
        if (value.isNull() || seen.contains(value.toString()))
            continue;
        seen.insert(value.toString());
        values.append(value);
    }
    // Each prepared once and run again per value.
    QSqlQuery byIndex =
        prepared(db, QStringLiteral("SELECT COUNT(*) FROM %1 INDEXED BY %2 WHERE %3 = ?")
                         .arg(table, index, column));
    QSqlQuery byScan = prepared(
        db, QStringLiteral("SELECT COUNT(*) FROM %1 NOT INDEXED WHERE %2 = ?").arg(table, column));
    for (const QVariant& value : std::as_const(values)) {
        // Both counts come from the same bound value, so a difference can only come from the
        // index. The failure reports the column, the table, the value and both counts.
        const qint64 found = number(byIndex, value);
        const qint64 scanned = number(byScan, value);
        if (found != scanned)
            broken("an index lookup finds what a full scan finds",
                   QStringLiteral("%1 of %2 = '%3': %4 through the index, %5 by scan")
                       .arg(column, table, value.toString())
                       .arg(found)
                       .arg(scanned));
    }
}

void numbersRise(const QSqlDatabase& db, const m3u::ReadResult& result) {
    // Channel numbers must be non-null, strictly greater than the one before (starting from 0, so
    // the first is at least 1) and no greater than result.counter. With a counter of 7, the
    // numbers 1, 3, 7 pass, and 1, 3, 3 fails at the second 3.
    QSqlQuery channels = run(db, QStringLiteral("SELECT broj FROM Playlist ORDER BY rowid"));
    qint64 previous = 0;
    while (channels.next()) {
        const qint64 broj = channels.value(0).toLongLong();
        if (channels.value(0).isNull() || broj <= previous || broj > result.counter)
            broken("channel numbers rise in table order, up to the last number given",
                   QStringLiteral("%1 after %2, last given %3")
                       .arg(broj)
                       .arg(previous)
                       .arg(result.counter));
        previous = broj;
    }
    // Group numbers must run without gaps from 1 in rowid order: 1, 2, 4 fails at 4, where 3 was
    // due.
    QSqlQuery groups = run(db, QStringLiteral("SELECT broj FROM Grupa ORDER BY rowid"));
    qint64 expected = 1;
    while (groups.next()) {
        if (groups.value(0).toLongLong() != expected)
            broken("group numbers run 1, 2, 3 ...", QStringLiteral("%1 where %2 was due")
                                                        .arg(groups.value(0).toString())
                                                        .arg(expected));
        ++expected;
    }
}

void completeLoadIsConsistent(const QSqlDatabase& db, const m3u::ReadResult& result) {
    // Only a complete load reports these totals, which is why this check runs only when the status
    // is Complete.
    const qint64 channels = number(db, QStringLiteral("SELECT COUNT(*) FROM Playlist"));
    const qint64 groups = number(db, QStringLiteral("SELECT COUNT(*) FROM Grupa"));
    require(channels == result.channels && groups == result.groups,
            "the reported counts are the rows stored",
            QStringLiteral("reported %1 channels, %2 groups; stored %3, %4")
                .arg(result.channels)
                .arg(result.groups)
                .arg(channels)
                .arg(groups));

    // Read line by line, a group has one row per kind of channel in it.
    const bool byKind = result.form == m3u::Form::LineByLine;
    // When the playlist was read line by line, the type is added to the join, so each channel
    // needs a group row of its own kind and not merely one with its group name.
    noRowIn(db,
            QStringLiteral("SELECT p.grupa, p.type FROM Playlist AS p NOT INDEXED WHERE NOT EXISTS "
                           "(SELECT 1 FROM Grupa AS g NOT INDEXED WHERE g.grupa = p.grupa%1)")
                .arg(byKind ? QStringLiteral(" AND g.type = p.type") : QString()),
            "every channel has its group row");
    // Requiring a.rowid < b.rowid lists each duplicate pair once and never pairs a row with
    // itself.
    noRowIn(
        db,
        QStringLiteral("SELECT a.grupa, b.grupa, a.type FROM Grupa AS a NOT INDEXED, Grupa AS b "
                       "NOT INDEXED WHERE a.rowid < b.rowid AND a.grupa = b.grupa%1")
            .arg(byKind ? QStringLiteral(" AND a.type = b.type") : QString()),
        "no group has two rows (of one kind)");
    // IS NOT is used rather than <>, so a NULL count is also caught: NULL IS NOT 3 is true, where
    // NULL <> 3 would be NULL.
    noRowIn(
        db,
        QStringLiteral("SELECT g.grupa, g.count FROM Grupa AS g NOT INDEXED WHERE g.count IS NOT "
                       "(SELECT COUNT(*) FROM Playlist AS p NOT INDEXED WHERE p.grupa = g.grupa)"),
        "each group's count is the number of its channels");

    // The snapshot is compared with the live tables column by column, over the shared column
    // lists, in rowid order.
    const store::TablePair live = store::tables::live();
    const store::TablePair snapshot = store::tables::loadSnapshot();
    require(rows(db, snapshot.channels, store::tables::kChannelColumns) ==
                    rows(db, live.channels, store::tables::kChannelColumns) &&
                rows(db, snapshot.groups, store::tables::kGroupColumns) ==
                    rows(db, live.groups, store::tables::kGroupColumns),
            "the load snapshot equals the playlist");
}

} // namespace

// Reads each row through the raw SQLite handle so each text column's bytes are seen as stored,
// before any conversion by Qt. Only values whose column type is TEXT are tested. A failure names
// the table and the column index and shows the bytes in hex.
void everyTextReadsBack(const QSqlDatabase& db, const QStringList& tables) {
    for (const QString& table : tables) {
        store::RawStatement rows(store::rawHandle(db),
                                 QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        // A table that cannot be prepared, for example one that does not exist, breaks the rule
        // rather than being skipped.
        require(rows.isValid(), "a check query can be prepared", rows.error());
        while (rows.step() == store::RawStatement::Step::Row) {
            for (int column = 0; column < sqlite3_column_count(rows.get()); ++column) {
                const QByteArrayView text = rows.text(column);
                if (sqlite3_column_type(rows.get(), column) == SQLITE_TEXT &&
                    !store::isReadableUtf8(text))
                    broken("every stored text reads back through Qt as stored",
                           QStringLiteral("%1, column %2: %3")
                               .arg(table)
                               .arg(column)
                               .arg(QString::fromLatin1(text.toByteArray().toHex(' '))));
            }
        }
    }
}

void checkLoadedPlaylist(const QSqlDatabase& db, const m3u::ReadResult& result) {
    // The only accepted outcomes are Complete, or Failed with a non-empty error. The checks that
    // follow run for both outcomes, so a failed load must also leave a sound store.
    require(result.status == LoadStatus::Complete ||
                (result.status == LoadStatus::Failed && !result.error.isEmpty()),
            "a load completes or fails with a reason",
            QStringLiteral("status %1, error '%2'").arg(int(result.status)).arg(result.error));
    integrityHolds(db);
    // Each of the four named indexes is checked on the one column it covers.
    indexAgreesWithScan(db, QStringLiteral("Playlist"), QStringLiteral("Playlist_grupa"),
                        QStringLiteral("grupa"));
    indexAgreesWithScan(db, QStringLiteral("Playlist"), QStringLiteral("Playlist_broj"),
                        QStringLiteral("broj"));
    indexAgreesWithScan(db, QStringLiteral("Grupa"), QStringLiteral("Grupa_grupa"),
                        QStringLiteral("grupa"));
    indexAgreesWithScan(db, QStringLiteral("Grupa"), QStringLiteral("Grupa_broj"),
                        QStringLiteral("broj"));
    numbersRise(db, result);
    // The backup tables and SS_Epg are checked too, since they also take stored text.
    everyTextReadsBack(db, {QStringLiteral("Playlist"), QStringLiteral("Grupa"),
                            QStringLiteral("Playlist_backup"), QStringLiteral("Grupa_backup"),
                            QStringLiteral("SS_Epg")});
    if (result.status == LoadStatus::Complete)
        completeLoadIsConsistent(db, result);
}

} // namespace fuzzing
