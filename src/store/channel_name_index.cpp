#include "store/channel_name_index.h"

#include "store/case_fold.h"
#include "store/raw_statement.h"
#include "store/side_by_side.h"
#include "store/yielding_reads.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <thread>

namespace store {

namespace {

// Below this many rows one core is quick enough, and extra connections cost more.
constexpr qint64 kRowsWorthSplitting = 100'000;
constexpr unsigned kMostWorkers = 4;
// How often a scan looks whether its read was stopped (an interrupt that reaches a
// connection between two statements is lost).
constexpr std::size_t kRowsBetweenLooks = 4096;

// The store orders text by UTF-16 units (its collation compares QStrings), UTF-8 bytes
// order by code points: the two differ only where a character of U+E000..U+FFFF (lead byte
// EE or EF: private use, CJK compatibility, full-width forms) meets one beyond U+FFFF
// (lead byte F0..F4: emoji, historic scripts), whose surrogate pair sorts first in UTF-16.
// Moving EE and EF above F4 makes byte order UTF-16 order; no other byte changes place.
constexpr unsigned char inUtf16Order(unsigned char byte) {
    return byte == 0xEE || byte == 0xEF ? static_cast<unsigned char>(byte + 0x10) : byte;
}

// Folded UTF-8 texts in the store's order.
int compareInUtf16Order(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    const auto [atA, atB] = std::mismatch(a.begin(), a.begin() + std::ptrdiff_t(common), b.begin());
    if (atA == a.begin() + std::ptrdiff_t(common))
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    return int(inUtf16Order(static_cast<unsigned char>(*atA))) -
           int(inUtf16Order(static_cast<unsigned char>(*atB)));
}

// The first eight bytes, big-endian, zero-padded, in the order of compareInUtf16Order.
quint64 prefixOf(const char* text, quint32 length) {
    quint64 prefix = 0;
    for (quint32 at = 0; at < 8; ++at)
        prefix =
            (prefix << 8) | (at < length ? inUtf16Order(static_cast<unsigned char>(text[at])) : 0u);
    return prefix;
}

// The order of the entries: group, then name, ties by rowid.
bool inOrder(const ChannelNameIndex::Entry& a, const ChannelNameIndex::Entry& b) {
    if (a.groupRank != b.groupRank)
        return a.groupRank < b.groupRank;
    if (a.namePrefix != b.namePrefix)
        return a.namePrefix < b.namePrefix;
    const int order = compareInUtf16Order({a.name, a.length}, {b.name, b.length});
    return order != 0 ? order < 0 : a.rowid < b.rowid;
}

std::string_view viewOf(const QByteArray& text) {
    return {text.constData(), std::size_t(text.size())};
}

} // namespace

struct ChannelNameIndex::Range {
    struct Row {
        qint64 rowid;
        quint32 group; // index into `groups`
        quint32 nameOffset;
        quint32 nameLength;
    };

    qint64 from = 0; // rowids, both inclusive
    qint64 to = 0;
    sqlite3* handle = nullptr;
    bool ok = false;
    bool gaveWay = false; // failed because a change or stop() broke it off
    std::vector<Row> rows;
    std::vector<char> names;        // folded names
    std::vector<QByteArray> groups; // distinct stored spellings
    std::vector<quint32> rankOf;    // per group: its position in the whole table's order

