#include "store/ini_handling.h"

#include "store/file_writing.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSaveFile>

#include <sys/stat.h>
#include <time.h>

#include <algorithm>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// The file split into lines, without their line ends (CR LF, CR or LF). UTF-8 byte-order
// marks that an editor put in front of the first section are not part of it: all of them,
// since the writer drops what stands there and a second mark would otherwise become the
// first, changing what the next read finds.
QList<QByteArrayView> splitLines(QByteArrayView content) {
    while (content.startsWith("\xEF\xBB\xBF"))
        content = content.sliced(3);
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    const qsizetype n = content.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = content[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(content.sliced(start, i - start));
        if (c == '\r' && i + 1 < n && content[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(content.sliced(start));
    return lines;
}

bool sameName(QByteArrayView stored, const QString& wanted) {
    return QString::compare(QLatin1StringView(stored.data(), stored.size()), wanted,
                            Qt::CaseInsensitive) == 0;
}

// Gives the name of a section line; false when the line opens no section.
bool sectionName(QByteArrayView line, QByteArrayView* name) {
    const QByteArrayView text = trimmed(line);
    if (!text.startsWith('['))
        return false;
    QByteArrayView inner = text.sliced(1);
    const qsizetype close = inner.indexOf(']');
    if (close >= 0)
        inner = inner.first(close);
    *name = trimmed(inner);
    return true;
}

// Splits a "key=value" line; false for lines without "=" and for comment lines.
bool keyLine(QByteArrayView line, QByteArrayView* key, QByteArrayView* value) {
    const QByteArrayView text = trimmed(line);
    if (text.isEmpty() || text.startsWith(';'))
        return false;
    const qsizetype equals = text.indexOf('=');
    if (equals < 0)
        return false;
    *key = trimmed(text.first(equals));
    *value = trimmed(text.sliced(equals + 1));
    return true;
}

QByteArrayView withoutQuotes(QByteArrayView value) {
    if (value.size() >= 2) {
        const char first = value.front();
        if ((first == '"' || first == '\'') && value.back() == first)
            return value.sliced(1, value.size() - 2);
    }
    return value;
}

// What tells one version of a file from the next without reading it.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 inode = 0;
    qint64 modified = 0; // nanoseconds
    qint64 changed = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path) {
    FileStamp stamp;
    struct stat info {};
    if (path.startsWith(QLatin1Char(':'))) {
        // A built-in file never changes.
        QFile file(path);
        stamp.exists = file.exists();
        stamp.size = file.size();
        return stamp;
    }
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return stamp;
    stamp.exists = true;
    stamp.size = info.st_size;
    stamp.inode = qint64(info.st_ino);
    stamp.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changed = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return stamp;
}

// No text file holds a NUL byte; a binary one (a picture, a program, a damaged copy) holds
// many. Other control bytes stay readable: an old file may end in a DOS end-of-file mark.
bool isBinary(QByteArrayView content) {
    return content.contains('\0');
}

// Section and key names match without regard to letter case.
QString nameKey(QByteArrayView name) {
    return QString::fromLatin1(name.data(), name.size()).toCaseFolded();
}

// One file as read: its bytes, the first value of each key of each first section.
struct IndexedFile {
    FileStamp stamp;
    qint64 readAt = 0;
    INIhandling::FileState state = INIhandling::FileState::Missing;
    QByteArray content;
    QHash<QString, QHash<QString, QByteArray>> sections;
};

void index(IndexedFile& file, const QList<QByteArrayView>& lines) {
    QHash<QString, QByteArray>* section = nullptr;
    for (const QByteArrayView line : lines) {
        QByteArrayView name;
        if (sectionName(line, &name)) {
            // Only the first section of a name counts.
            const QString key = nameKey(name);
            section = file.sections.contains(key) ? nullptr : &file.sections[key];
            continue;
        }
        QByteArrayView storedKey;
        QByteArrayView value;
        if (section && keyLine(line, &storedKey, &value)) {
            const QString key = nameKey(storedKey);
            if (!section->contains(key)) {
                value = withoutQuotes(value);
                section->insert(
                    key,
                    value.first(std::min<qsizetype>(value.size(), INIhandling::kMaxValueLength))
                        .toByteArray());
            }
        }
    }
}

// The file system's clock moves in steps: a file rewritten within one step after it was read
// keeps its stamp. A file whose last change lies more than a step before the moment its
// bytes were last seen shows any later change in its stamp; one changed just before is
// compared byte for byte as well. File systems that keep fractions of a second step with
// the kernel's tick (a few milliseconds); those that keep whole seconds (FAT keeps even
// ones) step by up to two.
constexpr qint64 kFineClockStepBound = 50000000;     // nanoseconds
constexpr qint64 kCoarseClockStepBound = 2000000000; // nanoseconds

qint64 clockStepBound(const FileStamp& stamp) {
    const qint64 second = 1000000000;
    return stamp.modified % second == 0 && stamp.changed % second == 0 ? kCoarseClockStepBound
                                                                       : kFineClockStepBound;
}

qint64 nowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class FileCache {
public:
    // The file as it is now; read again only when it changed.
    IndexedFile& get(const QString& path) {
        // Taken before the stamp: bytes found unchanged were so at least since then.
        const qint64 now = nowNs();
        const FileStamp stamp = stampOf(path);
        auto found = files_.find(path);
        if (found != files_.end() && found->stamp == stamp) {
            if (!stamp.exists || settled(*found))
                return *found;
            if (sameContent(path, *found)) {
                found->readAt = now;
                return *found;
            }
        }
        IndexedFile& file = files_[path];
        file = IndexedFile();
        file.stamp = stamp;
        file.readAt = now;
        if (!stamp.exists)
            return file;
        if (stamp.size > INIhandling::kLargestFile) {
            file.state = INIhandling::FileState::TooLarge;
            return file;
        }
        QFile input(path);
        ++reads_;
        if (!input.open(QIODevice::ReadOnly))
            return file;
        // Read at most one byte past the limit: a file that grew meanwhile is still refused.
        file.content = input.read(INIhandling::kLargestFile + 1);
        if (file.content.size() > INIhandling::kLargestFile) {
            file.content.clear();
            file.state = INIhandling::FileState::TooLarge;
        } else if (isBinary(file.content)) {
            file.content.clear();
            file.state = INIhandling::FileState::NotText;
        } else {
            file.state = INIhandling::FileState::Readable;
            index(file, splitLines(file.content));
        }
        return file;
    }
    // What a write of ours left in the file: its bytes as written, its stamp as it is now.
    // Until the clock has stepped past the write, reads still compare the bytes, so a
    // change another program makes at once is not missed.
    IndexedFile& written(const QString& path, QByteArray content) {
        IndexedFile& file = files_[path];
        file.readAt = nowNs();
        file.stamp = stampOf(path);
        file.state = INIhandling::FileState::Readable;
        file.content = std::move(content);
        return file;
    }
    void forget(const QString& path) { files_.remove(path); }
    qint64 reads() const { return reads_; }
    QMutex mutex;

private:
    static bool settled(const IndexedFile& file) {
        return std::max(file.stamp.modified, file.stamp.changed) <
               file.readAt - clockStepBound(file.stamp);
    }
    bool sameContent(const QString& path, const IndexedFile& file) {
        if (file.state != INIhandling::FileState::Readable)
            return true; // refused by its stamp's size or its bytes; both compare below
        QFile input(path);
        ++reads_;
        return input.open(QIODevice::ReadOnly) && input.readAll() == file.content;
    }
    QHash<QString, IndexedFile> files_;
    qint64 reads_ = 0;
};

FileCache& cache() {
    static FileCache files;
    return files;
}

// Where a key sits in the lines of a file.
struct Location {
    qsizetype section = -1;   // line of the section header, -1 when missing
    qsizetype key = -1;       // line of the key, -1 when missing
    qsizetype lastEntry = -1; // last key line of the section (or its header)
};

Location locate(const QList<QByteArrayView>& lines, const QString& section, const QString& key) {
    Location where;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArrayView name;
        if (sectionName(lines[i], &name)) {
            if (inSection)
                break;
            if (sameName(name, section)) {
                inSection = true;
                where.section = i;
                where.lastEntry = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        QByteArrayView storedKey;
        QByteArrayView value;
        if (keyLine(lines[i], &storedKey, &value)) {
            where.lastEntry = i;
            if (where.key < 0 && sameName(storedKey, key))
                where.key = i;
        }
    }
    return where;
}

// Names and values go inside one line of the file: a line end in them would start a new
// entry of its own, so it is dropped.
QByteArray oneLine(const QString& text) {
    QString cleaned = text;
    cleaned.remove(QLatin1Char('\r'));
    cleaned.remove(QLatin1Char('\n'));
    for (QChar c : std::as_const(cleaned)) {
        // A character beyond one byte cannot be stored as one byte; store the UTF-8 bytes,
        // which is what the language readers decode anyway.
        if (c.unicode() > 0xFF)
            return cleaned.toUtf8();
    }
    return cleaned.toLatin1();
}

// A name the index can take over from the written line as it stands: ASCII, no blanks
// around it, nothing that would read as another section, key or comment. Every name the
// program writes is one; any other makes the written file be indexed anew.
bool plainName(const QString& name) {
    if (name.isEmpty() || isBlank(name.front().toLatin1()) || isBlank(name.back().toLatin1()) ||
        name.front() == QLatin1Char(';'))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E || c == QLatin1Char('=') ||
            c == QLatin1Char('[') || c == QLatin1Char(']'))
            return false;
    }
    return true;
}

// Puts the value of the line a write just put in the file into the index, as a read of
// the file would find it: the written line is the first of its key in the first section
// of its name, whether it replaced a line, joined the section or opened it.
bool updateIndex(IndexedFile& file, const QString& section, const QString& key,
                 QByteArrayView entry) {
    QByteArrayView storedKey;
    QByteArrayView value;
    if (!plainName(section) || !plainName(key) || !keyLine(entry, &storedKey, &value))
        return false;
    value = withoutQuotes(value);
    file.sections[nameKey(section.toLatin1())].insert(
        nameKey(storedKey),
        value.first(std::min<qsizetype>(value.size(), INIhandling::kMaxValueLength)).toByteArray());
    return true;
}

} // namespace

