#include "epg/tvg_id_commands.h"

#include "epg/tvg_id_rules.h"
#include "store/load_snapshot.h"
#include "store/raw_handle.h"
#include "store/raw_statement.h"
#include "store/rowid_texts.h"
#include "store/table_names.h"
#include "store/transaction.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <vector>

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

constexpr qint64 kResponsiveIntervalMs = 50;

QVariant textOrNull(const store::RawStatement& statement, int column, int isNullColumn) {
    if (statement.integer(isNullColumn) != 0)
        return QVariant();
    const QByteArrayView text = statement.text(column);
    return QString::fromUtf8(text.data(), text.size());
}

bool fail(TvgIdResult& result, const QString& error) {
    result.ok = false;
    result.error = error.isEmpty() ? QStringLiteral("the store refused the change") : error;
    return false;
}

// The group's channels, read whole before any is written, so the walk never sees its
// own writes.
bool readGroup(sqlite3* handle, const QString& group, std::vector<ChannelIds>& channels,
               TvgIdResult& result) {
    store::RawStatement select(
        handle, QStringLiteral("SELECT rowid, name, name IS NULL, tvgid, tvgid IS NULL, tvgname, "
                               "tvgname IS NULL FROM Playlist WHERE grupa=?"));
    if (!select.isValid() || !select.bind(1, group))
        return fail(result, select.error());
    for (;;) {
        switch (select.step()) {
        case store::RawStatement::Step::Row:
            channels.push_back({select.integer(0), textOrNull(select, 1, 2),
                                textOrNull(select, 3, 4), textOrNull(select, 5, 6)});
            break;
        case store::RawStatement::Step::Done:
            return true;
        case store::RawStatement::Step::Failed:
            return fail(result, select.error());
        }
    }
}

std::optional<QByteArray> utf8OrNull(const QVariant& value) {
    return value.isNull() ? std::nullopt : std::optional<QByteArray>(value.toString().toUtf8());
}

// Applies `rule` to every channel of the group and writes back the ones it changed, inside
// the caller's transaction. The changed rows go to the store in one pass (a whole group
// is often a good share of the playlist), not one statement per row.
bool rewriteGroup(const QSqlDatabase& db, const QString& group, const Rule& rule,
                  const KeepResponsive& keepResponsive, TvgIdResult& result) {
    sqlite3* handle = store::rawHandle(db);
    std::vector<ChannelIds> channels;
    if (!readGroup(handle, group, channels, result))
        return false;
    std::vector<store::RowidTexts> changes;
    QElapsedTimer sincePump;
    sincePump.start();
    for (ChannelIds& channel : channels) {
        if (keepResponsive && sincePump.elapsed() >= kResponsiveIntervalMs) {
            keepResponsive();
            sincePump.restart();
        }
        if (rule(channel))
            changes.push_back(
                {channel.rowid, {utf8OrNull(channel.tvgid), utf8OrNull(channel.tvgname)}});
    }
    // The group index gives a group's channels in rowid order unless its names differ in
    // case; the writer wants them sorted.
    const auto byRowid = [](const store::RowidTexts& a, const store::RowidTexts& b) {
        return a.rowid < b.rowid;
    };
    if (!std::is_sorted(changes.begin(), changes.end(), byRowid))
        std::sort(changes.begin(), changes.end(), byRowid);
    QString error;
    if (!store::writeTextsByRowid(db, store::tables::live().channels,
                                  {QStringLiteral("tvgid"), QStringLiteral("tvgname")}, changes,
                                  &error))
        return fail(result, error);
    result.changedRows = qint64(changes.size());
    return true;
}

// Runs `change` as one transaction; a failure anywhere, the commit included, leaves the
// store as it was and is reported in the result.
template <typename Change> TvgIdResult inTransaction(const QSqlDatabase& db, Change change) {
    TvgIdResult result;
    store::Transaction transaction(db);
    if (!transaction.active()) {
        fail(result, db.lastError().text());
        return result;
    }
    if (!change(result)) {
        transaction.rollback();
        result.changedRows = 0;
        return result;
    }
    if (!transaction.commit()) {
        fail(result, transaction.commitError());
        result.changedRows = 0;
    }
    return result;
}

} // namespace

TvgIdResult generateTvgIds(const QSqlDatabase& db, const QString& group, const QString& countryCode,
                           const KeepResponsive& keepResponsive) {
    if (countryCode.isEmpty())
        return {};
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
    return inTransaction(db, [&](TvgIdResult& result) {
        return rewriteGroup(db, group, rule, keepResponsive, result);
    });
}

TvgIdResult clearTvgIds(const QSqlDatabase& db, const QString& group) {
    const Rule rule = [](ChannelIds& channel) {
        const QString ext = QString::fromLatin1(kNoIdentifier);
        if (!channel.tvgid.isNull() && channel.tvgid.toString() == ext)
            return false;
        channel.tvgid = ext;
        return true;
    };
    return inTransaction(db, [&](TvgIdResult& result) {
        QString error;
        if (!store::copyPlaylist(db, store::tables::live(), store::tables::loadSnapshot(), &error))
            return fail(result, error);
        return rewriteGroup(db, group, rule, {}, result);
    });
}

TvgIdResult replaceInTvgIds(const QSqlDatabase& db, const QString& group, const QString& find,
                            const QString& replacement) {
    if (find.isEmpty())
        return {};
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
