/*
 * Runs the three tvg-id commands on one group. Each command builds a Rule over a ChannelIds view
 * of a row. inTransaction opens a store transaction, and rewriteGroup passes the rule to
 * store::rewriteRows for every row whose grupa matches. The commit or the rollback then decides
 * what stays. A rule sees the name, tvg-id and tvg-name, but only the tvg-id and tvg-name are
 * written back; a failed change or commit reports zero changed rows.
 */
#include "epg/tvg_id_commands.h"

#include "epg/tvg_id_rules.h"
#include "store/load_snapshot.h"
#include "store/row_rewrite.h"
#include "store/storable_text.h"
#include "store/table_names.h"
#include "store/transaction.h"

#include <QSqlError>
#include <QVariant>

#include <functional>
#include <optional>

namespace epg {
namespace {

// One channel of the group as the rules see it; a null column stays a null QVariant.
struct ChannelIds {
    qint64 rowid = 0;
    QVariant name;
    QVariant tvgid;
    QVariant tvgname;
};

// A rule: sets a channel's new tvg-id and tvg-name; true when it changed either.
using Rule = std::function<bool(ChannelIds&)>;

// Always returns false, so a caller can end with `return fail(...)`. An empty engine text is
// replaced, so a failed result never carries an empty error.
bool fail(TvgIdResult& result, const QString& error) {
    result.ok = false;
    result.error = error.isEmpty() ? QStringLiteral("the store refused the change") : error;
    return false;
}

// Moves the text out of the row's slot. A disengaged optional becomes a null QVariant, so a rule
// can tell a Null column from an empty one.
QVariant variantOf(std::optional<QString>& text) {
    return text ? QVariant(std::move(*text)) : QVariant();
}

// The inverse of variantOf: a null QVariant goes back as nullopt, so a column that was Null and
// left alone by the rule is written as Null again.
std::optional<QString> textOf(const QVariant& value) {
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

// Applies `rule` to every channel of the group inside the caller's transaction, in one
// statement that writes only the channels the rule changes.
bool rewriteGroup(const QSqlDatabase& db, const QString& group, const Rule& rule,
                  const KeepResponsive& keepResponsive, TvgIdResult& result) {
    store::RowRewrite rewrite;
    rewrite.table = store::tables::live().channels;
    // This order fixes the indices the rule below uses: values[0] is tvgid, values[1] is tvgname
    // and values[2] is name.
    rewrite.columns = {QStringLiteral("tvgid"), QStringLiteral("tvgname"), QStringLiteral("name")};
    // The first two columns, tvgid and tvgname, are the written ones; name is only read for the
    // rules.
    rewrite.written = 2;
    rewrite.filter = QStringLiteral("grupa = ?");
    rewrite.filterValues = {group};
    rewrite.keepResponsive = keepResponsive;
    // Captures `rule` by reference, which holds because rewriteRows runs and finishes inside this
    // call.
    rewrite.rule = [&rule](store::RowTexts& row) {
        // ChannelIds is ordered rowid, name, tvgid, tvgname, so the column indices are taken out
        // of order here.
        ChannelIds channel{row.rowid, variantOf(row.values[2]), variantOf(row.values[0]),
                           variantOf(row.values[1])};
        if (!rule(channel))
            return false;
        row.values[0] = textOf(channel.tvgid);
        row.values[1] = textOf(channel.tvgname);
        return true;
    };
    QString error;
    qint64 changed = 0;
    // On failure changedRows is left as it was; inTransaction sets it to zero.
    if (!store::rewriteRows(db, rewrite, &changed, &error))
        return fail(result, error);
    result.changedRows = changed;
    return true;
}

// Runs `change` as one transaction; a failure anywhere, the commit included, leaves the
// store as it was and is reported in the result.
template <typename Change> TvgIdResult inTransaction(const QSqlDatabase& db, Change change) {
    TvgIdResult result;
    store::Transaction transaction(db);
    // A transaction that could not begin has written nothing, so only the error is set.
    if (!transaction.active()) {
        fail(result, db.lastError().text());
        return result;
    }
    // The change reported failure, so its partial writes are rolled back and none of its rows
    // count as changed.
    if (!change(result)) {
        transaction.rollback();
        result.changedRows = 0;
        return result;
    }
    // A failed commit keeps no rows either, so the count is reset here too.
    if (!transaction.commit()) {
        fail(result, transaction.commitError());
        result.changedRows = 0;
    }
    return result;
}

} // namespace

TvgIdResult generateTvgIds(const QSqlDatabase& db, const QString& group, const QString& countryCode,
                           const KeepResponsive& keepResponsive) {
    // An empty code gives a default result: ok with zero rows, a no-op rather than an error.
    if (countryCode.isEmpty())
        return {};
    // The code goes into every generated tvg-id, inside a line of the saved playlist.
    if (store::storableTextProblem(countryCode) != store::TextProblem::None)
        return {false, 0, QStringLiteral("the code holds a character a playlist line cannot hold")};
    // Example with the code "rs": a channel named "Sport Klub 1 HD" whose tvg-id is "ext" gets
    // "sportklub1.rs". If its tvg-name is also "Sport Klub 1 HD", that becomes "Sport Klub 1". The
    // channel is still counted once.
    const Rule rule = [&countryCode](ChannelIds& channel) {
        bool changed = false;
        if (!channel.name.isNull() && isNoIdentifier(channel.tvgid)) {
            channel.tvgid = generatedTvgId(channel.name.toString(), countryCode);
            changed = true;
        }
        if (!channel.tvgname.isNull()) {
            const QString before = channel.tvgname.toString();
            const QString after = strippedTvgName(before);
            if (after != before) {
                channel.tvgname = after;
                changed = true;
            }
        }
        return changed;
    };
    // Only Generate passes keepResponsive on; Clear and Replace walk the group without it.
    return inTransaction(db, [&](TvgIdResult& result) {
        return rewriteGroup(db, group, rule, keepResponsive, result);
    });
}

TvgIdResult clearTvgIds(const QSqlDatabase& db, const QString& group) {
    const Rule rule = [](ChannelIds& channel) {
        const QString ext = QString::fromLatin1(kNoIdentifier);
        // The comparison is exact, so "EXT" or "Ext" is rewritten to "ext" and counted, while a
        // Null tvg-id also becomes "ext".
        if (!channel.tvgid.isNull() && channel.tvgid.toString() == ext)
            return false;
        channel.tvgid = ext;
        return true;
    };
    return inTransaction(db, [&](TvgIdResult& result) {
        QString error;
        // The snapshot is retaken inside the same transaction, so a rewrite that fails also rolls
        // back the new snapshot.
        if (!store::takeLoadSnapshot(db, &error))
            return fail(result, error);
        return rewriteGroup(db, group, rule, {}, result);
    });
}

TvgIdResult replaceInTvgIds(const QSqlDatabase& db, const QString& group, const QString& find,
                            const QString& replacement) {
    if (find.isEmpty())
        return {};
    // Only the replacement is checked, because `find` is only searched for and never written.
    if (store::storableTextProblem(replacement) != store::TextProblem::None)
        return {false, 0,
                QStringLiteral("the replacement holds a character a playlist line cannot hold")};
    // Example: the tvg-id "sportklub1.hr" with find "hr" and replacement "rs" becomes
    // "sportklub1.rs". A tvg-id without "hr" is left out of the write.
    const Rule rule = [&](ChannelIds& channel) {
        if (channel.tvgid.isNull())
            return false;
        const QString before = channel.tvgid.toString();
        const QString after = replacedTvgId(before, find, replacement);
        if (after == before)
            return false;
        channel.tvgid = after;
        return true;
    };
    return inTransaction(
        db, [&](TvgIdResult& result) { return rewriteGroup(db, group, rule, {}, result); });
}

} // namespace epg
