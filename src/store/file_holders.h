#pragma once

#include <QString>

namespace store {

// Whether a process other than this one has the file at `path` open, found through the
// open descriptors that /proc lists for every process this user may inspect. Processes of
// other users stay invisible (their descriptor lists are private), so a "no" only speaks
// for this user's processes. False when the file does not exist.
bool heldByAnotherProcess(const QString& path);

} // namespace store
