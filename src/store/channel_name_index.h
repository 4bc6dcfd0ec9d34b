#pragma once

#include <QByteArray>
#include <QString>

#include <deque>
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
    void clear();

    // Reads again only the channels `rowids` and those added after the last read (rowids
    // past the highest read): each is taken out and, when it still exists, put back at its
    // place by its present group and name. For a caller that changed only those rows since
    // the read (a move or copy to a group); a million names are not read again for them.
    // False, with the index empty, when they cannot be read.
    bool update(sqlite3* handle, const QString& table, const std::vector<qint64>& rowids);

    const std::vector<Entry>& entries() const { return entries_; }

    struct Range; // one rowid range and what its reader found

private:
    bool readRanges(sqlite3* handle, const QString& table);
    void placeAndSort();
    // The rank of a folded group name; a name not yet ranked is given its place and the
    // ranks after it move up one.
    quint32 rankOf(const QByteArray& foldedGroup);
    void remove(qint64 rowid);

    std::vector<Entry> entries_;
    std::vector<Range> ranges_;
    std::vector<QByteArray> ranked_; // folded group names, in rank order
    std::deque<QByteArray> updated_; // the folded names that update() read
    qint64 lastRowid_ = 0;           // the highest rowid read
};

} // namespace store
