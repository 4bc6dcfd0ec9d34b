#pragma once

#include "editing/result.h"

#include <QList>
#include <QString>
#include <optional>

namespace editing {

// An ordering operation reports like every other editing operation; its changed rows are
// those whose number (or, for the recount, count and kind) it rewrote.
using OrderingResult = Result;

// The one-step moves of ticked channels also tell where the moved channels went, as
// row positions counted from 0 in the group's list in number order: one entry per
// ticked channel the walk tried to move, in walk order.
struct TickedStepResult : OrderingResult {
    QList<int> positions;

    // The main window keeps the place of the first channel the walk moved.
    std::optional<int> firstPosition() const;
    // The explorer keeps replacing its stored place while that place is 0: the first
    // position that is not 0, or 0 when all are.
    std::optional<int> firstNonZeroPosition() const;
};

// Orders in which the groups can be numbered 1..n.
enum class GroupOrder {
    KindThenNumber, // by kind, then by the old number: the main window's renumbering
    Number,         // by the old number only: closes gaps, keeps the order
    Name,           // by name, by the store's case rule
    Stored,         // in the order the rows were added
};

} // namespace editing
