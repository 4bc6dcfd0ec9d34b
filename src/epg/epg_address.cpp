/*
 * Stores and checks the playlist's guide address. The check adds a ban on double quotes to the
 * store's shared text rule. The write empties SS_Epg and inserts the one new row inside a single
 * transaction, committing only after both statements succeed.
 */
#include "epg/epg_address.h"

#include "store/exact_text.h"
#include "store/sql.h"
#include "store/storable_text.h"
#include "store/transaction.h"

#include <QSqlError>

namespace epg {

bool isAcceptableAddress(const QString& address) {
    // The one text rule of every field, and no quote inside the attribute.
    return !address.contains(QLatin1Char('"')) &&
           store::storableTextProblem(address) == store::TextProblem::None;
}

store::CommandOutcome setAddress(const QSqlDatabase& playlistDb, const QString& address) {
    store::Transaction transaction(playlistDb);
    if (!transaction.active())
        return store::CommandOutcome::notStarted(playlistDb);
    QString error;
    // Delete first, then insert, so at most one row is left; a failure in either returns before
    // the commit.
    if (!store::execute(playlistDb, QStringLiteral("DELETE FROM SS_Epg"), {}, &error) ||
        !store::execute(playlistDb,
                        QStringLiteral("INSERT INTO SS_Epg (ssepgurl) VALUES (%1)")
                            .arg(QLatin1String(store::kExactText)),
                        {store::exactText(address)}, &error))
        return store::CommandOutcome::failure(error);
    if (!transaction.commit())
        return store::CommandOutcome::failure(transaction.commitError());
    // One row was written.
    return store::CommandOutcome::success(1);
}

} // namespace epg
