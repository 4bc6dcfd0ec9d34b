#pragma once

#include "store/m3u_reader.h"

#include <QSqlDatabase>
#include <QStringList>

namespace fuzzing {

// What must hold in the store after any load into Playlist and Grupa, whatever the file
// held. Aborts, naming the rule, at the first one that does not.
//
// Always: the load completed or failed with a reason; SQLite's integrity check passes;
// every lookup through an index finds what a full scan finds; channel numbers rise in
// table order and group numbers run 1, 2, 3 ...
// After a complete load also: the reported counts are the rows stored, every channel has
// its group row, each group's count is its channels, and the snapshot equals the playlist.
void checkLoadedPlaylist(const QSqlDatabase& db, const m3u::ReadResult& result);

// Every text of `tables` reads back through Qt's driver as it is stored (a name read and
// looked up again finds its rows). Aborts at the first that does not.
void everyTextReadsBack(const QSqlDatabase& db, const QStringList& tables);

} // namespace fuzzing
