#include "logos/logo_archive.h"

#include "logos/prefix_index.h"
#include "store/case_fold.h"
#include "store/raw_handle.h"
#include "store/raw_statement.h"
#include "store/sql.h"
#include "store/transaction.h"

#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <utility>
#include <vector>

namespace logos {

namespace {

constexpr int kRowsBetweenPauses = 4096;

using Step = store::RawStatement::Step;

struct ArchiveRow {
    QByteArray key; // folded tvg-name
    QVariant logo;
};

// The user's archive, or the shipped set while the user's is empty, in table order.
bool readArchive(const QSqlDatabase& logoDb, QList<ArchiveRow>& rows, QString& error) {
    QSqlQuery query(logoDb);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Logo_User)")) || !query.next()) {
        error = query.lastError().text();
        return false;
    }
    const bool userRows = query.value(0).toBool();
    query.finish();
    const QString source = userRows ? QStringLiteral("Logo_User") : QStringLiteral("Logo_Orginal");
    if (!query.exec(QStringLiteral("SELECT TVGname, Logo FROM %1 ORDER BY rowid").arg(source))) {
        error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        const QString name = query.value(0).toString();
        // An empty key would match every channel with a tvg-name: a row that names no
        // channel gives no logo.
        if (name.trimmed().isEmpty())
            continue;
        rows.append({store::foldCase(name), query.value(1)});
    }
    if (query.lastError().isValid()) {
        error = query.lastError().text();
        return false;
    }
    return true;
}

} // namespace

store::CommandOutcome exportToArchive(const QSqlDatabase& playlistDb, const QSqlDatabase& logoDb,
                                      const KeepResponsive& keepResponsive) {
    store::Transaction transaction(logoDb);
    if (!transaction.active())
        return store::CommandOutcome::notStarted(logoDb);
    QString error;
    // The whole archive is replaced; rows the user made in the editor go too.
    if (!store::execute(logoDb, QStringLiteral("DELETE FROM Logo_User"), {}, &error))
        return store::CommandOutcome::failure(error);
    qint64 archived = 0;
    {
        store::RawStatement channels(
            store::rawHandle(playlistDb),
            QStringLiteral("SELECT p.grupa, p.tvgname, p.logo FROM Grupa g "
                           "JOIN Playlist p ON p.grupa = g.grupa "
                           "WHERE g.broj > 0 AND g.type = 'Live' AND p.logo IS NOT NULL "
                           "AND p.logo NOT IN ('', '[', '[]') "
                           "ORDER BY g.broj, g.rowid, p.broj, p.rowid"));
        store::RawStatement insert(
            store::rawHandle(logoDb),
            QStringLiteral("INSERT INTO Logo_User (Grupa, TVGname, Logo) VALUES (?, ?, ?)"));
        if (!insert.isValid())
            return store::CommandOutcome::failure(insert.error());
        for (;;) {
            const Step step = channels.step();
            if (step == Step::Failed)
                return store::CommandOutcome::failure(channels.error());
            if (step == Step::Done)
                break;
            for (int column = 0; column < 3; ++column) {
                if (!insert.bindColumn(column + 1, channels, column))
                    return store::CommandOutcome::failure(insert.error());
            }
            if (insert.step() != Step::Done)
                return store::CommandOutcome::failure(insert.error());
            insert.reset();
            if (++archived % kRowsBetweenPauses == 0 && keepResponsive)
                keepResponsive();
        }
    }
    if (!transaction.commit())
        return store::CommandOutcome::failure(transaction.commitError());
    return store::CommandOutcome::success(archived);
}

store::CommandOutcome importFromArchive(const QSqlDatabase& playlistDb, const QSqlDatabase& logoDb,
                                        const KeepResponsive& keepResponsive) {
    QList<ArchiveRow> archive;
    QString error;
    if (!readArchive(logoDb, archive, error))
        return store::CommandOutcome::failure(error);

    sqlite3* handle = store::rawHandle(playlistDb);
    // The channels that may receive a logo, in table order: no logo, and a tvg-name that
    // a non-empty archive name can begin. Nothing here has a letter case, so the marks
    // are compared byte for byte, without the store's collation on a million rows.
    PrefixIndex candidates;
    std::vector<qint64> rowids;
    if (!archive.isEmpty()) {
        store::RawStatement channels(
            handle, QStringLiteral("SELECT rowid, tvgname FROM Playlist "
                                   "WHERE (logo IS NULL OR logo COLLATE BINARY IN ('', '[', '[]')) "
                                   "AND tvgname COLLATE BINARY <> '' ORDER BY rowid"));
        QByteArray folded;
        for (;;) {
            const Step step = channels.step();
            if (step == Step::Failed)
                return store::CommandOutcome::failure(channels.error());
            if (step == Step::Done)
                break;
            store::foldCase(channels.text(1), folded);
            candidates.add(folded);
            rowids.push_back(channels.integer(0));
            if (keepResponsive && rowids.size() % kRowsBetweenPauses == 0)
                keepResponsive();
        }
        candidates.build();
    }

    // Each archive row takes the first channel still without a logo whose name it
    // begins; the channels are written once every row has chosen.
    std::vector<std::pair<qint64, const QVariant*>> fills;
    for (const ArchiveRow& row : archive) {
        const int first = candidates.takeFirstWithPrefix(row.key);
        if (first >= 0)
            fills.emplace_back(rowids[size_t(first)], &row.logo);
    }

    store::Transaction transaction(playlistDb);
    if (!transaction.active())
        return store::CommandOutcome::notStarted(playlistDb);
    {
        store::RawStatement update(handle,
                                   QStringLiteral("UPDATE Playlist SET logo = ? WHERE rowid = ?"));
        for (const auto& [rowid, logo] : fills) {
            if (!update.bind(1, *logo) || !update.bind(2, rowid) || update.step() != Step::Done)
                return store::CommandOutcome::failure(update.error());
            update.reset();
        }
    }
    if (!transaction.commit())
        return store::CommandOutcome::failure(transaction.commitError());
    return store::CommandOutcome::success(qint64(fills.size()));
}

} // namespace logos
