#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

struct sqlite3;

namespace store {

// Which rows of chosen tables one connection wrote since each was last read, as the engine
// reports every row it inserts, updates or deletes on a table with rowids (those a trigger
// writes too). Some writes are not reported row by row: a DELETE without a condition empties
// a table at once, and tables without rowids report nothing. They still count among the
// connection's changes, so unreported() moves whenever any of them happens. Commits of other
// connections are not seen here at all. Lives on the connection's own thread.
class TableWriteWatch {
public:
    // Takes the connection's write report; there is one per connection.
    explicit TableWriteWatch(sqlite3* handle);
    // Leaves the connection alone: it may be closed by now.
    ~TableWriteWatch() = default;
    TableWriteWatch(const TableWriteWatch&) = delete;
    TableWriteWatch& operator=(const TableWriteWatch&) = delete;

    // True when the connection still reports to this watch. False when the report went
    // elsewhere meanwhile (another hook, or a new connection at the old one's address): what
    // was written in between is unknown. The report comes back to this watch either way.
    bool stillReporting();
    // Ends the report, while the connection is still open.
    void stopReporting();

    // The rows written to `table` (any letter case) since watching or forgetting started.
    struct Written {
        std::vector<qint64> rowids; // as reported: unsorted, may repeat
        bool tooMany = false;       // more were written than are kept
    };
    // Starts watching `table` afresh, or forgets what was written to it so far.
    void restart(const QString& table);
    // What was written to a watched table; null when it is not watched.
    const Written* writtenTo(const QString& table) const;

    // The connection's changes that were not reported row by row.
    qint64 unreported() const;

    // How many rowids are kept per table before it counts as rewritten whole.
    static constexpr size_t kMostKept = 65536;

private:
    static void onWrite(void* watch, int operation, const char* database, const char* table,
                        long long rowid);

    sqlite3* handle_;
    qint64 reported_ = 0;
    std::vector<std::pair<QByteArray, Written>> tables_;
};

} // namespace store
