/*
 * Builds and damages SQLite database files for tests: fillWithChannels grows the Playlist table so
 * the file spans many pages, and damageDataPages, run afterwards on the closed file, overwrites
 * pages in its middle.
 */
#include "support/damaged_store.h"

#include <QFile>
#include <QSqlQuery>

namespace testing_support {

bool fillWithChannels(const QSqlDatabase& db, int rows) {
    QSqlQuery query(db);
    // A recursive CTE counts i from 1 up to rows, so one statement inserts every row, spread over
    // 50 groups by i % 50.
    query.prepare(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO Playlist (grupa, name, tvgname, link, broj, type) "
        "SELECT 'Group ' || (i % 50), 'Channel ' || i, 'Channel ' || i, "
        "'http://stream.example/' || i || '.ts', i, 'Live' FROM n"));
    query.addBindValue(rows);
    return query.exec();
}

bool damageDataPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return false;
    // The page size is the big-endian 16-bit value at offset 16 of the SQLite header, where 1
    // stands for 65536.
    qint64 pageSize = (quint8(header.at(16)) << 8) | quint8(header.at(17));
    if (pageSize == 1)
        pageSize = 65536;
    const qint64 pages = file.size() / pageSize;
    if (pageSize < 512 || pages < 8)
        return false;
    const QByteArray garbage(2 * pageSize, char(0xA5));
    // With 20 pages of 4096 bytes, the pattern covers pages 10 and 11 from byte 40960, leaving the
    // first page untouched.
    return file.seek((pages / 2) * pageSize) && file.write(garbage) == garbage.size();
}

} // namespace testing_support
