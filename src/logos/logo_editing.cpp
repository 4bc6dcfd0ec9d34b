/*
 * Carries out the logo archive editor's commands on logo.mdb, and the import of ticked groups into
 * the playlist. Each public command hands a lambda to inTransaction, which opens one transaction,
 * runs the lambda and commits only when the lambda returns a count of 0 or more. A negative count
 * sends back the lambda's error text without a commit. The lambdas are built from rowCount, runAll
 * and the two table-copying helpers, and each of those returns -1 and fills the error on the first
 * statement that fails. The commands that copy the shipped set in rebuild Logo_Grupa afterwards,
 * because that list is derived from Logo_User.
 */
#include "logos/logo_editing.h"

#include "logos/prefix_index.h"
#include "store/case_fold.h"
#include "store/exact_text.h"
#include "store/sql.h"
#include "store/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace logos {

namespace {

// importTickedGroups lets the caller repaint after every 2048th playlist row it reads, that is at
// 2048, 4096 and so on.
constexpr int kRowsBetweenPauses = 2048;

// These are the four columns shared by Logo_User, Logo_Orginal and Logo_User_backup, always in
// this one order, so each INSERT ... SELECT %1 pairs the columns by position.
const QString kArchiveColumns = QStringLiteral("izberi, Grupa, TVGname, Logo");

// Runs `work` inside one transaction on `db`; `work` returns the count or -1 with `error`.
store::CommandOutcome inTransaction(const QSqlDatabase& db,
                                    const std::function<qint64(QString&)>& work) {
    // The transaction is opened before the work so that all of the work's statements fall into it;
    // when it did not start, no work runs at all.
    store::Transaction transaction(db);
    if (!transaction.active())
        return store::CommandOutcome::notStarted(db);
    QString error;
    const qint64 rows = work(error);
    // Returning here skips the commit, so nothing the work did is committed.
    if (rows < 0)
        return store::CommandOutcome::failure(error);
    if (!transaction.commit())
        return store::CommandOutcome::failure(transaction.commitError());
    // A count of 0 is still a success, so commands that found nothing to do report rows 0.
    return store::CommandOutcome::success(rows);
}

// The number of rows of a fixed table, -1 on failure.
qint64 rowCount(const QSqlDatabase& db, const QString& table, QString& error) {
    QSqlQuery query(db);
    // The table name goes into the SQL text unquoted, so callers pass only the fixed names used in
    // this file.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) || !query.next()) {
        error = query.lastError().text();
        return -1;
    }
    return query.value(0).toLongLong();
}

// Runs statements of fixed text in order; -1 on the first failure, else the rows the last
// one changed.
qint64 runAll(const QSqlDatabase& db, std::initializer_list<QString> statements, QString& error) {
    // Starts at 0, so an empty list gives 0. Each statement overwrites the value, so saveBackup,
    // for instance, reports the rows copied into Logo_Grupa_backup and not those copied into
    // Logo_User_backup.
    qint64 changed = 0;
    for (const QString& sql : statements) {
        QSqlQuery query(db);
        if (!query.exec(sql)) {
            error = query.lastError().text();
            return -1;
        }
        changed = query.numRowsAffected();
    }
    return changed;
}

// One unticked group row per group name of the archive (names equal without regard to
// case are one group, as everywhere in the store), in name order. Returns the groups.
qint64 rebuildGroupList(const QSqlDatabase& db, QString& error) {
    // The delete goes first so that the list holds only the groups Logo_User has now. MIN(Grupa)
    // picks one spelling per group: if "News" and "news" fall into one group, the list shows
    // "News", the lower value. The count returned is that of the insert, that is, the number of
    // groups.
    return runAll(db,
                  {QStringLiteral("DELETE FROM Logo_Grupa"),
                   QStringLiteral("INSERT INTO Logo_Grupa (izberi, Grupa) SELECT 0, MIN(Grupa) "
                                  "FROM Logo_User WHERE Grupa IS NOT NULL GROUP BY Grupa "
                                  "ORDER BY Grupa")},
                  error);
}

// Every shipped row once, group by group.
qint64 copyShippedRows(const QSqlDatabase& db, QString& error) {
    // Sorting by Grupa and then by rowid puts each group's rows next to each other in Logo_User,
    // keeping their shipped order within the group; later reads by rowid follow that order.
    return runAll(db,
                  {QStringLiteral("INSERT INTO Logo_User (%1) SELECT %1 FROM Logo_Orginal "
                                  "ORDER BY Grupa, rowid")
                       .arg(kArchiveColumns)},
                  error);
}

} // namespace

