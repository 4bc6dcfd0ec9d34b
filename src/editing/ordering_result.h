#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace editing {

// What an ordering operation reports. A failed operation has changed nothing: every
// operation runs as one transaction (a savepoint inside a caller's transaction).
struct OrderingResult {
    bool ok = true;
    // Rows whose number (or, for the recount, count and kind) the operation rewrote.
    // Zero means the order is as it was, so a window may skip its refresh.
    qint64 changedRows = 0;
    QString error; // the engine's text when !ok

    explicit operator bool() const { return ok; }
};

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