    void scan(const QString& table, std::size_t expectedRows, const std::atomic<bool>& stopped);
};

struct ChannelNameIndex::Connection {
    ChannelNameIndex* index = nullptr;
    sqlite3* handle = nullptr;
    std::optional<YieldingRead> listed;
    ~Connection() {
        listed.reset();
        {
            const std::lock_guard lock(index->openMutex_);
            std::erase(index->open_, handle);
        }
        sqlite3_close_v2(handle);
    }
};

std::unique_ptr<ChannelNameIndex::Connection> ChannelNameIndex::open(const QByteArray& path) {
    auto connection = std::make_unique<Connection>();
    connection->index = this;
    // No busy wait: a change that holds the store is not waited for either; the read gives
    // way to it.
    if (sqlite3_open_v2(path.constData(), &connection->handle,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return nullptr;
    {
        const std::lock_guard lock(openMutex_);
        open_.push_back(connection->handle);
    }
    connection->listed.emplace(connection->handle);
    if (stopped_.load())
        return nullptr;
    return connection;
}

void ChannelNameIndex::stop() {
    stopped_.store(true);
    const std::lock_guard lock(openMutex_);
    for (sqlite3* handle : open_)
        sqlite3_interrupt(handle);
}

void ChannelNameIndex::Range::scan(const QString& table, std::size_t expectedRows,
                                   const std::atomic<bool>& stopped) {
    rows.clear();
    names.clear();
    groups.clear();
    ok = false;
    gaveWay = false;
    RawStatement statement(
        handle,
        QStringLiteral("SELECT rowid, grupa, name FROM %1 WHERE rowid BETWEEN ? AND ?").arg(table));
    if (!statement.isValid() || !statement.bind(1, from) || !statement.bind(2, to)) {
        gaveWay = stopped.load() || store::gaveWay(handle);
        return;
    }
    rows.reserve(expectedRows);
    names.reserve(expectedRows * 24);
    // Channels of a group mostly stand together: each distinct spelling is looked up once
    // per run of rows.
    QHash<QByteArray, quint32> groupIndex;
    QByteArray lastGroup;
    quint32 lastGroupIndex = 0;
    QByteArray folded;
    RawStatement::Step step;
    while ((step = statement.step()) == RawStatement::Step::Row) {
        if (rows.size() % kRowsBetweenLooks == 0 && stopped.load()) {
            gaveWay = true;
            return;
        }
        const QByteArrayView group = statement.text(1);
        if (groups.empty() || group != QByteArrayView(lastGroup)) {
            lastGroup = group.toByteArray();
            auto found = groupIndex.constFind(lastGroup);
            if (found == groupIndex.constEnd()) {
                found = groupIndex.insert(lastGroup, quint32(groups.size()));
                groups.push_back(lastGroup);
            }
            lastGroupIndex = found.value();
        }
        foldCase(statement.text(2), folded);
        rows.push_back(
            {statement.integer(0), lastGroupIndex, quint32(names.size()), quint32(folded.size())});
        names.insert(names.end(), folded.constData(), folded.constData() + folded.size());
    }
    ok = step == RawStatement::Step::Done;
    gaveWay = !ok && (stopped.load() || store::gaveWay(handle));
}

ChannelNameIndex::ChannelNameIndex() = default;
ChannelNameIndex::~ChannelNameIndex() = default;

void ChannelNameIndex::clear() {
    entries_.clear();
    ranked_.clear();
    updated_.clear();
    lastRowid_ = 0;
    for (Range& range : ranges_) {
        range.rows.clear();
        range.names.clear();
    }
}

bool ChannelNameIndex::read(sqlite3* handle, const QString& table) {
    clear();
    gaveWay_ = false;
    if (handle == nullptr || !readRanges(handle, table, false)) {
        clear();
        return false;
    }
    placeAndSort();
    return true;
}

bool ChannelNameIndex::readFile(const QByteArray& path, const QString& table) {
    clear();
    gaveWay_ = false;
    bool ok = false;
    {
        const std::unique_ptr<Connection> own = open(path);
        if (own == nullptr)
            gaveWay_ = stopped_.load();
        else
            ok = readRanges(own->handle, table, true);
    }
    if (!ok) {
        clear();
        return false;
    }
    placeAndSort();
    return true;
}

bool ChannelNameIndex::readRanges(sqlite3* handle, const QString& table, bool handleGivesWay) {
    qint64 rowCount = 0;
    qint64 first = 0;
    qint64 last = 0;
    {
        // Three lookups the engine answers from the table's ends and its smallest index;
        // asked together in one aggregate they would cost a scan.
        RawStatement extent(handle, QStringLiteral("SELECT (SELECT COUNT(*) FROM %1), "
                                                   "(SELECT MIN(rowid) FROM %1), "
                                                   "(SELECT MAX(rowid) FROM %1)")
                                        .arg(table));
        if (extent.step() != RawStatement::Step::Row) {
            gaveWay_ = handleGivesWay && (stopped_.load() || store::gaveWay(handle));
            return false;
        }
        rowCount = extent.integer(0);
        first = extent.integer(1);
        last = extent.integer(2);
    }

    const char* file = sqlite3_db_filename(handle, "main");
    const unsigned workers =
        std::min(kMostWorkers, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::unique_ptr<Connection>> connections;
    if (rowCount >= kRowsWorthSplitting && workers > 1 && file != nullptr && *file != '\0' &&
        sqlite3_get_autocommit(handle) != 0) {
        // Each reader holds its read lock from its first row to its last only; a change made
        // before the caller asked shows to it as one made after the read.
        for (unsigned at = 0; at < workers; ++at) {
            std::unique_ptr<Connection> connection = open(QByteArray(file));
            if (connection == nullptr) {
                connections.clear();
                break;
            }
            connections.push_back(std::move(connection));
        }
    }

    const std::size_t count = connections.empty() ? 1 : connections.size();
    ranges_.resize(count);
    const qint64 span = last - first + 1;
    for (std::size_t at = 0; at < count; ++at) {
        Range& range = ranges_[at];
        range.handle = connections.empty() ? handle : connections[at]->handle;
        range.from = count == 1 ? std::numeric_limits<qint64>::min()
                                : first + span * qint64(at) / qint64(count);
        range.to = count == 1 ? std::numeric_limits<qint64>::max()
                              : first + span * qint64(at + 1) / qint64(count) - 1;
    }
    const std::size_t expectedRows = std::size_t(std::max<qint64>(0, rowCount)) / count + 1;
    runSideBySide(count, [&](std::size_t at) { ranges_[at].scan(table, expectedRows, stopped_); });

    std::size_t found = 0;
    bool someGaveWay = false;
    for (const Range& range : ranges_) {
        if (!range.ok && !range.gaveWay)
            return false;
        someGaveWay = someGaveWay || !range.ok;
        found += range.rows.size();
    }
    if (someGaveWay && (handleGivesWay || count == 1)) {
        gaveWay_ = handleGivesWay;
        return false;
    }
    // A reader that gave way, or a file changed under the readers: the caller's own view
    // then wins.
    if (count > 1 && (someGaveWay || qint64(found) != rowCount)) {
        connections.clear();
        ranges_.resize(1);
        ranges_[0].handle = handle;
        ranges_[0].from = std::numeric_limits<qint64>::min();
        ranges_[0].to = std::numeric_limits<qint64>::max();
        ranges_[0].scan(table, std::size_t(std::max<qint64>(0, rowCount)), stopped_);
        gaveWay_ = handleGivesWay && ranges_[0].gaveWay;
        return ranges_[0].ok;
    }
    return true;
}

void ChannelNameIndex::placeAndSort() {
    // Groups ranked by their folded spelling; spellings differing only in case share a rank.
    std::vector<std::pair<QByteArray, std::pair<std::size_t, std::size_t>>> groups;
    for (std::size_t at = 0; at < ranges_.size(); ++at) {
        Range& range = ranges_[at];
        range.rankOf.assign(range.groups.size(), 0);
        for (std::size_t group = 0; group < range.groups.size(); ++group)
            groups.push_back({foldCase(QString::fromUtf8(range.groups[group])), {at, group}});
    }
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
        const int order = compareInUtf16Order({a.first.constData(), std::size_t(a.first.size())},
                                              {b.first.constData(), std::size_t(b.first.size())});
        return order != 0 ? order < 0 : a.second < b.second;
    });
    quint32 rank = 0;
    for (std::size_t at = 0; at < groups.size(); ++at) {
        if (at > 0 && groups[at].first != groups[at - 1].first)
            ++rank;
        if (at == 0 || groups[at].first != groups[at - 1].first)
            ranked_.push_back(groups[at].first);
        ranges_[groups[at].second.first].rankOf[groups[at].second.second] = rank;
    }
    for (const Range& range : ranges_)
        for (const Range::Row& row : range.rows)
            lastRowid_ = std::max(lastRowid_, row.rowid);
    const std::size_t ranks = groups.empty() ? 0 : std::size_t(rank) + 1;

    // Placed by counting (a million rows, few thousand groups), so only the channels of one
    // group are ever compared with each other; each reader places its own rows.
    std::vector<std::vector<std::size_t>> rowsPerRank(ranges_.size(),
                                                      std::vector<std::size_t>(ranks, 0));
    for (std::size_t at = 0; at < ranges_.size(); ++at) {
        for (const Range::Row& row : ranges_[at].rows)
            ++rowsPerRank[at][ranges_[at].rankOf[row.group]];
    }
    std::vector<std::size_t> rankStart(ranks + 1, 0);
    std::vector<std::vector<std::size_t>> placeAt(ranges_.size(), std::vector<std::size_t>(ranks));
    std::size_t position = 0;
    for (std::size_t r = 0; r < ranks; ++r) {
        rankStart[r] = position;
        for (std::size_t at = 0; at < ranges_.size(); ++at) {
            placeAt[at][r] = position;
            position += rowsPerRank[at][r];
        }
    }
    rankStart[ranks] = position;
    // The group holding the entry at `at`.
    const auto rankOfPosition = [&rankStart, ranks](std::size_t at) {
        return std::size_t(std::upper_bound(rankStart.begin(),
                                            rankStart.begin() + std::ptrdiff_t(ranks), at) -
                           rankStart.begin()) -
               1;
    };
    // Room for the channels that copies add afterwards (update()), so the first copy does not
    // move every entry to a new block.
    entries_.reserve(position + position / 32 + 64);
    entries_.resize(position);
    runSideBySide(ranges_.size(), [&](std::size_t at) {
        const Range& range = ranges_[at];
        std::vector<std::size_t>& next = placeAt[at];
        for (const Range::Row& row : range.rows) {
            const quint32 rowRank = range.rankOf[row.group];
            const char* name = range.names.data() + row.nameOffset;
            entries_[next[rowRank]++] = {name, row.nameLength, rowRank,
                                         prefixOf(name, row.nameLength), row.rowid};
        }
    });

    // Within groups by name: each worker sorts an equal share, then neighbouring shares are
    // merged where they overlap. Shares cut through groups; in a playlist of many groups
    // only the cut group is merged, in one of a single huge group the merges are whole.
    const std::size_t shares = ranges_.size();
    std::vector<std::size_t> cut(shares + 1);
    for (std::size_t at = 0; at <= shares; ++at)
        cut[at] = entries_.size() * at / shares;
    const auto begin = entries_.begin();
    runSideBySide(shares, [&](std::size_t at) {
        for (std::size_t r = rankOfPosition(cut[at]); r < ranks && rankStart[r] < cut[at + 1]; ++r)
            std::sort(begin + std::ptrdiff_t(std::max(rankStart[r], cut[at])),
                      begin + std::ptrdiff_t(std::min(rankStart[r + 1], cut[at + 1])), inOrder);
    });
    for (std::size_t width = 1; width < shares; width *= 2) {
        std::vector<std::size_t> lefts;
        for (std::size_t left = 0; left + width < shares; left += 2 * width)
            lefts.push_back(left);
        runSideBySide(lefts.size(), [&](std::size_t at) {
            const std::size_t left = lefts[at];
            const auto first = begin + std::ptrdiff_t(cut[left]);
            const auto middle = begin + std::ptrdiff_t(cut[left + width]);
            const auto last = begin + std::ptrdiff_t(cut[std::min(shares, left + 2 * width)]);
            if (first == middle || middle == last || !inOrder(*middle, *(middle - 1)))
                return;
            // Only what overlaps moves.
            std::inplace_merge(std::upper_bound(first, middle, *middle, inOrder), middle,
                               std::lower_bound(middle, last, *(middle - 1), inOrder), inOrder);
        });
    }
}

quint32 ChannelNameIndex::rankOf(const QByteArray& foldedGroup) {
    const auto before = [](const QByteArray& a, const QByteArray& b) {
        return compareInUtf16Order(viewOf(a), viewOf(b)) < 0;
    };
    const auto at = std::lower_bound(ranked_.begin(), ranked_.end(), foldedGroup, before);
    const quint32 rank = quint32(at - ranked_.begin());
    if (at != ranked_.end() && *at == foldedGroup)
        return rank;
    ranked_.insert(at, foldedGroup);
    for (Entry& entry : entries_)
        if (entry.groupRank >= rank)
            ++entry.groupRank;
    return rank;
}

void ChannelNameIndex::remove(const std::vector<qint64>& sortedRowids) {
    if (sortedRowids.empty())
        return;
    // Found by a pass that reads only the rowids, then the entries between two taken out
    // closed up block by block: nothing before the first moves.
    std::vector<std::size_t> taken;
    for (std::size_t at = 0; at < entries_.size() && taken.size() < sortedRowids.size(); ++at)
        if (std::binary_search(sortedRowids.begin(), sortedRowids.end(), entries_[at].rowid))
            taken.push_back(at);
    if (taken.empty())
        return;
    const auto begin = entries_.begin();
    auto to = begin + std::ptrdiff_t(taken.front());
    for (std::size_t at = 0; at < taken.size(); ++at) {
        const std::size_t next = at + 1 < taken.size() ? taken[at + 1] : entries_.size();
        to = std::move(begin + std::ptrdiff_t(taken[at] + 1), begin + std::ptrdiff_t(next), to);
    }
    entries_.erase(to, entries_.end());
}

bool ChannelNameIndex::relocate(const Entry& moved) {
    const auto begin = entries_.begin();
    const auto old = std::find_if(
        begin, entries_.end(), [&moved](const Entry& entry) { return entry.rowid == moved.rowid; });
    if (old == entries_.end())
        return false;
    // The entries are still in order with the old entry among them: the new place is found
    // among them as they stand.
    const auto next = std::upper_bound(begin, entries_.end(), moved, inOrder);
    if (next > old) {
        *std::move(old + 1, next, old) = moved;
    } else {
        std::move_backward(next, old, old + 1);
        *next = moved;
    }
    return true;
}

void ChannelNameIndex::insertSorted(std::vector<Entry>& added) {
    if (added.empty())
        return;
    std::sort(added.begin(), added.end(), inOrder);
    // Room kept ahead: a copy after a copy must not move a million entries to a new block.
    if (entries_.capacity() < entries_.size() + added.size())
        entries_.reserve(entries_.size() + added.size() + entries_.size() / 32 + 64);
    // Each new entry's place found by a binary search, then, from the back, the entries
    // after each place moved along by block moves: only the entries after the first place
    // move, each once, and none is compared on the way.
    const std::size_t held = entries_.size();
    std::vector<std::size_t> place(added.size());
    auto from = entries_.cbegin();
    const auto heldEnd = entries_.cbegin() + std::ptrdiff_t(held);
    for (std::size_t at = 0; at < added.size(); ++at) {
        from = std::upper_bound(from, heldEnd, added[at], inOrder);
        place[at] = std::size_t(from - entries_.cbegin());
    }
    entries_.resize(held + added.size());
    const auto begin = entries_.begin();
    std::size_t end = held;
    for (std::size_t at = added.size(); at-- > 0;) {
        std::move_backward(begin + std::ptrdiff_t(place[at]), begin + std::ptrdiff_t(end),
                           begin + std::ptrdiff_t(end + at + 1));
        entries_[place[at] + at] = added[at];
        end = place[at];
    }
}

bool ChannelNameIndex::update(sqlite3* handle, const QString& table,
                              const std::vector<qint64>& rowids) {
    // Rows past the highest read were added since and are not in the index yet.
    std::vector<qint64> held = rowids;
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    std::erase_if(held, [this](qint64 rowid) { return rowid > lastRowid_; });
    std::vector<qint64> wanted = held;
    {
        RawStatement added(handle,
                           QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ?").arg(table));
        if (handle == nullptr || !added.isValid() || !added.bind(1, lastRowid_)) {
            clear();
            return false;
        }
        RawStatement::Step step;
        while ((step = added.step()) == RawStatement::Step::Row)
            wanted.push_back(added.integer(0));
        if (step != RawStatement::Step::Done) {
            clear();
            return false;
        }
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    RawStatement row(handle,
                     QStringLiteral("SELECT grupa, name FROM %1 WHERE rowid = ?").arg(table));
    if (!row.isValid()) {
        clear();
        return false;
    }
    // Read first, ranked as they come (a new group name moves the ranks of those after it,
    // also of the entries read here), then put in their places in one pass.
    struct Read {
        qint64 rowid;
        QByteArray group;
        const QByteArray* name;
    };
    std::vector<Read> read;
    QByteArray folded;
    qint64 highest = lastRowid_;
    for (qint64 rowid : wanted) {
        if (!row.bind(1, rowid)) {
            clear();
            return false;
        }
        const RawStatement::Step step = row.step();
        if (step == RawStatement::Step::Row) {
            foldCase(row.text(1), folded);
            read.push_back(
                {rowid, foldCase(QString::fromUtf8(row.text(0))), &updated_.emplace_back(folded)});
            highest = std::max(highest, rowid);
        } else if (step != RawStatement::Step::Done) {
            clear();
            return false;
        }
        row.reset();
    }
    for (const Read& entry : read)
        rankOf(entry.group);
    std::vector<Entry> added;
    added.reserve(read.size());
    for (const Read& entry : read) {
        const QByteArray& name = *entry.name;
        added.push_back({name.constData(), quint32(name.size()), rankOf(entry.group),
                         prefixOf(name.constData(), quint32(name.size())), entry.rowid});
    }
    if (held.size() != 1 || added.size() != 1 || added.front().rowid != held.front() ||
        !relocate(added.front())) {
        remove(held);
        insertSorted(added);
    }
    lastRowid_ = highest;
    return true;
}

} // namespace store
