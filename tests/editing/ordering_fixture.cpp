/*
 * Builds and reads the channel and group rows that ordering tests work on, in whichever table pair
 * a test passes. The add functions insert single rows, and their spec forms parse a
 * space-separated list of colon-separated fields. The readers return rows as space-joined text
 * ordered by number, so a test can compare a whole ordering with one string. invariantFault names
 * each numbering rule a table pair breaks, and dump serializes both tables row by row for
 * before-and-after comparisons.
 */
#include "ordering_fixture.h"

#include "support/sql_fixture.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace ordering_testing {

namespace {

// A statement of the fixture: a refusal fails the running test, so a setup that did not
// happen cannot pass for "nothing changed".
QSqlQuery query(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    return testing_support::mustRun(db, sql, values);
}

} // namespace

// The tick is stored as 1 or 0 in izberi; the values bind in the column order of the insert.
void addChannel(const QSqlDatabase& db, const QString& name, const QString& group, qint64 broj,
                bool ticked, const QString& type, const store::TablePair& tables) {
    query(db,
          QStringLiteral("INSERT INTO %1 (izberi, grupa, name, broj, type) VALUES (?, ?, ?, ?, ?)")
              .arg(tables.channels),
          {ticked ? 1 : 0, group, name, broj, type});
}

// count always starts at 0, and an empty type is bound as NULL rather than as an empty string.
void addGroup(const QSqlDatabase& db, const QString& name, qint64 broj, const QString& type,
              bool ticked, const store::TablePair& tables) {
    query(db,
          QStringLiteral("INSERT INTO %1 (izberi, grupa, type, count, broj) VALUES (?, ?, ?, 0, ?)")
              .arg(tables.groups),
          {ticked ? 1 : 0, name, type.isEmpty() ? QVariant() : QVariant(type), broj});
}

// Each item is name:group:number, with an optional fourth field t to tick it. For example,
// "a:News:3:t b:News:4" adds a ticked a numbered 3 and an unticked b numbered 4, both of type
// Live. A missing or non-numeric number becomes 0.
void addChannels(const QSqlDatabase& db, const QString& spec, const store::TablePair& tables) {
    for (const QString& item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = item.split(QLatin1Char(':'));
        addChannel(db, f.value(0), f.value(1), f.value(2).toLongLong(),
                   f.value(3) == QStringLiteral("t"), QStringLiteral("Live"), tables);
    }
}

// Each item is name:number, then an optional type and an optional t. "News:1:t" is ticked and
// Live, and "Film:2:VOD" is unticked and VOD. The tick test looks at every field, the name
// included.
void addGroups(const QSqlDatabase& db, const QString& spec, const store::TablePair& tables) {
    for (const QString& item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = item.split(QLatin1Char(':'));
        const bool ticked = f.contains(QStringLiteral("t"));
        QString type =
            f.size() > 2 && f.value(2) != QStringLiteral("t") ? f.value(2) : QStringLiteral("Live");
        addGroup(db, f.value(0), f.value(1).toLongLong(), type, ticked, tables);
    }
}

// Returns name:number pairs such as "a:1 b:2"; rowid orders rows that share a number, so
// duplicates still print in a fixed order.
QString channelNumbers(const QSqlDatabase& db, const store::TablePair& tables) {
    QStringList out;
    QSqlQuery q = query(
        db, QStringLiteral("SELECT name, broj FROM %1 ORDER BY broj, rowid").arg(tables.channels));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    return out.join(QLatin1Char(' '));
}

QString channelOrder(const QSqlDatabase& db, const QString& group, const store::TablePair& tables) {
    QStringList out;
    QSqlQuery q = query(db,
                        QStringLiteral("SELECT name FROM %1 WHERE grupa = ? ORDER BY broj, rowid")
                            .arg(tables.channels),
                        {group});
    while (q.next())
        out << q.value(0).toString();
    return out.join(QLatin1Char(' '));
}

QString groupNumbers(const QSqlDatabase& db, const store::TablePair& tables) {
    QStringList out;
    QSqlQuery q = query(
        db, QStringLiteral("SELECT grupa, broj FROM %1 ORDER BY broj, rowid").arg(tables.groups));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    return out.join(QLatin1Char(' '));
}

