#include "editing/whole_playlist_order.h"

#include "store/raw_handle.h"
#include "store/raw_statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

namespace editing::detail {
namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// Group names as the channels spell them, mapped to their group's place (1..). Names
// equal by the store's case rule share a place; which spellings are equal is left to the
// store (one lookup per spelling), so that rule lives in one place only.
class GroupPlaces {
public:
    explicit GroupPlaces(sqlite3* handle)
        : lookup_(handle,
                  QStringLiteral("SELECT place FROM temp.kalvento_group_places WHERE grupa = ?")) {}

    bool isValid() const { return lookup_.isValid(); }
    QString error() const { return lookup_.error(); }

    // 0 for a name no group row holds; -1 when the lookup failed.
    qint64 placeOf(std::string_view name) {
        // Read in name order, a group's channels come together.
        if (hasLast_ && name == last_)
            return lastPlace_;
        auto found = known_.find(name);
        if (found == known_.end()) {
            const qint64 place = lookUp(name);
            if (place < 0)
                return place;
            found = known_.emplace(std::string(name), place).first;
        }
        // The map's nodes never move, so the view of its key stays valid.
        last_ = found->first;
        lastPlace_ = found->second;
        hasLast_ = true;
        return lastPlace_;
    }

private:
    qint64 lookUp(std::string_view name) {
        sqlite3_stmt* statement = lookup_.get();
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
        switch (sqlite3_step(statement)) {
        case SQLITE_ROW:
            return sqlite3_column_int64(statement, 0);
        case SQLITE_DONE:
            return 0;
        default:
            return -1;
        }
    }

    store::RawStatement lookup_;
    std::unordered_map<std::string, qint64, TextHash, std::equal_to<>> known_;
    std::string_view last_;
    qint64 lastPlace_ = 0;
    bool hasLast_ = false;
};

// A value per channel, kept in an array indexed by rowid while the rowids are not too
// sparse for one, in a hash map otherwise.
class PerRow {
public:
    PerRow(qint64 firstRowid, qint64 lastRowid, qint64 rows) : first_(firstRowid) {
        const qint64 range = lastRowid - firstRowid + 1;
        if (rows > 0 && range > 0 && range <= std::max<qint64>(16 * rows, 1 << 20))
            dense_.assign(std::size_t(range), kUnset);
        else
            sparse_.reserve(std::size_t(std::max<qint64>(rows, 0)));
    }

    static constexpr qint64 kUnset = -1;

    void set(qint64 rowid, qint64 value) {
        if (!dense_.empty())
            dense_[std::size_t(rowid - first_)] = value;
        else
            sparse_[rowid] = value;
    }
    qint64 get(qint64 rowid) const {
        if (!dense_.empty()) {
            const qint64 at = rowid - first_;
            return at >= 0 && at < qint64(dense_.size()) ? dense_[std::size_t(at)] : kUnset;
        }
        const auto found = sparse_.find(rowid);
        return found != sparse_.end() ? found->second : kUnset;
    }
    // Every set value with its rowid, in rowid order.
    template <typename Visit> void forEachInRowidOrder(Visit visit) const {
        if (!dense_.empty()) {
            for (std::size_t i = 0; i < dense_.size(); ++i)
                if (dense_[i] != kUnset)
                    visit(first_ + qint64(i), dense_[i]);
            return;
        }
        std::vector<std::pair<qint64, qint64>> sorted(sparse_.begin(), sparse_.end());
        std::sort(sorted.begin(), sorted.end());
        for (const auto& [rowid, value] : sorted)
            visit(rowid, value);
    }

private:
    qint64 first_;
    std::vector<qint64> dense_;
    std::unordered_map<qint64, qint64> sparse_;
};

bool fillGroupPlaces(Operation& op) {
    return op.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS kalvento_group_places "
                                  "(place INTEGER PRIMARY KEY, grupa TEXT COLLATE NOCASE UNIQUE)"),
                   {}, false) &&
           op.exec(QStringLiteral("DELETE FROM temp.kalvento_group_places"), {}, false) &&
           op.exec(QStringLiteral("INSERT OR IGNORE INTO temp.kalvento_group_places (grupa) "
                                  "SELECT grupa FROM %1 WHERE grupa IS NOT NULL "
                                  "ORDER BY broj, rowid")
                       .arg(op.groups()),
                   {}, false);
}

struct Extent {
    qint64 firstRowid = 0;
    qint64 lastRowid = 0;
    qint64 rows = 0;
    qint64 places = 0;
};

