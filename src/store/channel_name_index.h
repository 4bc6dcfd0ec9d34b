#pragma once

#include <QByteArray>
#include <QString>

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

    const std::vector<Entry>& entries() const { return entries_; }

    struct Range; // one rowid range and what its reader found

private:
    bool readRanges(sqlite3* handle, const QString& table);
    void placeAndSort();

    std::vector<Entry> entries_;
    std::vector<Range> ranges_;
};

} // namespace store
