// Settings reads right after writes, on a Settings.ini of 900 KB (near the largest the
// reader takes): a row change writes a position and the next reads follow at once.
#include "store/ini_handling.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString makeSettings(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("Settings.ini"));
    QByteArray content = "[Jezik]\r\n1=English.lng\r\n[Sirina]\r\n";
    for (int i = 1; i <= 6; ++i)
        content += QByteArray::number(i) + "=3200\r\n";
    content += "[PozicijaK]\r\n1= 0\r\n";
    // Sections another tool left behind: what makes the file large.
    for (int section = 0; content.size() < 900 * 1024; ++section) {
        content += "[Extra" + QByteArray::number(section) + "]\r\n";
        for (int key = 1; key <= 40; ++key)
            content += QByteArray::number(key) + "=some value of section " +
                       QByteArray::number(section) + "\r\n";
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// One write, then 2,000 reads at once.
void BM_ReadsAfterAWrite(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = makeSettings(dir);
    int position = 0;
    for (auto _ : state) {
        INIhandling::Write_Ini(QStringLiteral("PozicijaK"), QStringLiteral("1"),
                               QStringLiteral(" %1").arg(++position), path);
        for (int i = 0; i < 2000; ++i)
            benchmark::DoNotOptimize(
                INIhandling::Read_Ini(QStringLiteral("Sirina"), QString::number(1 + i % 6), path));
    }
    state.counters["file_reads"] = double(INIhandling::File_Reads());
}

// 2,000 times: a write, then a read.
void BM_ReadAfterEachWrite(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = makeSettings(dir);
    int position = 0;
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i) {
            INIhandling::Write_Ini(QStringLiteral("PozicijaK"), QStringLiteral("1"),
                                   QStringLiteral(" %1").arg(++position), path);
            benchmark::DoNotOptimize(
                INIhandling::Read_Ini(QStringLiteral("Sirina"), QStringLiteral("1"), path));
        }
    }
}

} // namespace

BENCHMARK(BM_ReadsAfterAWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadAfterEachWrite)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