Extent extentOf(Operation& op) {
    Extent extent;
    QSqlQuery query = op.select(
        QStringLiteral("SELECT MIN(rowid), MAX(rowid), COUNT(*), "
                       "(SELECT COALESCE(MAX(place), 0) FROM temp.kalvento_group_places) FROM %1")
            .arg(op.channels()));
    if (query.isActive() && query.next()) {
        extent.firstRowid = query.value(0).toLongLong();
        extent.lastRowid = query.value(1).toLongLong();
        extent.rows = query.value(2).toLongLong();
        extent.places = query.value(3).toLongLong();
    }
    return extent;
}

// Each channel's group place (0 for none). Rowid and name alone are read, which the
// group index holds: the table itself, with its long addresses, is not read.
bool readPlaces(Operation& op, PerRow* placeOfRow) {
    sqlite3* handle = store::rawHandle(op.database());
    GroupPlaces places(handle);
    store::RawStatement rows(handle,
                             QStringLiteral("SELECT rowid, grupa FROM %1").arg(op.channels()));
    if (!places.isValid() || !rows.isValid()) {
        op.fail(rows.isValid() ? places.error() : rows.error());
        return false;
    }
    int step;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
        qint64 place = 0;
        if (sqlite3_column_type(rows.get(), 1) != SQLITE_NULL) {
            const QByteArrayView name = rows.text(1);
            place = places.placeOf(std::string_view(name.data(), std::size_t(name.size())));
            if (place < 0) {
                op.fail(places.error());
                return false;
            }
        }
        placeOfRow->set(sqlite3_column_int64(rows.get(), 0), place);
    }
    if (step != SQLITE_DONE) {
        op.fail(rows.error());
        return false;
    }
    return true;
}

struct Numbered {
    qint64 rowid;
    qint64 broj; // 0 stands for none: the store numbers from 1
    qint64 place;
};

// Every channel in its present number order, which the number index gives without a sort.
bool readInNumberOrder(Operation& op, const PerRow& placeOfRow, std::vector<Numbered>* channels) {
    store::RawStatement rows(
        store::rawHandle(op.database()),
        QStringLiteral("SELECT rowid, broj FROM %1 ORDER BY broj, rowid").arg(op.channels()));
    if (!rows.isValid()) {
        op.fail(rows.error());
        return false;
    }
    int step;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const qint64 rowid = sqlite3_column_int64(rows.get(), 0);
        const qint64 place = placeOfRow.get(rowid);
        if (place == PerRow::kUnset) {
            op.fail(QStringLiteral("the playlist changed while it was being numbered"));
            return false;
        }
        const bool none = sqlite3_column_type(rows.get(), 1) == SQLITE_NULL;
        channels->push_back({rowid, none ? 0 : sqlite3_column_int64(rows.get(), 1), place});
    }
    if (step != SQLITE_DONE) {
        op.fail(rows.error());
        return false;
    }
    return true;
}

} // namespace

std::vector<store::RowidValue> plannedChannelNumbers(Operation& op) {
    std::vector<store::RowidValue> changes;
    if (!op.ok() || !fillGroupPlaces(op))
        return changes;
    const Extent extent = extentOf(op);
    std::vector<Numbered> channels;
    bool read = false;
    if (op.ok()) {
        PerRow placeOfRow(extent.firstRowid, extent.lastRowid, extent.rows);
        channels.reserve(std::size_t(std::max<qint64>(extent.rows, 0)));
        read = readPlaces(op, &placeOfRow) && readInNumberOrder(op, placeOfRow, &channels);
    }
    op.exec(QStringLiteral("DELETE FROM temp.kalvento_group_places"), {}, false);
    if (!read)
        return changes;

    // Groups in place order, channels of no group row after all of them; inside each,
    // the present number order. Counting the places gives each group's first new number.
    const qint64 noPlace = extent.places + 1;
    std::vector<qint64> nextNumber(std::size_t(noPlace) + 1, 0);
    for (const Numbered& channel : channels)
        ++nextNumber[std::size_t(channel.place == 0 ? noPlace : channel.place)];
    qint64 start = 1;
    for (qint64& slot : nextNumber)
        start += std::exchange(slot, start);
    PerRow newNumber(extent.firstRowid, extent.lastRowid, extent.rows);
    for (const Numbered& channel : channels) {
        const qint64 number =
            nextNumber[std::size_t(channel.place == 0 ? noPlace : channel.place)]++;
        if (channel.broj != number)
            newNumber.set(channel.rowid, number);
    }
    newNumber.forEachInRowidOrder([&changes](qint64 rowid, qint64 number) {
        changes.push_back({rowid, number});
    });
    return changes;
}

} // namespace editing::detail
