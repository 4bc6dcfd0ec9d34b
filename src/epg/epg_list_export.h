#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// "Export EPG Channels adress to txt": the shipped EPG list of logo.mdb as a text file in
// which the user looks up which tvg-id belongs to which channel name.
namespace epg {

// The file the list goes to: a chosen name ending in ".m3u" or ".M3U" (the playlist the
// dialog last held, most often) ends in ".txt" instead. Only that final suffix changes,
// never a folder of the path, so the playlist itself is never the target.
QString listTextPath(const QString& chosenPath);

// One row of the shipped list, as the UTF-8 the store holds (Null reads as empty).
struct ShippedEntry {
    QByteArray grupa;
    QByteArray name;
    QByteArray tvgname;
    QByteArray tvgid;
};

// The whole shipped list, by group (without regard to case), rows of a group in table
// order. Read completely before anything is written, so a list that cannot be read
// leaves no file behind.
bool readShippedList(const QSqlDatabase& logoDb, QList<ShippedEntry>& entries, QString& error);

// Writes one line per entry, "[group] ---- [name=...] ---- [tvgname=...] ---- [tvgid=...]",
// and a line holding one blank wherever the group changes (compared exactly) after a
// non-empty group; UTF-8 without byte-order mark, every line ending in CR LF. The target
// is replaced only by a complete file; false, with `error`, when it could not be written.
bool writeEpgList(const QString& path, const QList<ShippedEntry>& entries, QString& error);

} // namespace epg
