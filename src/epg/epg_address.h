#pragma once

#include "store/command_outcome.h"

#include <QSqlDatabase>
#include <QString>

// The playlist's guide address: the one row of SS_Epg, which the M3U save writes into the
// header line as #EXTM3U x-tvg-url="...".
namespace epg {

// Whether a typed address may go into the header: a double quote would end the attribute
// early and a control character (a line break above all) would break the line, so either
// makes the saved playlist unreadable. Anything else is kept as typed, blanks included.
bool isAcceptableAddress(const QString& address);

// Replaces the stored address by `address`: SS_Epg then holds exactly that one row.
// One transaction; the caller checks the address first.
store::CommandOutcome setAddress(const QSqlDatabase& playlistDb, const QString& address);

} // namespace epg
