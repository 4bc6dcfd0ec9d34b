/*
 * Maps a name to a file in the program folder. It keeps only the part after the last slash or
 * backslash and prefers the exact path if it exists. Failing that, it takes a folder entry equal
 * to the name ignoring case, and otherwise still returns the exact path.
 */
#include "store/program_file.h"

#include "store/program_folder.h"

#include <QDir>
#include <QFileInfo>

namespace store {

QString programFile(const QString& name) {
    // lastIndexOf gives -1 when the character is absent, so cut + 1 = 0 keeps the whole name. For
    // example, "a\b/C.m3u" gives "C.m3u".
    const qsizetype cut =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QString fileName = name.mid(cut + 1);
    const QString folder = ProgramFolder::path();
    const QString exact = QDir(folder).filePath(fileName);
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return exact;
    if (QFileInfo::exists(exact))
        return exact;
    // Hidden entries are listed too, and the first match in listing order wins.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(entry);
    }
    return exact;
}

} // namespace store
