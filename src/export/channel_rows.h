#pragma once

#include "store/table_names.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace exports {

// One channel as the writers use it; a null column reads as empty text.
struct ChannelRow {
    QString tvgid;
    QString tvgname;
    QString logo;
    QString grupa;
    QString parentCode;
    QString name;
    QString link;
};

// The channels that are written out, in the order they are written: the groups with
// broj > 0 in ascending broj, each group's channels in ascending broj. A channel belongs
// to its group by name (letter case ignored); when several group rows share a name, the
// channels of that name are written once, at the first of those rows. Channels whose
// group has no row, or only rows with broj of 0 or less, are left out.
// One forward-only query over a join, so a million channels stream through in one pass.
class ChannelRows {
public:
    ChannelRows(const QSqlDatabase& db, const store::TablePair& tables);

    // False (with error()) when the tables cannot be read.
    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }

    // Reads the next channel into `row`; false at the end or on a failure (then ok() is
    // false).
    bool next(ChannelRow& row);

private:
    QSqlQuery query_;
    QString error_;
};

// The playlist-wide EPG address for the M3U header: none when SS_Epg holds no row, else
// the first row's address (empty text when it is null). `ok` turns false on a failure.
std::optional<QString> epgAddress(const QSqlDatabase& db, bool* ok);

} // namespace exports
