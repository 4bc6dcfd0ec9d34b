#pragma once

#include "store/table_names.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

namespace store {
class RawStatement;
}

namespace exports {

// One channel as the writers use it: the UTF-8 bytes of each column (a null column is
// empty), valid until the next row is read.
struct ChannelRow {
    QByteArrayView tvgid;
    QByteArrayView tvgname;
    QByteArrayView logo;
    QByteArrayView grupa;
    QByteArrayView parentCode;
    QByteArrayView name;
    QByteArrayView link;
};

// The channels that are written out, in the order they are written: the groups with
// broj > 0 in ascending broj, each group's channels in ascending broj. A channel belongs
// to its group by name (letter case ignored); when several group rows share a name, the
// channels of that name are written once, at the first of those rows. Channels whose
// group has no row, or only rows with broj of 0 or less, are left out.
//
// The group names are read in order, then each name's channels through the grupa index,
// with one prepared statement bound again per name: every sort stays as small as one
// group, where one sort of the whole joined playlist costs several times more. Both
// statements are the store's raw statements, so the column bytes go to the file without
// being turned into Qt strings and back.
class ChannelRows {
public:
    ChannelRows(const QSqlDatabase& db, const store::TablePair& tables);
    ~ChannelRows();
    ChannelRows(const ChannelRows&) = delete;
    ChannelRows& operator=(const ChannelRows&) = delete;

    // False (with error()) when the tables cannot be read.
    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }

    // Reads the next channel into `row`; false at the end or on a failure (then ok() is
    // false).
    bool next(ChannelRow& row);

private:
    void fail(const QString& engineError);

    bool nextGroup();

    std::unique_ptr<store::RawStatement> groups_;
    std::unique_ptr<store::RawStatement> channels_;
    bool inGroup_ = false;
    QString error_;
};

// The playlist-wide EPG address for the M3U header, as UTF-8: none when SS_Epg holds no
// row, else the first row's address (empty when it is null). `ok` turns false on a failure.
std::optional<QByteArray> epgAddress(const QSqlDatabase& db, bool* ok);

} // namespace exports
