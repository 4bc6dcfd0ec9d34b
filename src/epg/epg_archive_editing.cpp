/*
 * Edits the user's EPG archive and the playlist from it, each edit one call of inTransaction.
 * inTransaction opens a transaction, runs a lambda that issues its statements through run, and
 * commits only when the lambda returns true. run prepares the SQL, binds every value in order
 * through store::exactText, and reports the rows changed. Because QString::arg replaces every %1
 * with the same kText placeholder, values bind by their position in the SQL text, so each value
 * list must follow the order in which the placeholders appear.
 */
#include "epg/epg_archive_editing.h"

#include "store/exact_text.h"
#include "store/sql.h"
#include "store/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <functional>

namespace epg {

namespace {

// Runs `work` in one transaction; `work` returns the row count or sets `error`.
store::CommandOutcome inTransaction(const QSqlDatabase& db,
                                    const std::function<bool(qint64&, QString&)>& work) {
    store::Transaction transaction(db);
    if (!transaction.active())
        return store::CommandOutcome::notStarted(db);
    qint64 rows = 0;
    QString error;
    // A failed step returns before the commit, so nothing the lambda wrote is committed.
    if (!work(rows, error))
        return store::CommandOutcome::failure(error);
    if (!transaction.commit())
        return store::CommandOutcome::failure(transaction.commitError());
    return store::CommandOutcome::success(rows);
}

// The placeholder of a text value in these statements. Names and codes come from the store
// or from what it showed, and go back exactly as they read (a leading U+FEFF too).
const QString kText = QLatin1String(store::kExactText);

// Runs one bound statement, each text value bound where the statement says kText; `rows`
// receives the rows it changed.
bool run(const QSqlDatabase& db, const QString& sql, const QVariantList& values, qint64& rows,
         QString& error) {
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        error = query.lastError().text();
        return false;
    }
    // Positional binding: the first value fills the first placeholder in the SQL, and so on,
    // whatever its type.
    for (const QVariant& value : values)
        query.addBindValue(store::exactText(value));
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    // The rows the statement changed; for the single-row UPDATEs below this is 0 or 1.
    rows = query.numRowsAffected();
    return true;
}

// Null reads as empty text.
QString text(const QVariant& value) {
    // Null and empty text come out the same, so a ChannelIds field never tells them apart.
    return value.isNull() ? QString() : value.toString();
}

} // namespace

store::CommandOutcome exportGroupToArchive(const QSqlDatabase& db, const QString& group) {
    return inTransaction(db, [&](qint64& rows, QString& error) {
        // The delete count is thrown away so that `rows` reports only the channels inserted.
        qint64 deleted = 0;
        return run(db, QStringLiteral("DELETE FROM EPG WHERE Grupa = %1").arg(kText), {group},
                   deleted, error) &&
               run(db,
                   QStringLiteral("INSERT INTO EPG (Grupa, Name, TVGname, tvgid) "
                                  "SELECT grupa, name, tvgname, tvgid FROM Playlist "
                                  "WHERE grupa = %1 ORDER BY broj, rowid")
                       .arg(kText),
                   {group}, rows, error);
    });
}

store::CommandOutcome importArchiveIntoPlaylist(const QSqlDatabase& db) {
    return inTransaction(db, [&](qint64& rows, QString& error) {
        // Ordering by Grupa, then rowid, decides which archive row updates a channel last and so
        // wins.
        QSqlQuery archive = store::select(
            db,
            QStringLiteral("SELECT Grupa, Name, TVGname, tvgid FROM EPG ORDER BY Grupa, rowid"));
        if (!archive.isActive()) {
            error = archive.lastError().text();
            return false;
        }
        while (archive.next()) {
            qint64 changed = 0;
            // The values follow placeholder order: tvgname, tvgid, then group and name for the
            // subquery. The subquery picks one rowid, so `changed` is 0 or 1. Two archive rows
            // naming the same channel add 2 to `rows`, and the later row's values remain.
            if (!run(db,
                     QStringLiteral("UPDATE Playlist SET tvgname = %1, tvgid = %1 WHERE rowid = "
                                    "(SELECT rowid FROM Playlist WHERE grupa = %1 AND name = %1 "
                                    "ORDER BY rowid LIMIT 1)")
                         .arg(kText),
                     {archive.value(2), archive.value(3), archive.value(0), archive.value(1)},
                     changed, error))
                return false;
            rows += changed;
        }
        return true;
    });
}