// Returns -1 when no channel has that name.
qint64 channelRowid(const QSqlDatabase& db, const QString& name, const store::TablePair& tables) {
    QSqlQuery q = query(
        db, QStringLiteral("SELECT rowid FROM %1 WHERE name = ?").arg(tables.channels), {name});
    return q.next() ? q.value(0).toLongLong() : -1;
}

// With duplicate names the lowest rowid is returned; -1 when none matches.
qint64 groupRowid(const QSqlDatabase& db, const QString& name, const store::TablePair& tables) {
    QSqlQuery q = query(
        db,
        QStringLiteral("SELECT rowid FROM %1 WHERE grupa = ? ORDER BY rowid").arg(tables.groups),
        {name});
    return q.next() ? q.value(0).toLongLong() : -1;
}

// Counts rows with a nonzero tick; -1 only if the count query returns no row.
int tickedChannels(const QSqlDatabase& db, const store::TablePair& tables) {
    QSqlQuery q =
        query(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE izberi <> 0").arg(tables.channels));
    return q.next() ? q.value(0).toInt() : -1;
}

int tickedGroups(const QSqlDatabase& db, const store::TablePair& tables) {
    QSqlQuery q =
        query(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE izberi <> 0").arg(tables.groups));
    return q.next() ? q.value(0).toInt() : -1;
}

// Writes one line per row as table|rowid|each column as text, channels before groups. Two dumps
// compare equal only if every stored value matches.
QString dump(const QSqlDatabase& db, const store::TablePair& tables) {
    QStringList out;
    for (const QString& table : {tables.channels, tables.groups}) {
        QSqlQuery q =
            query(db, QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table));
        while (q.next()) {
            QStringList fields;
            for (int c = 0; c < q.record().count(); ++c)
                fields << q.value(c).toString();
            out << table + QLatin1Char('|') + fields.join(QLatin1Char('|'));
        }
    }
    return out.join(QLatin1Char('\n'));
}

// Returns an empty string when every rule holds, otherwise the broken rules joined by "; ". In
// each count query, %1 stands for the channel table and %2 for the group table.
QString invariantFault(const QSqlDatabase& db, const store::TablePair& tables) {
    const auto count = [&](const QString& sql) {
        QString text = sql;
        text.replace(QStringLiteral("%1"), tables.channels)
            .replace(QStringLiteral("%2"), tables.groups);
        QSqlQuery q = query(db, text);
        return q.next() ? q.value(0).toLongLong() : -1;
    };
    QStringList faults;
    if (count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE broj IS NULL OR broj < 1")) != 0)
        faults << QStringLiteral("a channel holds a number below 1");
    if (count(QStringLiteral("SELECT COUNT(*) FROM (SELECT broj FROM %1 GROUP BY broj "
                             "HAVING COUNT(*) > 1)")) != 0)
        faults << QStringLiteral("a channel number is held twice");
    // A group's numbers are consecutive when max − min + 1 equals its count. So 3, 4, 5 give 5 − 3
    // + 1 = 3 and pass, while 3, 5 give 3 against a count of 2 and fail.
    if (count(QStringLiteral("SELECT COUNT(*) FROM (SELECT grupa FROM %1 GROUP BY grupa "
                             "HAVING MAX(broj) - MIN(broj) + 1 <> COUNT(*))")) != 0)
        faults << QStringLiteral("a group's channels are not consecutive");
    if (count(QStringLiteral("SELECT COUNT(*) FROM %2 WHERE broj IS NULL OR broj < 1")) != 0)
        faults << QStringLiteral("a group holds a number below 1");
    // The comparison yields 1 only when the numbers are distinct and the highest equals the count;
    // with the below-1 rule this means exactly 1..n. So 1, 2, 3 pass, while 1, 3 fail since 3 ≠ 2.
    // COALESCE lets an empty table pass as 0 = 0.
    if (count(QStringLiteral("SELECT COUNT(DISTINCT broj) = COUNT(*) AND "
                             "COALESCE(MAX(broj), 0) = COUNT(*) FROM %2")) != 1)
        faults << QStringLiteral("the groups are not numbered 1..n");
    return faults.join(QStringLiteral("; "));
}

// Runs a raw statement for setups the add functions do not cover and returns mustExecute's result.
bool run(const QSqlDatabase& db, const QString& sql) {
    return testing_support::mustExecute(db, sql);
}

} // namespace ordering_testing
