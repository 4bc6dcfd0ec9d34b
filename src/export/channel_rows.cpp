#include "export/channel_rows.h"

#include "store/raw_handle.h"
#include "store/raw_statement.h"

#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace exports {

ChannelRows::ChannelRows(const QSqlDatabase& db, const store::TablePair& tables)
    : handle_(store::rawHandle(db)) {
    if (!store::tables::isKnown(tables.channels) || !store::tables::isKnown(tables.groups)) {
        error_ = QStringLiteral("unknown playlist tables");
        return;
    }
    if (handle_ == nullptr) {
        error_ = QStringLiteral("the playlist database is not open");
        return;
    }
    // Each group name once (names match in any letter case), placed at its first row
    // with a positive number; equal numbers are ordered by name so that no two names mix.
    const QByteArray groups = QStringLiteral("SELECT grupa FROM %1 WHERE broj > 0 AND grupa IS "
                                             "NOT NULL GROUP BY grupa ORDER BY MIN(broj), grupa")
                                  .arg(tables.groups)
                                  .toUtf8();
    const QByteArray channels =
        QStringLiteral("SELECT tvgid, tvgname, logo, grupa, parent_code, name, link FROM %1 "
                       "WHERE grupa = ? ORDER BY broj, rowid")
            .arg(tables.channels)
            .toUtf8();
    if (sqlite3_prepare_v2(handle_, groups.constData(), int(groups.size()), &groups_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(handle_, channels.constData(), int(channels.size()), &channels_,
                           nullptr) != SQLITE_OK)
        fail("the playlist cannot be read");
}

ChannelRows::~ChannelRows() {
    sqlite3_finalize(channels_);
    sqlite3_finalize(groups_);
}

void ChannelRows::fail(const char* what) {
    error_ = QStringLiteral("%1: %2").arg(QLatin1StringView(what),
                                          QString::fromUtf8(sqlite3_errmsg(handle_)));
    sqlite3_finalize(channels_);
    sqlite3_finalize(groups_);
    channels_ = groups_ = nullptr;
}

bool ChannelRows::nextGroup() {
    const int status = sqlite3_step(groups_);
    if (status == SQLITE_ROW) {
        sqlite3_reset(channels_);
        if (sqlite3_bind_value(channels_, 1, sqlite3_column_value(groups_, 0)) == SQLITE_OK)
            return true;
    } else if (status == SQLITE_DONE) {
        sqlite3_reset(groups_);
        return false;
    }
    fail("the playlist cannot be read");
    return false;
}

bool ChannelRows::next(ChannelRow& row) {
    if (channels_ == nullptr)
        return false;
    for (;;) {
        if (!inGroup_) {
            if (!nextGroup())
                return false;
            inGroup_ = true;
        }
        const int status = sqlite3_step(channels_);
        if (status == SQLITE_ROW)
            break;
        if (status != SQLITE_DONE) {
            fail("the playlist cannot be read");
            return false;
        }
        inGroup_ = false;
    }
    row.tvgid = store::columnText(channels_, 0);
    row.tvgname = store::columnText(channels_, 1);
    row.logo = store::columnText(channels_, 2);
    row.grupa = store::columnText(channels_, 3);
    row.parentCode = store::columnText(channels_, 4);
    row.name = store::columnText(channels_, 5);
    row.link = store::columnText(channels_, 6);
    return true;
}

std::optional<QByteArray> epgAddress(const QSqlDatabase& db, bool* ok) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    *ok = query.exec(QStringLiteral("SELECT ssepgurl FROM SS_Epg ORDER BY rowid LIMIT 1"));
    if (!*ok || !query.next())
        return std::nullopt;
    return query.value(0).toString().toUtf8();
}

} // namespace exports
