#include "export/channel_rows.h"

#include <QSqlError>

namespace exports {

namespace {

QString readFailure(const QSqlQuery& query) {
    const QString text = query.lastError().text();
    return QStringLiteral("the playlist cannot be read: %1")
        .arg(text.isEmpty() ? QStringLiteral("unknown error") : text);
}

} // namespace

ChannelRows::ChannelRows(const QSqlDatabase& db, const store::TablePair& tables) : query_(db) {
    if (!store::tables::isKnown(tables.channels) || !store::tables::isKnown(tables.groups)) {
        error_ = QStringLiteral("unknown playlist tables");
        return;
    }
    query_.setForwardOnly(true);
    // Each group name once, placed at its first row with a positive number; the join then
    // pulls each name's channels through the grupa index. Equal group numbers are ordered
    // by name so that a group's channels stay together.
    const QString sql =
        QStringLiteral("SELECT c.tvgid, c.tvgname, c.logo, c.grupa, c.parent_code, c.name, c.link "
                       "FROM (SELECT grupa, MIN(broj) AS first_broj FROM %2 "
                       "      WHERE broj > 0 AND grupa IS NOT NULL GROUP BY grupa) AS g "
                       "JOIN %1 AS c ON c.grupa = g.grupa "
                       "ORDER BY g.first_broj, g.grupa, c.broj, c.rowid")
            .arg(tables.channels, tables.groups);
    if (!query_.prepare(sql) || !query_.exec())
        error_ = readFailure(query_);
}

bool ChannelRows::next(ChannelRow& row) {
    if (!error_.isEmpty())
        return false;
    if (!query_.next()) {
        if (query_.lastError().isValid())
            error_ = readFailure(query_);
        return false;
    }
    row.tvgid = query_.value(0).toString();
    row.tvgname = query_.value(1).toString();
    row.logo = query_.value(2).toString();
    row.grupa = query_.value(3).toString();
    row.parentCode = query_.value(4).toString();
    row.name = query_.value(5).toString();
    row.link = query_.value(6).toString();
    return true;
}

std::optional<QString> epgAddress(const QSqlDatabase& db, bool* ok) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    *ok = query.exec(QStringLiteral("SELECT ssepgurl FROM SS_Epg ORDER BY rowid LIMIT 1"));
    if (!*ok || !query.next())
        return std::nullopt;
    return query.value(0).toString();
}

} // namespace exports
