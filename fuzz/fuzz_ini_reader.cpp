// The INI reader on files of any bytes, and the writer on top of them: a read never gives
// more than the longest value, and after a write the value written reads back while every
// other value reads as it did before. A file the reader refuses (binary, or too large)
// reads as empty and is left byte for byte as it was by a write.

#include "fuzz_application.h"
#include "fuzz_check.h"
#include "store/ini_handling.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

struct Name {
    const char* section;
    const char* key;
};

// Names as the program's own files use them, with a Latin-1 and a blank-holding one; the
// file's bytes decide which one is written and with which value.
constexpr std::array<Name, 6> kNames{{{"Main", "Jezik"},
                                      {"Main", "Counter"},
                                      {"Columns", "Kolona1"},
                                      {"Größe", "Breite"},
                                      {"two words", "k"},
                                      {"main", "jezik x"}}};
const std::array<QString, 5> kValues{QStringLiteral("1"), QString(), QStringLiteral("two words"),
                                     QStringLiteral("Ünïcödé"), QString(300, QLatin1Char('v'))};

// Made once, never destroyed (see fuzz_application.h).
QTemporaryDir* folder = nullptr;
// The file each input becomes.
QString iniFile;

std::array<QString, kNames.size()> readAll(const QString& file) {
    std::array<QString, kNames.size()> values;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        values[i] = INIhandling::Read_Ini(QString::fromUtf8(kNames[i].section),
                                          QString::fromUtf8(kNames[i].key), file);
        fuzzing::require(values[i].size() <= INIhandling::kMaxValueLength,
                         "a read gives at most the longest value", values[i]);
    }
    return values;
}

bool sameName(const Name& a, const Name& b) {
    return QString::fromUtf8(a.section).compare(QString::fromUtf8(b.section),
                                                Qt::CaseInsensitive) == 0 &&
           QString::fromUtf8(a.key).compare(QString::fromUtf8(b.key), Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    (void)argc;
    fuzzing::startApplication((*argv)[0]);
    folder = new QTemporaryDir();
    folder->setAutoRemove(false);
    fuzzing::require(folder->isValid(), "a temporary folder can be made");
    fuzzing::removeAtExit(folder->path());
    iniFile = folder->filePath(QStringLiteral("Settings.ini"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the name and the value; the rest is the file.
    const std::size_t target = data[0] % kNames.size();
    const QString& value = kValues[(data[0] / kNames.size()) % kValues.size()];
    {
        QFile file(iniFile);
        fuzzing::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                             file.write(reinterpret_cast<const char*>(data + 1),
                                        qint64(size - 1)) == qint64(size - 1),
                         "the input can be written to a file", file.errorString());
    }
    const auto before = readAll(iniFile);

    const QString section = QString::fromUtf8(kNames[target].section);
    const QString key = QString::fromUtf8(kNames[target].key);
    const INIhandling::FileState state = INIhandling::Check_File(iniFile);
    if (state == INIhandling::FileState::TooLarge || state == INIhandling::FileState::NotText) {
        for (const QString& read : before)
            fuzzing::require(read.isEmpty(), "a refused file reads as empty", read);
        fuzzing::require(!INIhandling::Write_Ini(section, key, value, iniFile),
                         "a write to a refused file fails");
        QFile file(iniFile);
        fuzzing::require(file.open(QIODevice::ReadOnly) &&
                             file.readAll() == QByteArray(reinterpret_cast<const char*>(data + 1),
                                                          qsizetype(size - 1)),
                         "a write leaves a refused file as it was");
        return 0;
    }
    fuzzing::require(INIhandling::Write_Ini(section, key, value, iniFile), "a write succeeds");
    const auto after = readAll(iniFile);
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const bool written = sameName(kNames[i], kNames[target]);
        const QString expected = written ? value.left(INIhandling::kMaxValueLength) : before[i];
        if (after[i] != expected)
            fuzzing::broken(written ? "a value written reads back"
                                    : "a write leaves every other value",
                            QStringLiteral("[%1] %2: '%3' before, '%4' after")
                                .arg(QString::fromUtf8(kNames[i].section),
                                     QString::fromUtf8(kNames[i].key), before[i], after[i]));
    }
    return 0;
}
