// What the benchmarks over the store share: a fresh program folder holding the shipped
// data.mdb, statements on its main connection that say why they failed, and the run of the
// registered benchmarks around the benchmark's own preparation.
#pragma once

#include "support/temp_program_folder.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>

namespace bench_support {

// The folder of the running benchmark; valid between the start of runBenchmarks and its end.
testing_support::TempProgramFolder& programFolder();

// Runs one statement on the main connection with `values` bound in order; on failure prints
// the statement and the engine's text and returns false.
bool run(const QString& sql, const QVariantList& values = {});
// The same on another connection (a second database file).
bool run(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// The first column of the first row, or -1 when the query fails or gives no row.
qint64 number(const QString& sql, const QVariantList& values = {});

// The whole of a benchmark's main(): makes the program folder, calls `prepare` (which fills
// the store and may register benchmarks; false stops with exit code 1), runs the benchmarks
// the command line selects, calls `finish`, then closes the store and removes the folder.
int runBenchmarks(int argc, char** argv, const std::function<bool()>& prepare = {},
                  const std::function<void()>& finish = {});

} // namespace bench_support
