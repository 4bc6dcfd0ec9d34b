#pragma once

#include "logos/logo_archive.h"
#include "store/command_outcome.h"

#include <QSqlDatabase>
#include <QString>

// The logo archive editor's five name tools. Each rewrites every row of its tables,
// whatever group is shown or ticked, in one transaction; Null names stay Null.
namespace logos {

// The capitalisation of an archive tvg-name and of an archive group name: the channel
// editor's capitalising rule steered by the name itself, each with its own fix-up list.
QString capitalisedArchiveName(const QString& tvgname);
QString capitalisedArchiveGroup(const QString& group);

// Logo_User.TVGname.
store::CommandOutcome capitaliseArchiveNames(const QSqlDatabase& logoDb,
                                             const KeepResponsive& keepResponsive = {});
store::CommandOutcome upperCaseArchiveNames(const QSqlDatabase& logoDb,
                                            const KeepResponsive& keepResponsive = {});
// Every occurrence of `find` (exact case, left to right, no overlap) becomes `replaceBy`.
// An empty `find` changes nothing.
store::CommandOutcome replaceInArchiveNames(const QSqlDatabase& logoDb, const QString& find,
                                            const QString& replaceBy,
                                            const KeepResponsive& keepResponsive = {});

// Grupa of Logo_Grupa and of Logo_User, with the same rule, so a group and its rows keep
// equal names (only the letter case changes).
store::CommandOutcome capitaliseArchiveGroups(const QSqlDatabase& logoDb,
                                              const KeepResponsive& keepResponsive = {});
store::CommandOutcome upperCaseArchiveGroups(const QSqlDatabase& logoDb,
                                             const KeepResponsive& keepResponsive = {});

} // namespace logos
