/*
 * Turns group rows into integers that sort the way the store's ORDER BY would. GroupKinds numbers
 * each distinct kind, under the store's case-ignoring collation, in the order the rows meet it.
 * readGroupRow fills a GroupRow through it, and ranks() then maps each kind number to its place in
 * collation order for beforeInList. Because kind numbers follow arrival and not text, ranks() must
 * be called after the last row is read.
 */
#include "store/group_rows.h"

#include "store/raw_statement.h"
#include "store/unicode_collation.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace store {
namespace {

// How many spellings of kinds are looked along before the rest are hashed.
constexpr size_t kLookedAlong = 16;

} // namespace

int GroupKinds::kindOf(QByteArrayView spelling) {
    // The spellings are few: a look along them costs less than hashing each row's.
    for (const auto& [known, kind] : lookedAlong_) {
        // An empty spelling matches by size alone, so memcmp is never reached with an empty view's
        // pointer.
        if (known.size() == spelling.size() &&
            (spelling.isEmpty() ||
             std::memcmp(spelling.data(), known.constData(), size_t(spelling.size())) == 0))
            return kind;
    }
    const QByteArray text(spelling.data(), spelling.size());
    auto known = kindOfSpelling_.constFind(text);
    // A new spelling is compared with the first spelling of each kind. One found equal (Live to
    // LIVE) joins that kind; otherwise it opens the next number. It is then hashed, and among the
    // first 16 spellings it is also kept for the look along.
    if (known == kindOfSpelling_.cend()) {
        int kind = 0;
        while (kind < kinds_.size() && collateIgnoringCase(kinds_[kind], text) != 0)
            ++kind;
        if (kind == kinds_.size())
            kinds_ << text;
        known = kindOfSpelling_.insert(text, kind);
        if (lookedAlong_.size() < kLookedAlong)
            lookedAlong_.emplace_back(text, kind);
    }
    return known.value();
}

std::vector<int> GroupKinds::ranks() const {
    std::vector<int> byText(size_t(kinds_.size()));
    std::iota(byText.begin(), byText.end(), 0);
    std::sort(byText.begin(), byText.end(),
              [this](int a, int b) { return collateIgnoringCase(kinds_[a], kinds_[b]) < 0; });
    // Example: kinds met as 0 radio, 1 Live, 2 news sort to Live, news, radio, giving byText {1,
    // 2, 0} and rank {2, 0, 1}.
    std::vector<int> rank(byText.size());
    for (size_t at = 0; at < byText.size(); ++at)
        rank[size_t(byText[at])] = int(at);
    return rank;
}

bool readGroupRow(const RawStatement& statement, GroupKinds& kinds, GroupRow& row, bool withName) {
    sqlite3_stmt* stored = statement.get();
    row.rowid = statement.integer(0);
    switch (sqlite3_column_type(stored, 1)) {
    case SQLITE_NULL:
        row.kind = -1;
        break;
    case SQLITE_TEXT:
        row.kind = kinds.kindOf(statement.text(1));
        break;
    // A kind of any other type is left to the store's sort.
    default:
        return false;
    }
    switch (sqlite3_column_type(stored, 2)) {
    case SQLITE_NULL:
        row.noNumber = true;
        row.number = 0;
        break;
    case SQLITE_INTEGER:
        row.noNumber = false;
        row.number = sqlite3_column_int64(stored, 2);
        break;
    default:
        return false;
    }
    if (withName) {
        // `named` comes from the column type, so a NULL name stays apart from an empty one.
        row.named = sqlite3_column_type(stored, 3) != SQLITE_NULL;
        row.name = statement.storedText(3);
    }
    return true;
}

bool beforeInList(const GroupRow& a, const GroupRow& b, const std::vector<int>& ranks) {
    // -1 for a NULL kind lies below every rank, since ranks start at 0.
    const int rankA = a.kind < 0 ? -1 : ranks[size_t(a.kind)];
    const int rankB = b.kind < 0 ? -1 : ranks[size_t(b.kind)];
    if (rankA != rankB)
        return rankA < rankB;
    return beforeByNumber(a, b);
}

bool beforeByNumber(const GroupRow& a, const GroupRow& b) {
    // A row without a number comes first, as NULL does under ORDER BY.
    if (a.noNumber != b.noNumber)
        return a.noNumber;
    if (a.number != b.number)
        return a.number < b.number;
    return a.rowid < b.rowid;
}

} // namespace store
