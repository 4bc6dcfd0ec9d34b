/*
 * Writes the shipped EPG list out as text. readShippedList loads every row of logo.mdb's EPG table
 * as UTF-8 fields, ordered by group. writeEpgList turns each entry into one bracketed line and
 * puts a line holding one space between groups. listTextPath gives the .txt name for a chosen .m3u
 * path.
 */
#include "epg/epg_list_export.h"

#include "export/line_values.h"
#include "export/output_file.h"

#include <QSqlError>
#include <QSqlQuery>

namespace epg {

QString listTextPath(const QString& chosenPath) {
    // Only an all-lower or all-upper suffix is swapped: "list.m3u" gives "list.txt", while
    // "list.M3u" is kept unchanged.
    if (chosenPath.endsWith(QLatin1String(".m3u")) || chosenPath.endsWith(QLatin1String(".M3U")))
        return chosenPath.chopped(4) + QLatin1String(".txt");
    return chosenPath;
}

bool readShippedList(const QSqlDatabase& logoDb, QList<ShippedEntry>& entries, QString& error) {
    entries.clear();
    QSqlQuery query(logoDb);
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral("SELECT Grupa, Name, TVGname, tvgid FROM EPG ORDER BY Grupa, rowid"))) {
        error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        // A Null field becomes an empty byte array.
        entries.append({query.value(0).toString().toUtf8(), query.value(1).toString().toUtf8(),
                        query.value(2).toString().toUtf8(), query.value(3).toString().toUtf8()});
    }
    if (query.lastError().isValid()) {
        error = query.lastError().text();
        return false;
    }
    return true;
}

bool writeEpgList(const QString& path, const QList<ShippedEntry>& entries, QString& error) {
    exports::OutputFile file(path);
    if (!file.open()) {
        error = file.errorString();
        return false;
    }
    QByteArray previousGroup;
    for (const ShippedEntry& entry : entries) {
        // Stop adding lines once the file has failed; commit then decides the outcome.
        if (file.failed())
            break;
        // No separator comes before the first entry. After entries with an empty group name,
        // previousGroup is empty, so no separator follows them either.
        if (!previousGroup.isEmpty() && previousGroup != entry.grupa) {
            file << " ";
            file.endLine();
        }
        QByteArray& line = file.line();
        line.append('[');
        exports::appendOneLine(line, entry.grupa);
        line.append("] ---- [name=");
        exports::appendOneLine(line, entry.name);
        line.append("] ---- [tvgname=");
        exports::appendOneLine(line, entry.tvgname);
        line.append("] ---- [tvgid=");
        exports::appendOneLine(line, entry.tvgid);
        line.append(']');
        file.endLine();
        previousGroup = entry.grupa;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace epg
