#pragma once

#include <QSqlDatabase>
#include <QString>

namespace testing_support {

// Fills the playlist table of `db` with `rows` channels, so that the file has data pages
// well past its first ones.
bool fillWithChannels(const QSqlDatabase& db, int rows);

// Overwrites two pages in the middle of a closed database file with a byte pattern, as a
// failing disk would; the first page, which holds the schema, stays. The file still opens
// and its schema reads, but some of its rows do not. False when the file has too few
// pages for that.
bool damageDataPages(const QString& path);

} // namespace testing_support
