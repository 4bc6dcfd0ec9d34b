#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace editing {

// What every store-changing operation of the editing layer reports. A failed operation
// has changed nothing: each one runs as one transaction (a savepoint inside a caller's
// transaction), so a window only needs to know whether to show `error` and what to
// rebuild.
struct Result {
    bool ok = true;
    // Rows the operation wrote, added or removed. Zero means the tables are as they were,
    // so a window may skip its refresh.
    qint64 changedRows = 0;
    // Group rows were added or removed (or the whole group list replaced): the group
    // lists and group menus of every window need rebuilding, not only a refresh.
    bool groupsChanged = false;
    // The rowids of the channels a copy to a group added, so a window can show just them.
    QList<qint64> added;
    // The rowids of the channels a move to a group gave their new group, so a window can
    // read just them again.
    QList<qint64> moved;
    // The groups whose rows a move or copy to a group changed no more than in their count
    // and kind: the target, and every group a move's channels left (by name, as their rows
    // or channels spell it), so a window reads just those group rows again. When
    // `groupsChanged`, the whole group list changed.
    QStringList recountedGroups;
    QString error; // the engine's text when !ok

    explicit operator bool() const { return ok; }
};

} // namespace editing
