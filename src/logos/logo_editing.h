#pragma once

#include "logos/logo_archive.h"
#include "store/command_outcome.h"

#include <QSqlDatabase>
#include <QString>

// What the logo archive editor does to logo.mdb (and, for its import, to the playlist).
// Each operation is one transaction: a failure leaves every table as it was.
namespace logos {

// The editor's opening: when Logo_User is empty it is filled from the shipped set, each
// shipped row once; then Logo_Grupa is rebuilt with one unticked row per group name of
// Logo_User (names equal without regard to case are one group). `rows`: the groups.
store::CommandOutcome openArchive(const QSqlDatabase& logoDb,
                                  const KeepResponsive& keepResponsive = {});

// Replaces the user's archive and group list with the shipped set. With an empty shipped
// set nothing changes and `rows` is 0, so the caller can say there was nothing to restore.
store::CommandOutcome restoreShippedSet(const QSqlDatabase& logoDb,
                                        const KeepResponsive& keepResponsive = {});

// Appends every shipped row to the user's archive (rows already there are not compared)
// and rebuilds the group list. An empty shipped set changes nothing (`rows` 0).
store::CommandOutcome appendShippedSet(const QSqlDatabase& logoDb,
                                       const KeepResponsive& keepResponsive = {});

// The one backup slot: the archive and the group list, ticks included.
store::CommandOutcome saveBackup(const QSqlDatabase& logoDb);
// Brings the slot back. An empty slot changes nothing (`rows` 0).
store::CommandOutcome restoreBackup(const QSqlDatabase& logoDb);

// The archive rows (by rowid of Logo_User).
store::CommandOutcome deleteArchiveRow(const QSqlDatabase& logoDb, qint64 rowid);
// The ticked groups with their archive rows; with no tick, the group row `currentGroupRowid`
// of Logo_Grupa with its archive rows (nothing when it is -1). `rows`: groups deleted.
store::CommandOutcome deleteGroups(const QSqlDatabase& logoDb, qint64 currentGroupRowid);
// Every group row and every archive row.
store::CommandOutcome deleteAllLogos(const QSqlDatabase& logoDb);
// Every archive row whose logo does not hold "png" in any letter case (a Null logo holds
// nothing). `rows`: rows deleted.
store::CommandOutcome deleteRowsWithoutPng(const QSqlDatabase& logoDb);

// The ticks of the group list.
store::CommandOutcome setAllGroupTicks(const QSqlDatabase& logoDb, bool ticked);
store::CommandOutcome toggleGroupTick(const QSqlDatabase& logoDb, qint64 groupRowid);
// The number of ticked group rows; -1 when the table cannot be read.
qint64 tickedGroupCount(const QSqlDatabase& logoDb);

// "Import selected logos": each archive row of a ticked group, in table order, gives its
// logo to the first channel of the playlist (table order) whose tvg-name begins with the
// row's tvg-name less its leading blanks, without regard to case and with every character
// taken literally, overwriting the logo it had. A later row may overwrite it again. Rows
// with an empty, blank or Null tvg-name are skipped. `rows`: archive rows that gave a logo.
// One transaction on the playlist.
store::CommandOutcome importTickedGroups(const QSqlDatabase& playlistDb, const QSqlDatabase& logoDb,
                                         const KeepResponsive& keepResponsive = {});

} // namespace logos