store::CommandOutcome openArchive(const QSqlDatabase& logoDb, const KeepResponsive&) {
    return inTransaction(logoDb, [&](QString& error) -> qint64 {
        // A failed count stops the command. Only an archive with no rows at all is filled from the
        // shipped set, so a non-empty archive is never topped up here.
        const qint64 archived = rowCount(logoDb, QStringLiteral("Logo_User"), error);
        if (archived < 0)
            return -1;
        if (archived == 0 && copyShippedRows(logoDb, error) < 0)
            return -1;
        // The group list is rebuilt on every opening, so ticks from the last session are dropped,
        // and the returned count is the number of groups.
        return rebuildGroupList(logoDb, error);
    });
}

store::CommandOutcome restoreShippedSet(const QSqlDatabase& logoDb, const KeepResponsive&) {
    return inTransaction(logoDb, [&](QString& error) -> qint64 {
        // A count of -1 goes out as a failure and 0 as a success with rows 0, both before anything
        // is deleted.
        const qint64 shipped = rowCount(logoDb, QStringLiteral("Logo_Orginal"), error);
        if (shipped <= 0)
            return shipped; // nothing shipped: the user's archive stays
        // The steps run as delete, copy, rebuild. Copying before the delete would erase the new
        // rows too. The short-circuit stops at the first failure.
        if (runAll(logoDb, {QStringLiteral("DELETE FROM Logo_User")}, error) < 0 ||
            copyShippedRows(logoDb, error) < 0 || rebuildGroupList(logoDb, error) < 0)
            return -1;
        return shipped;
    });
}

store::CommandOutcome appendShippedSet(const QSqlDatabase& logoDb, const KeepResponsive&) {
    return inTransaction(logoDb, [&](QString& error) -> qint64 {
        // Same early exit as restoreShippedSet. Nothing is deleted here, so running this twice
        // leaves each shipped row in the archive twice.
        const qint64 shipped = rowCount(logoDb, QStringLiteral("Logo_Orginal"), error);
        if (shipped <= 0)
            return shipped;
        if (copyShippedRows(logoDb, error) < 0 || rebuildGroupList(logoDb, error) < 0)
            return -1;
        return shipped;
    });
}

store::CommandOutcome saveBackup(const QSqlDatabase& logoDb) {
    return inTransaction(logoDb, [&](QString& error) -> qint64 {
        // Both backup tables are emptied first, so the slot holds only the latest save. Copying in
        // rowid order keeps each table's rows in their current order.
        return runAll(logoDb,
                      {QStringLiteral("DELETE FROM Logo_User_backup"),
                       QStringLiteral("DELETE FROM Logo_Grupa_backup"),
                       QStringLiteral("INSERT INTO Logo_User_backup (%1) SELECT %1 FROM Logo_User "
                                      "ORDER BY rowid")
                           .arg(kArchiveColumns),
                       QStringLiteral("INSERT INTO Logo_Grupa_backup (izberi, Grupa) "
                                      "SELECT izberi, Grupa FROM Logo_Grupa ORDER BY rowid")},
                      error);
    });
}

store::CommandOutcome restoreBackup(const QSqlDatabase& logoDb) {
    return inTransaction(logoDb, [&](QString& error) -> qint64 {
        const qint64 archived = rowCount(logoDb, QStringLiteral("Logo_User_backup"), error);
        if (archived < 0)
            return -1;
        const qint64 groups = rowCount(logoDb, QStringLiteral("Logo_Grupa_backup"), error);
        // The slot counts as empty only when neither table has a row. In that case groups is 0, or
        // -1 with its error when counting failed, and no table is touched.
        if (groups <= 0 && archived == 0)
            return groups; // an empty slot: the archive stays as it is
        // Each target table is emptied just before its copy comes in, groups first. The ticks come
        // back with the groups because izberi is copied too.
        if (runAll(logoDb,
                   {QStringLiteral("DELETE FROM Logo_Grupa"),
                    QStringLiteral("INSERT INTO Logo_Grupa (izberi, Grupa) SELECT izberi, Grupa "
                                   "FROM Logo_Grupa_backup ORDER BY rowid"),
                    QStringLiteral("DELETE FROM Logo_User"),
                    QStringLiteral("INSERT INTO Logo_User (%1) SELECT %1 FROM Logo_User_backup "
                                   "ORDER BY rowid")
                        .arg(kArchiveColumns)},
                   error) < 0)
            return -1;
        // rows is the sum of both tables: for example, 120 archive rows and 8 groups give 128.
        return archived + groups;
    });
}