store::CommandOutcome deleteArchiveGroup(const QSqlDatabase& db, const QString& group) {
    return inTransaction(db, [&](qint64& rows, QString& error) {
        // The empty entry stands for the rows without a group name, Null included.
        return run(db,
                   QStringLiteral("DELETE FROM EPG WHERE IFNULL(Grupa, '') = %1 COLLATE NOCASE")
                       .arg(kText),
                   {group}, rows, error);
    });
}

store::CommandOutcome clearArchive(const QSqlDatabase& db) {
    return inTransaction(db, [&](qint64& rows, QString& error) {
        return run(db, QStringLiteral("DELETE FROM EPG"), {}, rows, error);
    });
}

store::CommandOutcome tickArchiveGroup(const QSqlDatabase& db, const QString& group, bool ticked) {
    return inTransaction(db, [&](qint64& rows, QString& error) {
        // The `?` comes before the kText placeholder, so the tick value is bound first and the
        // group second.
        return run(
            db,
            QStringLiteral("UPDATE EPG SET izberi = ? WHERE IFNULL(Grupa, '') = %1 COLLATE NOCASE")
                .arg(kText),
            {ticked ? 1 : 0, group}, rows, error);
    });
}

bool findArchiveRow(const QSqlDatabase& db, const QString& group, const QString& name,
                    ChannelIds& found) {
    // The dialog's own group first: a name two groups hold must not bring the other
    // group's values.
    QSqlQuery query = store::select(
        db,
        QStringLiteral(
            "SELECT Name, TVGname, tvgid FROM EPG WHERE IFNULL(Name, '') = %1 COLLATE NOCASE "
            "ORDER BY (IFNULL(Grupa, '') = %1 COLLATE NOCASE) DESC, rowid LIMIT 1")
            .arg(kText),
        {store::exactText(name), store::exactText(group)});
    // A query that did not run also gives false here, since next() finds no row.
    if (!query.next())
        return false;
    // Name is taken from the archive row, so its spelling may differ in case from the `name` asked
    // for.
    found = {text(query.value(0)), text(query.value(1)), text(query.value(2))};
    return true;
}

store::CommandOutcome exportChannelToArchive(const QSqlDatabase& db, const QString& group,
                                             const ChannelIds& ids, bool* added) {
    if (added != nullptr)
        *added = false;
    return inTransaction(db, [&](qint64& rows, QString& error) {
        // Placeholder order is Name, TVGname, tvgid, then Grupa and Name for the subquery. Name is
        // rewritten too, so a row matched without regard to case takes the spelling in `ids.name`.
        if (!run(db,
                 QStringLiteral("UPDATE EPG SET Name = %1, TVGname = %1, tvgid = %1 WHERE rowid = "
                                "(SELECT rowid FROM EPG WHERE Grupa = %1 AND Name = %1 "
                                "ORDER BY rowid LIMIT 1)")
                     .arg(kText),
                 {ids.name, ids.tvgname, ids.tvgid, group, ids.name}, rows, error))
            return false;
        // An existing row was updated, so no row is added.
        if (rows > 0)
            return true;
        if (added != nullptr)
            *added = true;
        // No row matched, so one is added and `rows` again ends at 1.
        return run(db,
                   QStringLiteral("INSERT INTO EPG (Grupa, Name, TVGname, tvgid) "
                                  "VALUES (%1, %1, %1, %1)")
                       .arg(kText),
                   {group, ids.name, ids.tvgname, ids.tvgid}, rows, error);
    });
}

store::CommandOutcome importChannelFromArchive(const QSqlDatabase& db, const QString& group,
                                               qint64 broj, const ChannelIds& ids) {
    return inTransaction(db, [&](qint64& rows, QString& error) {
        // The four text placeholders take name, tvgname, tvgid and group; the trailing `?` takes
        // `broj`. No channel with that group and number leaves `rows` at 0.
        return run(db,
                   QStringLiteral("UPDATE Playlist SET name = %1, tvgname = %1, tvgid = %1 "
                                  "WHERE rowid = (SELECT rowid FROM Playlist WHERE grupa = %1 "
                                  "AND broj = ? ORDER BY rowid LIMIT 1)")
                       .arg(kText),
                   {ids.name, ids.tvgname, ids.tvgid, group, broj}, rows, error);
    });
}

} // namespace epg
