#pragma once

#include <QString>

namespace store {

// Closes every connection to data.mdb, writes a compacted copy to data.mdb.temp and puts
// it in place by an atomic rename. Any failure leaves data.mdb exactly as it was; a stale
// data.mdb.temp from an interrupted run is removed first. Never throws; returns whether
// the file was replaced.
bool Compact_Database();

// The same for any SQLite file: compacts `path` through `path`.temp.
bool compactFile(const QString& path);

} // namespace store