store::CommandOutcome deleteArchiveRow(const QSqlDatabase& logoDb, qint64 rowid) {
    return inTransaction(logoDb, [&](QString& error) -> qint64 {
        QSqlQuery query(logoDb);
        query.prepare(QStringLiteral("DELETE FROM Logo_User WHERE rowid = ?"));
        query.addBindValue(rowid);
        if (!query.exec()) {
            error = query.lastError().text();
            return -1;
        }
        // A rowid that no longer exists deletes nothing and still succeeds with rows 0.
        return query.numRowsAffected();
    });
}

store::CommandOutcome deleteGroups(const QSqlDatabase& logoDb, qint64 currentGroupRowid) {
    return inTransaction(logoDb, [&](QString& error) -> qint64 {
        // The ticks are counted inside the transaction, so the choice below is made on the ticks
        // as they stand when the rows are deleted.
        const qint64 ticked = tickedGroupCount(logoDb);
        if (ticked < 0) {
            error = logoDb.lastError().text();
            return -1;
        }
        // The ticked groups, or else the current one.
        const QString chosen =
            ticked > 0 ? QStringLiteral("izberi <> 0") : QStringLiteral("rowid = ?");
        // Only the current-group form has a placeholder, so the ticked form binds no values.
        const QVariantList values =
            ticked > 0 ? QVariantList{} : QVariantList{QVariant(currentGroupRowid)};
        // With no tick and no current group, the command succeeds with 0 and deletes nothing.
        if (ticked == 0 && currentGroupRowid < 0)
            return 0;
        // Archive rows are deleted first because their subquery looks up group names in
        // Logo_Grupa. Deleting the group rows first would leave the subquery nothing to match, and
        // the archive rows would stay.
        if (!store::execute(logoDb,
                            QStringLiteral("DELETE FROM Logo_User WHERE Grupa IN "
                                           "(SELECT Grupa FROM Logo_Grupa WHERE %1)")
                                .arg(chosen),
                            values, &error))
            return -1;
        QSqlQuery groups(logoDb);
        // The same condition and values select the same group rows the subquery just read.
        groups.prepare(QStringLiteral("DELETE FROM Logo_Grupa WHERE %1").arg(chosen));
        for (const QVariant& value : values)
            groups.addBindValue(value);
        if (!groups.exec()) {
            error = groups.lastError().text();
            return -1;
        }
        // The count is of groups deleted; the archive rows removed with them are not counted.
        return groups.numRowsAffected();
    });
}

store::CommandOutcome deleteAllLogos(const QSqlDatabase& logoDb) {
    return inTransaction(logoDb, [&](QString& error) -> qint64 {
        // rows reports the rows deleted from Logo_User, which is the last statement's count.
        return runAll(
            logoDb,
            {QStringLiteral("DELETE FROM Logo_Grupa"), QStringLiteral("DELETE FROM Logo_User")},
            error);
    });
}

store::CommandOutcome deleteRowsWithoutPng(const QSqlDatabase& logoDb) {
    return inTransaction(logoDb, [&](QString& error) -> qint64 {
        // instr() over lower() looks for the text itself: "_" and "%" mean nothing here.
        return runAll(logoDb,
                      {QStringLiteral("DELETE FROM Logo_User WHERE Logo IS NULL "
                                      "OR instr(lower(Logo), 'png') = 0")},
                      error);
    });
}

store::CommandOutcome setAllGroupTicks(const QSqlDatabase& logoDb, bool ticked) {
    return inTransaction(logoDb, [&](QString& error) -> qint64 {
        // Every row is set, whether ticked or not. rows is always 0 on success because the count
        // is never read.
        return store::execute(logoDb, QStringLiteral("UPDATE Logo_Grupa SET izberi = ?"),
                              {ticked ? 1 : 0}, &error)
                   ? 0
                   : -1;
    });
}

store::CommandOutcome toggleGroupTick(const QSqlDatabase& logoDb, qint64 groupRowid) {
    return inTransaction(logoDb, [&](QString& error) -> qint64 {
        // Any non-zero tick becomes 0 and 0 becomes 1. A Null tick also becomes 1, since the
        // comparison is not true for it. A rowid that does not exist changes nothing and still
        // succeeds.
        return store::execute(
                   logoDb,
                   QStringLiteral("UPDATE Logo_Grupa SET izberi = "
                                  "CASE WHEN izberi <> 0 THEN 0 ELSE 1 END WHERE rowid = ?"),
                   {groupRowid}, &error)
                   ? 0
                   : -1;
    });
}

