#include "store/ini_handling.h"

#include "store/file_writing.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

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

QByteArray readFile(const QString& path, bool* ok) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *ok = false;
        return QByteArray();
    }
    *ok = true;
    return file.readAll();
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

} // namespace

namespace INIhandling {

QString Read_Ini(const QString& section, const QString& key, const QString& file) {
    bool ok = false;
    const QByteArray content = readFile(file, &ok);
    if (!ok || content.isEmpty())
        return QString();

    bool inSection = false;
    const QList<QByteArrayView> lines = splitLines(content);
    for (const QByteArrayView line : lines) {
        QByteArrayView name;
        if (sectionName(line, &name)) {
            if (inSection)
                return QString(); // the first matching section has no such key
            inSection = sameName(name, section);
            continue;
        }
        if (!inSection)
            continue;
        QByteArrayView storedKey;
        QByteArrayView value;
        if (keyLine(line, &storedKey, &value) && sameName(storedKey, key)) {
            value = withoutQuotes(value);
            return QString::fromLatin1(
                value.first(std::min<qsizetype>(value.size(), kMaxValueLength)));
        }
    }
    return QString();
}

bool Write_Ini(const QString& section, const QString& key, const QString& value,
               const QString& file) {
    bool existed = false;
    const QByteArray content = readFile(file, &existed);
    if (!existed && QFile::exists(file))
        return false; // there but unreadable: leave it alone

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
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (!store::writeAll(out, output)) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace INIhandling
