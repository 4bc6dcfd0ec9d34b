#pragma once

#include <QString>

#include <functional>

namespace store {

// Called again and again, on the calling thread, while the compacted copy is written on
// another one: a window can keep itself painted meanwhile.
using WhileCompacting = std::function<void()>;

// Closes every connection to data.mdb, writes a compacted copy to data.mdb.temp and puts
// it in place by an atomic rename. Any failure leaves data.mdb exactly as it was; a stale
// data.mdb.temp from an interrupted run is removed first, and so is a journal that SQLite
// no longer needs (left by a crash). The file is never replaced while another process has
// it open. Never throws; returns whether the file was replaced.
bool Compact_Database(const WhileCompacting& whileWaiting = {});

// The same for any SQLite file: compacts `path` through `path`.temp.
bool compactFile(const QString& path, const WhileCompacting& whileWaiting = {});

} // namespace store