qint64 tickedGroupCount(const QSqlDatabase& logoDb) {
    const QVariant count =
        store::scalar(logoDb, QStringLiteral("SELECT COUNT(*) FROM Logo_Grupa WHERE izberi <> 0"));
    // An invalid value from the scalar query is taken as a failed read.
    return count.isValid() ? count.toLongLong() : -1;
}

store::CommandOutcome importTickedGroups(const QSqlDatabase& playlistDb, const QSqlDatabase& logoDb,
                                         const KeepResponsive& keepResponsive) {
    // The archive rows of the ticked groups, group row by group row, in table order.
    struct ArchiveRow {
        // The key is the tvg-name with leading spaces removed and letter case folded, the form the
        // index compares.
        QByteArray key;
        QVariant logo;
    };
    // This list is filled before the transaction opens. The playlist is only read at this stage,
    // and all writes happen later in one go.
    std::vector<ArchiveRow> archive;
    {
        QSqlQuery query(logoDb);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT u.TVGname, u.Logo FROM Logo_Grupa g "
                                       "JOIN Logo_User u ON u.Grupa = g.Grupa "
                                       "WHERE g.izberi <> 0 ORDER BY g.rowid, u.rowid")))
            return store::CommandOutcome::failure(query.lastError().text());
        while (query.next()) {
            QString key = query.value(0).toString();
            // Only U+0020 is stripped from the front. Other leading whitespace stays in the key
            // unless the whole name is blank, which the next test catches.
            qsizetype blanks = 0;
            while (blanks < key.size() && key.at(blanks) == QLatin1Char(' '))
                ++blanks;
            key.remove(0, blanks);
            // A row that names no channel would match every channel: it gives nothing.
            if (key.trimmed().isEmpty())
                continue;
            archive.push_back({store::foldCase(key), query.value(1)});
        }
        // next() returning false also ends the loop on an error, so the error is checked here.
        if (query.lastError().isValid())
            return store::CommandOutcome::failure(query.lastError().text());
    }

    // Every channel with a tvg-name is a candidate, whatever logo it has.
    PrefixIndex channels;
    // rowids[n] is the playlist rowid of the n-th name added to channels, and the index returns
    // that n. add and push_back must therefore stay in step.
    std::vector<qint64> rowids;
    // With no archive rows, the playlist is not read and the index is never built; the loop below
    // then has nothing to look up.
    if (!archive.empty()) {
        QSqlQuery query(playlistDb);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral(
                "SELECT rowid, tvgname FROM Playlist WHERE tvgname IS NOT NULL ORDER BY rowid")))
            return store::CommandOutcome::failure(query.lastError().text());
        while (query.next()) {
            channels.add(store::foldCase(query.value(1).toString()));
            rowids.push_back(query.value(0).toLongLong());
            if (keepResponsive && rowids.size() % kRowsBetweenPauses == 0)
                keepResponsive();
        }
        if (query.lastError().isValid())
            return store::CommandOutcome::failure(query.lastError().text());
        // This call must follow the last add, because lookups use the sorted names and the tree
        // made here.
        channels.build();
    }

    return inTransaction(playlistDb, [&](QString& error) -> qint64 {
        QSqlQuery update(playlistDb);
        // The archive's logo goes in exactly as it reads (a leading U+FEFF too).
        if (!update.prepare(QStringLiteral("UPDATE Playlist SET logo = %1 WHERE rowid = ?")
                                .arg(QLatin1String(store::kExactText)))) {
            error = update.lastError().text();
            return -1;
        }
        qint64 given = 0;
        for (const ArchiveRow& row : archive) {
            // firstWithPrefix leaves the channel in the index, so one channel can take several
            // rows. Take keys "bbc" and "bbc one" with channels "BBC One HD" (rowid 5) and "BBC
            // Two" (rowid 9). Both keys match number 0, so rowid 5 gets a logo twice, the second
            // write wins, and rows is 2.
            const int first = channels.firstWithPrefix(row.key);
            if (first < 0)
                continue;
            update.bindValue(0, store::exactText(row.logo));
            update.bindValue(1, rowids[size_t(first)]);
            if (!update.exec()) {
                error = update.lastError().text();
                return -1;
            }
            ++given;
        }
        return given;
    });
}

} // namespace logos
