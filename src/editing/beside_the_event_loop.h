#pragma once

#include "editing/result.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace editing {

// Runs `work` on a thread of its own, over a connection of its own to the store file at
// `path` (with the store's case rules and functions), while the calling thread's event
// loop goes on without user input: a command of a million rows that is a few long
// statements leaves its window painted and the progress window moving. The caller keeps
// the store to itself meanwhile: its grids let go of their rows and its commands are
// disabled, so no read of the main connection holds up the commit.
Result runBesideTheEventLoop(const QString& path,
                             const std::function<Result(const QSqlDatabase&)>& work);

} // namespace editing
