/*
 * Turns the names the group rows will carry into a sorted list that holds each name once under the
 * store's case-ignoring comparison, and maps every row to its name's place. Channel counts and
 * recount marks are kept per place, so placeOf's binary search can tally channels in memory.
 */
#include "editing/rename/group_tally.h"

#include "store/unicode_collation.h"

#include <algorithm>
#include <numeric>

namespace editing::rename::detail {

GroupTally::GroupTally(const std::vector<QString>& rowNames, std::vector<std::size_t> likelyOrder)
    : rowPlaces_(rowNames.size(), -1) {
    const auto before = [&](std::size_t a, std::size_t b) {
        return store::compareIgnoringCase(rowNames[a], rowNames[b]) < 0;
    };
    std::vector<std::size_t> order = std::move(likelyOrder);
    // The given order is used only when it covers every row and is already sorted; otherwise the
    // row indexes are sorted afresh.
    if (order.size() != rowNames.size() || !std::is_sorted(order.begin(), order.end(), before)) {
        order.resize(rowNames.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::sort(order.begin(), order.end(), before);
    }
    for (const std::size_t row : order) {
        // After sorting, names that are equal ignoring case sit next to each other, so each run
        // keeps its first spelling: "Sport" then "SPORT" share place 0.
        if (names_.empty() || store::compareIgnoringCase(names_.back(), rowNames[row]) != 0)
            names_.push_back(rowNames[row]);
        rowPlaces_[row] = int(names_.size()) - 1;
    }
    channels_.assign(names_.size(), 0);
    recounted_.assign(names_.size(), 0);
}

int GroupTally::placeOf(const QString& name) const {
    const auto found = std::lower_bound(
        names_.begin(), names_.end(), name,
        [](const QString& a, const QString& b) { return store::compareIgnoringCase(a, b) < 0; });
    // lower_bound gives the first name not below `name`, so -1 comes back unless that name equals
    // it ignoring case.
    if (found == names_.end() || store::compareIgnoringCase(*found, name) != 0)
        return -1;
    return int(found - names_.begin());
}

} // namespace editing::rename::detail
