/*
 * Holds the shared runner and statement helpers for the store benchmarks. runBenchmarks creates a
 * temporary program folder kept in a file-level pointer and runs the optional preparation. It then
 * runs the selected benchmarks, and tears down in a fixed order: finish, close the main
 * connection, remove the folder. run and number send their SQL through store::execute and
 * store::scalar on the main connection.
 */
#include "support/bench_store.h"

#include "store/database.h"
#include "store/sql.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace bench_support {

namespace {

// Set by runBenchmarks and reset only after the main connection is closed, so the store's file
// outlives its connection.
std::unique_ptr<testing_support::TempProgramFolder> folder;

} // namespace

testing_support::TempProgramFolder& programFolder() {
    // Precondition: only called while runBenchmarks holds the folder, i.e. between its make_unique
    // and reset.
    return *folder;
}

bool run(const QString& sql, const QVariantList& values) {
    return run(Funkcije::Main_Database(), sql, values);
}

bool run(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QString error;
    if (store::execute(db, sql, values, &error))
        return true;
    // Prints the failing SQL text and the engine's message, so a failed fill in a benchmark's
    // setup shows which statement broke.
    std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(error));
    return false;
}

qint64 number(const QString& sql, const QVariantList& values) {
    bool ok = false;
    const qint64 value = store::scalar(Funkcije::Main_Database(), sql, values).toLongLong(&ok);
    // A failed query, no row and a non-numeric value all give -1, so a stored value of -1 cannot
    // be told apart from failure.
    return ok ? value : -1;
}

int runBenchmarks(int argc, char** argv, const std::function<bool()>& prepare,
                  const std::function<void()>& finish) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    folder = std::make_unique<testing_support::TempProgramFolder>();
    if (!folder->isValid()) {
        std::fprintf(stderr, "cannot make a program folder from %s\n",
                     qPrintable(testing_support::TempProgramFolder::pristineFolder()));
        return 1;
    }
    // No prepare counts as prepared; a false prepare skips the benchmarks but still shuts down,
    // closes the store and removes the folder, returning 1.
    const bool prepared = !prepare || prepare();
    if (prepared)
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (finish)
        finish();
    store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
    folder.reset();
    return prepared ? 0 : 1;
}

} // namespace bench_support
