#pragma once

#include "store/command_outcome.h"

#include <QSqlDatabase>

#include <functional>

// The logo archive (logo.mdb) and the playlist: which logo address belongs to which
// tvg-name, kept independently of any one playlist.
namespace logos {

// Called now and then during a long walk so that the caller can let its windows repaint.
using KeepResponsive = std::function<void()>;

// "Export logos from playlist to archive": replaces every row of Logo_User with the
// group, tvg-name and logo of each channel that has a logo, filed under a Live group
// numbered above 0 (the channel's own kind is not looked at), in playlist order. Null,
// "", "[" and "[]" are no logo. One transaction on logo.mdb; `rows` is the number of
// archived channels.
store::CommandOutcome exportToArchive(const QSqlDatabase& playlistDb, const QSqlDatabase& logoDb,
                                      const KeepResponsive& keepResponsive = {});

// "Import logos from archive": the rows of Logo_User, or of the shipped Logo_Orginal when
// Logo_User is empty, are taken in table order; each gives its logo to the first channel
// (in table order) that has no logo and whose tvg-name begins with the row's tvg-name,
// without regard to case and with every character taken literally. A channel filled by
// one row is no longer a candidate for the next. Rows with an empty or blank tvg-name are
// skipped. `rows` is the number of archive rows that gave a logo. One transaction on the
// playlist.
store::CommandOutcome importFromArchive(const QSqlDatabase& playlistDb, const QSqlDatabase& logoDb,
                                        const KeepResponsive& keepResponsive = {});

} // namespace logos
