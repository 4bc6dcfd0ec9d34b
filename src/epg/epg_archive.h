#pragma once

#include "store/command_outcome.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

// The EPG identifiers kept outside the playlist: the user's archive (table EPG of
// data.mdb) and the shipped list (table EPG of logo.mdb). The two are not connected: the
// save fills the archive, the import reads the shipped list.
namespace epg {

// Called between the steps of a long operation so that the caller can let its windows
// repaint.
using KeepResponsive = std::function<void()>;

// "Save EPG channels settings to archive": replaces every row of the archive with the
// group, name, tvg-name and tvg-id of each Live channel that has a tvg-id (Null and the
// empty text do not count; "ext" does), in groups numbered above 0, in playlist order
// (groups by number, channels by number). A group name held by two group rows is archived
// once per row. `rows` is the number of archived channels.
store::CommandOutcome saveToArchive(const QSqlDatabase& playlistDb);

// The key a shipped name is matched by: folded as the store folds letter case
// (store::foldCase), then every " hd" removed, then every " fhd". "HBO HD" gives "hbo",
// "Nova Hdtv" gives "novatv".
QString matchKey(const QString& shippedName);

// "Import EPG channels settings": every channel of the playlist whose name equals the
// key of a shipped row (without regard to case, characters taken literally) gets that
// row's tvg-id, Null and empty included; when several rows give the same key, the last
// in table order wins. Rows whose key is empty or blank are skipped. `rows` is the number
// of channels given a tvg-id. One transaction on the playlist.
store::CommandOutcome importFromShippedList(const QSqlDatabase& playlistDb,
                                            const QSqlDatabase& logoDb,
                                            const KeepResponsive& keepResponsive = {});

// Whether the shipped list holds any row. The editor ships it empty (there is no list it
// may pass on), so the commands that read it say so instead of reporting work done.
// Nothing when the list cannot be read.
std::optional<bool> hasShippedList(const QSqlDatabase& logoDb);

} // namespace epg
