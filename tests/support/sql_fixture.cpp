/*
 * Test helpers that run fixture SQL through Qt's SQL module and turn any refusal into a failure of
 * the running test by calling failFixture. mustRun is the base that mustExecute and tableDump
 * build on. typedDump reads through store::select instead, so it reports no failure of its own.
 */
#include "support/sql_fixture.h"

#include "store/sql.h"
#include "store/table_names.h"
#include "store/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace testing_support {

// qFail records the failure but does not leave the caller's test function, so each caller still
// returns a failure value.
void failFixture(const QString& what, const QString& error) {
    const QByteArray message = (what + QStringLiteral(" failed: ") + error).toUtf8();
    QTest::qFail(message.constData(), __FILE__, __LINE__);
}

QSqlQuery mustRun(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    // A statement that fails to prepare is neither bound nor run, and the query comes back
    // inactive.
    if (ok) {
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(static_cast<int>(i), values.at(i));
        ok = query.exec();
    }
    if (!ok)
        failFixture(QStringLiteral("fixture statement \"%1\"").arg(sql), query.lastError().text());
    return query;
}

bool mustExecute(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    return mustRun(db, sql, values).isActive();
}

bool mustCommit(store::Transaction& transaction) {
    if (transaction.commit())
        return true;
    failFixture(QStringLiteral("fixture commit"),
                QStringLiteral("the transaction was rolled back"));
    return false;
}

QString tableDump(const QSqlDatabase& db, const QString& table) {
    QSqlQuery query =
        mustRun(db, QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table));
    // After a failed read the test has already failed; the marker keeps the dump from looking like
    // an empty table.
    if (!query.isActive())
        return QStringLiteral("<unreadable>");
    QStringList rows;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << (query.value(i).isNull() ? QStringLiteral("<null>")
                                               : query.value(i).toString());
        rows << fields.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

QStringList tableDumps(const QSqlDatabase& db, const QStringList& tables) {
    QStringList dumps;
    for (const QString& table : tables)
        dumps << tableDump(db, table);
    return dumps;
}

QString typedDump(const QSqlDatabase& db, const QStringList& tables) {
    QString dump;
    for (const QString& table : tables) {
        dump += table + QLatin1Char('\n');
        QSqlQuery query =
            store::select(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        while (query.next()) {
            for (int column = 0; column < query.record().count(); ++column) {
                const QVariant value = query.value(column);
                // Each value becomes typeName:value|, with NULL spelled out, so values that print
                // alike but have different types give different dumps.
                dump += QString::fromLatin1(value.typeName()) + QLatin1Char(':') +
                        (value.isNull() ? QStringLiteral("NULL") : value.toString()) +
                        QLatin1Char('|');
            }
            dump += QLatin1Char('\n');
        }
    }
    return dump;
}

bool makeUnlistedTable(const QSqlDatabase& db, const QString& model, const QString& name) {
    // Refuses any name that store::tables::isKnown accepts, so the table this makes is never one
    // the program lists.
    if (store::tables::isKnown(name)) {
        failFixture(QStringLiteral("making table %1").arg(name),
                    QStringLiteral("the name is on the program's list"));
        return false;
    }
    return mustExecute(
        db, QStringLiteral("CREATE TABLE \"%1\" AS SELECT * FROM \"%2\"").arg(name, model));
}

} // namespace testing_support
