#include "epg/epg_archive.h"

#include "store/case_fold.h"
#include "store/raw_handle.h"
#include "store/sql.h"
#include "store/transaction.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <optional>

namespace epg {

namespace {

constexpr char kLookupFunction[] = "kalvento_shipped_epg_id";

// The shipped tvg-ids by the folded key of their names (UTF-8; none for Null), and the
// answer for the name asked last: the update asks for each row twice, first whether its
// name matches, then for the id.
struct ShippedIds {
    QHash<QByteArray, std::optional<QByteArray>> byKey;
    QByteArray folded;
    QByteArray lastName;
    const std::optional<QByteArray>* lastFound = nullptr;
    qint64 matched = 0;

    const std::optional<QByteArray>* find(QByteArrayView name) {
        if (lastFound != nullptr && name == QByteArrayView(lastName))
            return lastFound;
        store::foldCase(name, folded);
        const auto found = byKey.constFind(folded);
        if (found == byKey.constEnd())
            return nullptr;
        lastName = name.toByteArray();
        lastFound = &found.value();
        return lastFound;
    }
};
thread_local ShippedIds* activeIds = nullptr;

// kalvento_shipped_epg_id(name, 0): 1 when the name matches a shipped key, else 0;
// kalvento_shipped_epg_id(name, 1): the tvg-id of that key. Answers only while an import
// runs on this thread.
void shippedEpgId(sqlite3_context* context, int, sqlite3_value** argv) {
    ShippedIds* ids = activeIds;
    const bool wantId = sqlite3_value_int(argv[1]) != 0;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const std::optional<QByteArray>* found =
        ids == nullptr || text == nullptr
            ? nullptr
            : ids->find(QByteArrayView(text, sqlite3_value_bytes(argv[0])));
    if (!wantId) {
        if (found != nullptr)
            ++ids->matched;
        sqlite3_result_int(context, found != nullptr ? 1 : 0);
    } else if (found == nullptr || !found->has_value()) {
        sqlite3_result_null(context);
    } else {
        sqlite3_result_text(context, (*found)->constData(), int((*found)->size()),
                            SQLITE_TRANSIENT);
    }
}

bool readShippedKeys(const QSqlDatabase& logoDb, ShippedIds& ids, QString& error) {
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
        // Table order: a later row with the same key replaces the earlier one.
        const QVariant tvgid = query.value(1);
        ids.byKey.insert(key.toUtf8(), // folded already
                         tvgid.isNull() ? std::nullopt
                                        : std::optional<QByteArray>(tvgid.toString().toUtf8()));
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
        return store::CommandOutcome::notStarted(playlistDb);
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
    // The store's own folding, so that a name the store calls equal to a channel's name
    // matches it here too (a full lower case gives "İ" a combining dot the channel side
    // never has).
    QString key = QString::fromUtf8(store::foldCase(shippedName));
    key.remove(QStringLiteral(" hd"));
    key.remove(QStringLiteral(" fhd"));
    return key;
}

store::CommandOutcome importFromShippedList(const QSqlDatabase& playlistDb,
                                            const QSqlDatabase& logoDb,
                                            const KeepResponsive& keepResponsive) {
    ShippedIds ids;
    QString error;
    if (!readShippedKeys(logoDb, ids, error))
        return store::CommandOutcome::failure(error);
    if (ids.byKey.isEmpty())
        return store::CommandOutcome::success(0);

    // One statement walks the playlist once and asks the list in memory for each name,
    // instead of one query per shipped row. The function may already be installed (and
    // then cannot be replaced while a grid's statement is open); without it the update
    // fails and changes nothing.
    sqlite3* handle = store::rawHandle(playlistDb);
    if (handle == nullptr)
        return store::CommandOutcome::notStarted(playlistDb);
    sqlite3_create_function(handle, kLookupFunction, 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                            shippedEpgId, nullptr, nullptr);
    store::Transaction transaction(playlistDb);
    if (!transaction.active())
        return store::CommandOutcome::notStarted(playlistDb);
    if (keepResponsive)
        keepResponsive();
    activeIds = &ids;
    const bool updated =
        store::execute(playlistDb,
                       QStringLiteral("UPDATE Playlist SET tvgid = %1(name, 1) WHERE %1(name, 0)")
                           .arg(QLatin1String(kLookupFunction)),
                       {}, &error);
    activeIds = nullptr;
    if (!updated)
        return store::CommandOutcome::failure(error);
    if (!transaction.commit())
        return store::CommandOutcome::failure(transaction.commitError());
    return store::CommandOutcome::success(ids.matched);
}

std::optional<bool> hasShippedList(const QSqlDatabase& logoDb) {
    QSqlQuery query(logoDb);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT 1 FROM EPG LIMIT 1")))
        return std::nullopt;
    return query.next();
}

} // namespace epg
