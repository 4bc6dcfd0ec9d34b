#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

struct sqlite3;

namespace store {

// Every channel of a table by folded name, ordered as the channel search lists them: by
// group (folded), then name (folded), ties by rowid.
//
// Reading a million names on one core takes longer than a user waits for the first
// result, so a large table of an idle file database is read in rowid ranges on read-only
// connections of its own, side by side, and placed and sorted in parallel as well.
// Whatever keeps those readers from seeing exactly what the caller's connection sees (an
// open transaction, a database in memory, a connection that cannot be made) reads on the
// caller's connection alone. Buffers are kept between reads, so reading again after a
// change does not claim fresh memory.
//
// The connections of its own give way to every change of the store (store/yielding_reads.h):
// a change never waits for them. read() then finishes on the caller's connection;
// readFile(), which has no caller's connection, stops and says so.
class ChannelNameIndex {
public:
    struct Entry {
        const char* name; // folded, UTF-8, inside the index's own buffers
        quint32 length;
        quint32 groupRank;
        quint64 namePrefix; // first eight bytes of the name, for quick ordering
        qint64 rowid;
    };

    ChannelNameIndex();
    ~ChannelNameIndex();
    ChannelNameIndex(const ChannelNameIndex&) = delete;
    ChannelNameIndex& operator=(const ChannelNameIndex&) = delete;

    // Reads `table` (a name from the store's fixed list) through `handle`. False, with the
    // index empty, when the table cannot be read.
    bool read(sqlite3* handle, const QString& table);
    // Reads `table` of the store file `path` on connections of its own only, for a thread
    // beside the window. False, with the index empty, when it cannot be read or when it gave
    // way to a change (gaveWay(): worth reading again once the store is quiet).
    bool readFile(const QByteArray& path, const QString& table);
    bool gaveWay() const { return gaveWay_; }
    // Ends a readFile() running on another thread at once; it gives way. Safe from any
    // thread; for good (a stopped index reads nothing more).
    void stop();
    void clear();

    // Reads again only the channels `rowids` and those added after the last read (rowids
    // past the highest read): each is taken out and, when it still exists, put back at its
    // place by its present group and name. For a caller that changed only those rows since
    // the read (a move or copy to a group); a million names are not read again for them.
    // False, with the index empty, when they cannot be read.
    bool update(sqlite3* handle, const QString& table, const std::vector<qint64>& rowids);

    const std::vector<Entry>& entries() const { return entries_; }

    struct Range;      // one rowid range and what its reader found
    struct Connection; // a read-only connection of its own

private:
    // `handleGivesWay`: `handle` is one of the index's own connections, so a read that gave
    // way stops instead of finishing on it.
    bool readRanges(sqlite3* handle, const QString& table, bool handleGivesWay);
    // Opens a read-only connection of the index's own on `path`, listed to give way.
    std::unique_ptr<Connection> open(const QByteArray& path);
    void placeAndSort();
    // The rank of a folded group name; a name not yet ranked is given its place and the
    // ranks after it move up one.
    quint32 rankOf(const QByteArray& foldedGroup);
    // Takes out the entries of these rowids (sorted), moving only the entries after the
    // first of them.
    void remove(const std::vector<qint64>& sortedRowids);
    // Puts the new entries in their places, moving only the entries after the first of them.
    void insertSorted(std::vector<Entry>& added);
    // Takes the entry of `moved`'s rowid to `moved`'s place, moving only the entries between
    // the two places (a channel moved to another group); false when the rowid has no entry.
    bool relocate(const Entry& moved);

    std::vector<Entry> entries_;
    std::vector<Range> ranges_;
    std::vector<QByteArray> ranked_; // folded group names, in rank order
    std::deque<QByteArray> updated_; // the folded names that update() read
    qint64 lastRowid_ = 0;           // the highest rowid read
    bool gaveWay_ = false;

    // The connections of its own that are open, so stop() can interrupt them.
    std::mutex openMutex_;
    std::vector<sqlite3*> open_;
    std::atomic<bool> stopped_{false};
};

} // namespace store
