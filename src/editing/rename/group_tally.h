#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <vector>

// The channels of each group name, counted by the store's case rule while a rename walks
// over the channels anyway. The group rows whose count a rename may change are then counted
// again from memory: a look-up of every group's channels in the store costs a search of its
// name index per group, which took a tenth of a second on 20,000 groups.
namespace editing::rename::detail {

class GroupTally {
public:
    // `rowNames`: the name each group row carries once the rename is written. `likelyOrder`
    // (empty or the rows' places) is taken when it sorts them, which spares a sort.
    GroupTally(const std::vector<QString>& rowNames, std::vector<std::size_t> likelyOrder);

    // The place of `name` among the rows' names, or -1 when no row carries it.
    int placeOf(const QString& name) const;
    int placeOfRow(std::size_t row) const { return rowPlaces_[row]; }

    // One more channel that carries the name at `place` (-1: a name no row carries).
    void countChannel(int place) {
        if (place >= 0)
            ++channels_[std::size_t(place)];
    }
    // The rows of the name at `place` are to be counted again: a renamed name, old or new.
    void markRecounted(int place) {
        if (place >= 0)
            recounted_[std::size_t(place)] = 1;
    }

    bool recounted(int place) const { return place >= 0 && recounted_[std::size_t(place)]; }
    qint64 channels(int place) const { return channels_[std::size_t(place)]; }

private:
    std::vector<QString> names_; // one per name by the case rule, sorted by it
    std::vector<int> rowPlaces_;
    std::vector<qint64> channels_;
    std::vector<char> recounted_;
};

} // namespace editing::rename::detail
