/*
 * Streams a playlist's channels group by group through two SQLite statements. The group statement
 * steps through the group names. For each name, the channel statement is reset and bound to that
 * name, and its rows are read to the end before the next group is taken. Any engine failure
 * releases both statements and records the message, after which next returns false.
 */
#include "export/channel_rows.h"

#include "store/raw_handle.h"
#include "store/raw_statement.h"

#include <QSqlQuery>
#include <QVariant>

namespace exports {

ChannelRows::ChannelRows(const QSqlDatabase& db, const store::TablePair& tables) {
    if (!store::tables::isKnown(tables.channels) || !store::tables::isKnown(tables.groups)) {
        error_ = QStringLiteral("unknown playlist tables");
        return;
    }
    sqlite3* handle = store::rawHandle(db);
    if (handle == nullptr) {
        error_ = QStringLiteral("the playlist database is not open");
        return;
    }
    // Each group name once (names match in any letter case), placed at its first row
    // with a positive number; equal numbers are ordered by name so that no two names mix.
    groups_ = std::make_unique<store::RawStatement>(
        handle, QStringLiteral("SELECT grupa FROM %1 WHERE broj > 0 AND grupa IS NOT NULL "
                               "GROUP BY grupa ORDER BY MIN(broj), grupa")
                    .arg(tables.groups));
    if (!groups_->isValid()) {
        fail(groups_->error());
        return;
    }
    // nextGroup fills the one parameter for each group; a group's channels come out by number,
    // with ties ordered by rowid.
    channels_ = std::make_unique<store::RawStatement>(
        handle, QStringLiteral("SELECT tvgid, tvgname, logo, grupa, parent_code, name, link FROM "
                               "%1 WHERE grupa = ? ORDER BY broj, rowid")
                    .arg(tables.channels));
    if (!channels_->isValid())
        fail(channels_->error());
}

ChannelRows::~ChannelRows() = default;

// With both statements dropped, every later next call returns false at once.
void ChannelRows::fail(const QString& engineError) {
    error_ = QStringLiteral("the playlist cannot be read: ") + engineError;
    channels_.reset();
    groups_.reset();
}

bool ChannelRows::nextGroup() {
    switch (groups_->step()) {
    case store::RawStatement::Step::Row:
        channels_->reset();
        // Binds the group row's first column, the name, to the channel query's parameter; a failed
        // bind falls through to fail.
        if (channels_->bindColumn(1, *groups_, 0))
            return true;
        break;
    case store::RawStatement::Step::Done:
        // No groups are left, so the group statement is reset and the read ends.
        groups_->reset();
        return false;
    case store::RawStatement::Step::Failed:
        break;
    }
    fail(groups_->error());
    return false;
}

bool ChannelRows::next(ChannelRow& row) {
    if (!channels_)
        return false;
    for (;;) {
        if (!inGroup_) {
            if (!nextGroup())
                return false;
            inGroup_ = true;
        }
        const store::RawStatement::Step status = channels_->step();
        if (status == store::RawStatement::Step::Row)
            break;
        if (status == store::RawStatement::Step::Failed) {
            fail(channels_->error());
            return false;
        }
        // This group has no more channels, which includes an empty group, so the loop moves on to
        // the next group.
        inGroup_ = false;
    }
    row.tvgid = channels_->text(0);
    row.tvgname = channels_->text(1);
    row.logo = channels_->text(2);
    row.grupa = channels_->text(3);
    row.parentCode = channels_->text(4);
    row.name = channels_->text(5);
    row.link = channels_->text(6);
    return true;
}

// Sets *ok from the query's success. nullopt comes both on failure and when the table is empty, so
// callers tell the two apart by *ok.
std::optional<QByteArray> epgAddress(const QSqlDatabase& db, bool* ok) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    *ok = query.exec(QStringLiteral("SELECT ssepgurl FROM SS_Epg ORDER BY rowid LIMIT 1"));
    if (!*ok || !query.next())
        return std::nullopt;
    return query.value(0).toString().toUtf8();
}

} // namespace exports
