#include "epg/epg_archive.h"

#include "store/case_fold.h"
#include "store/raw_handle.h"
#include "store/raw_statement.h"
#include "store/sql.h"
#include "store/transaction.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <utility>
#include <vector>

namespace epg {

namespace {

constexpr int kRowsBetweenPauses = 4096;

store::CommandOutcome cannotStart(const QSqlDatabase& db) {
    return store::CommandOutcome::failure(db.lastError().text().isEmpty()
                                              ? QStringLiteral("the database is not open")
                                              : db.lastError().text());
}

// The shipped tvg-ids by the folded key of their names, read in table order so that a
// later row replaces an earlier one with the same key.
bool readShippedKeys(const QSqlDatabase& logoDb, QHash<QByteArray, QVariant>& keys,
                     QString& error) {
    QSqlQuery query(logoDb);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT Name, tvgid FROM EPG ORDER BY rowid"))) {
        error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        const QVariant name = query.value(0);
        if (name.isNull())
            continue;
        const QString key = matchKey(name.toString());
        if (key.trimmed().isEmpty())
            continue;
        keys.insert(store::foldCase(key), query.value(1));
    }
    if (query.lastError().isValid()) {
        error = query.lastError().text();
        return false;
    }
    return true;
}

} // namespace

store::CommandOutcome saveToArchive(const QSqlDatabase& playlistDb) {
    store::Transaction transaction(playlistDb);
    if (!transaction.active())
        return cannotStart(playlistDb);
    QString error;
    // The whole archive is replaced, not only the groups saved again.
    if (!store::execute(playlistDb, QStringLiteral("DELETE FROM EPG"), {}, &error))
        return store::CommandOutcome::failure(error);
    QSqlQuery insert(playlistDb);
    if (!insert.exec(QStringLiteral("INSERT INTO EPG (Grupa, Name, TVGname, tvgid) "
                                    "SELECT p.grupa, p.name, p.tvgname, p.tvgid FROM Grupa g "
                                    "JOIN Playlist p ON p.grupa = g.grupa "
                                    "WHERE g.broj > 0 AND p.type = 'Live' AND p.tvgid <> '' "
                                    "ORDER BY g.broj, g.rowid, p.broj, p.rowid")))
        return store::CommandOutcome::failure(insert.lastError().text());
    const qint64 archived = insert.numRowsAffected();
    insert.finish();
    if (!transaction.commit())
        return store::CommandOutcome::failure(transaction.commitError());
    return store::CommandOutcome::success(archived);
}

QString matchKey(const QString& shippedName) {
    QString key = shippedName.toLower();
    key.remove(QStringLiteral(" hd"));
    key.remove(QStringLiteral(" fhd"));
    return key;
}

store::CommandOutcome importFromShippedList(const QSqlDatabase& playlistDb,
                                            const QSqlDatabase& logoDb,
                                            const KeepResponsive& keepResponsive) {
    QHash<QByteArray, QVariant> keys;
    QString error;
    if (!readShippedKeys(logoDb, keys, error))
        return store::CommandOutcome::failure(error);

    sqlite3* handle = store::rawHandle(playlistDb);
    // The channels to change are found first and written afterwards: a table is not
    // changed under a statement still walking it.
    std::vector<std::pair<qint64, const QVariant*>> matches;
    if (!keys.isEmpty()) {
        store::RawStatement channels(handle, QStringLiteral("SELECT rowid, name FROM Playlist"));
        QByteArray folded;
        qint64 walked = 0;
        for (;;) {
            const store::RawStatement::Step step = channels.step();
            if (step == store::RawStatement::Step::Failed)
                return store::CommandOutcome::failure(channels.error());
            if (step == store::RawStatement::Step::Done)
                break;
            if (keepResponsive && ++walked % kRowsBetweenPauses == 0)
                keepResponsive();
            const QByteArrayView name = channels.text(1);
            if (name.isEmpty())
                continue;
            store::foldCase(name, folded);
            const auto found = keys.constFind(folded);
            if (found != keys.constEnd())
                matches.emplace_back(channels.integer(0), &found.value());
        }
    }

    store::Transaction transaction(playlistDb);
    if (!transaction.active())
        return cannotStart(playlistDb);
    {
        store::RawStatement update(handle,
                                   QStringLiteral("UPDATE Playlist SET tvgid = ? WHERE rowid = ?"));
        qint64 written = 0;
        for (const auto& [rowid, tvgid] : matches) {
            if (!update.bind(1, *tvgid) || !update.bind(2, rowid) ||
                update.step() != store::RawStatement::Step::Done)
                return store::CommandOutcome::failure(update.error());
            update.reset();
            if (keepResponsive && ++written % kRowsBetweenPauses == 0)
                keepResponsive();
        }
    }
    if (!transaction.commit())
        return store::CommandOutcome::failure(transaction.commitError());
    return store::CommandOutcome::success(qint64(matches.size()));
}

} // namespace epg
