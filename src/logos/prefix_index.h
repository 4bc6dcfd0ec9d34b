#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace logos {

// Names numbered in the order they were added, each to be taken once: "the first name
// not yet taken that begins with this key". The names are sorted once, so the names with
// a given start form one run, and a tree of minima over that order finds the lowest
// number in the run in logarithmic time; a taken name leaves the tree. A million names
// and fifty thousand keys cost a sort, not fifty thousand walks of the million.
class PrefixIndex {
public:
    void add(QByteArrayView name);
    // Sorts the names and builds the tree; call once, after the last add().
    void build();
    // The number of the first name (in the order added) that begins with `key` and was
    // not taken yet, now taken; -1 when there is none.
    int takeFirstWithPrefix(QByteArrayView key);
    // The same without taking it: the name stays a candidate.
    int firstWithPrefix(QByteArrayView key) const;

private:
    // The lowest number in the run of `key`, -1 when none; `bestNode` is the tree node
    // that holds it.
    int lowestWithPrefix(QByteArrayView key, int& bestNode) const;

    QByteArray text_;                    // every name, one after the other
    std::vector<qsizetype> ends_;        // where name k ends in text_
    std::vector<QByteArrayView> sorted_; // the names in byte order, viewed in text_
    std::vector<int> tree_;              // lowest name numbers over sorted_, leaves from size_
    int size_ = 0;
};

} // namespace logos