namespace INIhandling {

FileState Check_File(const QString& file) {
    if (file.isEmpty())
        return FileState::Missing;
    QMutexLocker lock(&cache().mutex);
    return cache().get(file).state;
}

QString Read_Ini(const QString& section, const QString& key, const QString& file) {
    if (file.isEmpty())
        return QString();
    QMutexLocker lock(&cache().mutex);
    const IndexedFile& indexed = cache().get(file);
    const auto found = indexed.sections.constFind(nameKey(section.toLatin1()));
    if (found == indexed.sections.cend())
        return QString();
    return QString::fromLatin1(found->value(nameKey(key.toLatin1())));
}

qint64 File_Reads() {
    QMutexLocker lock(&cache().mutex);
    return cache().reads();
}

bool Write_Ini(const QString& section, const QString& key, const QString& value,
               const QString& file) {
    QMutexLocker lock(&cache().mutex);
    IndexedFile& current = cache().get(file);
    if (current.state == FileState::TooLarge || current.state == FileState::NotText)
        return false; // not a file of ours: the user is told at start-up
    if (current.state == FileState::Missing && current.stamp.exists)
        return false; // there but unreadable: leave it alone
    const QByteArray content = current.content;

    const QByteArray entry = oneLine(key) + '=' + oneLine(value);
    QList<QByteArrayView> lines = splitLines(content);
    const Location where = locate(lines, section, key);
    const QByteArray header = '[' + oneLine(section) + ']';
    if (where.key >= 0) {
        lines[where.key] = entry;
    } else if (where.section >= 0) {
        lines.insert(where.lastEntry + 1, entry);
    } else {
        lines.append(header);
        lines.append(entry);
    }

    QByteArray output;
    output.reserve(content.size() + entry.size() + header.size() + 8);
    for (const QByteArrayView line : std::as_const(lines)) {
        output.append(line);
        output.append("\r\n", 2);
    }

    // Unbuffered, so a full disk shows in the write itself: a buffered write error that only
    // surfaces when commit() flushes is not noticed there, and an empty file would replace
    // the settings.
    QSaveFile out(file);
    bool saved = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (saved && !store::writeAll(out, output)) {
        out.cancelWriting();
        saved = false;
    }
    saved = saved && out.commit();
    if (!saved) {
        cache().forget(file);
        return false;
    }
    // The reads that follow are served from what was written, not from the file read anew.
    IndexedFile& now = cache().written(file, output);
    if (!updateIndex(now, section, key, entry)) {
        now.sections.clear();
        index(now, splitLines(now.content));
    }
    return true;
}

} // namespace INIhandling
