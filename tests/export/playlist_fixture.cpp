/*
 * Seeds the export tables of a test database and handles the files that export tests compare.
 * fillExample writes an EPG address, three groups and four channels, inserted out of number order,
 * so that output order can be checked against broj. crlf builds the expected bytes with CRLF line
 * ends, while readFile and writeFile read output back and plant files on disk.
 */
#include "playlist_fixture.h"

#include "support/sql_fixture.h"

#include <QFile>

namespace export_fixture {

void addGroup(const QSqlDatabase& db, const QString& name, int broj, const QString& type) {
    testing_support::mustExecute(
        db, QStringLiteral("INSERT INTO Grupa (grupa, type, broj) VALUES (?, ?, ?)"),
        {name, type, broj});
}

// Channel type is always Live here; the other columns come from c in the order the insert lists
// them.
void addChannel(const QSqlDatabase& db, const Channel& c) {
    testing_support::mustExecute(
        db,
        QStringLiteral("INSERT INTO Playlist (grupa, name, tvgname, tvgid, logo, link, "
                       "broj, type, parent_code) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {c.grupa, c.name, c.tvgname, c.tvgid, c.logo, c.link, c.broj, QStringLiteral("Live"),
         c.parentCode});
}

// SS_Epg is emptied first, so afterwards it holds exactly one address row with whatever value the
// caller binds.
void setEpgAddress(const QSqlDatabase& db, const QVariant& address) {
    testing_support::mustExecute(db, QStringLiteral("DELETE FROM SS_Epg"));
    testing_support::mustExecute(db, QStringLiteral("INSERT INTO SS_Epg (ssepgurl) VALUES (?)"),
                                 {address});
}

void fillExample(const QSqlDatabase& db) {
    setEpgAddress(db, QStringLiteral("guide.xml"));
    // Inserted out of order: rows are written by number, not by table order.
    addGroup(db, QStringLiteral("Old"), 0);
    addGroup(db, QStringLiteral("Music"), 2);
    addGroup(db, QStringLiteral("News"), 1);
    // Old is group 0 and holds numbers 3 and 4, around Music's 2 and News's 1; the Music channel's
    // logo is an empty string, and the Old channels get a default QString.
    addChannel(db, {QStringLiteral("Old"), QStringLiteral("Old One"), QStringLiteral("Old One"),
                    QStringLiteral("old.one"), QString(), QStringLiteral("udp://239.0.0.9:1"), 3});
    addChannel(db, {QStringLiteral("Music"), QStringLiteral("Channel Two"),
                    QStringLiteral("Channel Two"), QStringLiteral("ext"), QStringLiteral(""),
                    QStringLiteral("udp://239.0.0.2:1234"), 2});
    addChannel(db, {QStringLiteral("News"), QStringLiteral("Channel One"),
                    QStringLiteral("Channel One"), QStringLiteral("one.news"),
                    QStringLiteral("one.png"), QStringLiteral("udp://239.0.0.1:1234"), 1});
    addChannel(db, {QStringLiteral("Old"), QStringLiteral("Old Two"), QStringLiteral("Old Two"),
                    QStringLiteral("old.two"), QString(), QStringLiteral("udp://239.0.0.9:2"), 4});
}

// Every line gets its own CRLF, the last one included: {"a","b"} gives a\r\nb\r\n, and an empty
// list gives empty bytes.
QByteArray crlf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// An absent or unreadable file gives the marker <missing> rather than empty bytes, so a comparison
// with an expected empty file still fails.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// True only when the file opened and every byte was written; an existing file is truncated first.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace export_fixture
