/*
 * Answers, for a byte-string key, which of the added names starts with that key and was added
 * earliest. Names are numbered from 0 in the order they are added. build sorts them, so every name
 * with a given prefix lies in one run, and sets their numbers over the leaves of a minimum tree. A
 * lookup finds the run by binary search and then the smallest number in it; takeFirstWithPrefix
 * also clears that number so later lookups pass over it. All adds come before build, and all
 * lookups after it.
 */
#include "logos/prefix_index.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace logos {

void PrefixIndex::add(QByteArrayView name) {
    // Names sit back to back in text_, and ends_ holds where each one stops: "ab" then "c" give
    // "abc" with ends 2 and 3.
    text_.append(name);
    ends_.push_back(text_.size());
}

void PrefixIndex::build() {
    const int count = int(ends_.size());
    // Numbers go along with their names while sorting, so no comparison looks a name up.
    std::vector<std::pair<QByteArrayView, int>> names(static_cast<size_t>(count));
    for (int number = 0; number < count; ++number) {
        const qsizetype start = number == 0 ? 0 : ends_[size_t(number) - 1];
        names[size_t(number)] = {QByteArrayView(text_).sliced(start, ends_[size_t(number)] - start),
                                 number};
    }
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    // The leaf count is the smallest power of two not below count; for example, 5 names give 8
    // leaves. The unused leaves keep INT_MAX.
    size_ = 1;
    while (size_ < count)
        size_ *= 2;
    tree_.assign(size_t(2 * size_), INT_MAX);
    sorted_.resize(size_t(count));
    for (int at = 0; at < count; ++at) {
        sorted_[size_t(at)] = names[size_t(at)].first;
        tree_[size_t(size_ + at)] = names[size_t(at)].second;
    }
    // Each inner node holds the lower of its two children, so node 1 holds the smallest number of
    // all.
    for (int node = size_ - 1; node > 0; --node)
        tree_[size_t(node)] = std::min(tree_[size_t(2 * node)], tree_[size_t(2 * node + 1)]);
}

int PrefixIndex::takeFirstWithPrefix(QByteArrayView key) {
    int bestNode = 0;
    const int best = lowestWithPrefix(key, bestNode);
    if (best < 0)
        return -1;
    // Down to the leaf that holds it, then out of the tree.
    while (bestNode < size_)
        bestNode = tree_[size_t(2 * bestNode)] == best ? 2 * bestNode : 2 * bestNode + 1;
    // Clearing the leaf and then recomputing its ancestors lets the next query find the
    // next-lowest number.
    tree_[size_t(bestNode)] = INT_MAX;
    for (bestNode /= 2; bestNode > 0; bestNode /= 2)
        tree_[size_t(bestNode)] =
            std::min(tree_[size_t(2 * bestNode)], tree_[size_t(2 * bestNode + 1)]);
    return best;
}

int PrefixIndex::firstWithPrefix(QByteArrayView key) const {
    int bestNode = 0;
    return lowestWithPrefix(key, bestNode);
}

int PrefixIndex::lowestWithPrefix(QByteArrayView key, int& bestNode) const {
    if (sorted_.empty())
        return -1;
    // Sorted order keeps all names that start with key in one run, which begins at the first name
    // not less than key. partition_point finds where the run ends.
    const auto from = std::lower_bound(
        sorted_.begin(), sorted_.end(), key,
        [](QByteArrayView name, QByteArrayView wanted) { return name.compare(wanted) < 0; });
    const auto to = std::partition_point(
        from, sorted_.end(), [key](QByteArrayView name) { return name.startsWith(key); });
    if (from == to)
        return -1;

    // The lowest number over the leaves [first, last) of the tree, and where it sits.
    int first = int(from - sorted_.begin()) + size_;
    int last = int(to - sorted_.begin()) + size_;
    int best = INT_MAX;
    auto consider = [&](int node) {
        if (tree_[size_t(node)] < best) {
            best = tree_[size_t(node)];
            bestNode = node;
        }
    };
    // Walks up both ends of [first, last) together, taking in a node whenever an end is odd, so
    // each level adds at most two nodes.
    for (; first < last; first /= 2, last /= 2) {
        if (first & 1)
            consider(first++);
        if (last & 1)
            consider(--last);
    }
    // INT_MAX here means every matching name was already taken.
    return best == INT_MAX ? -1 : best;
}

} // namespace logos
