#pragma once

#include <QString>

namespace store {

// The full path of a file of the program folder named by a user setting or a fixed name.
// Only the name part of `name` counts (anything up to the last "/" or "\" is dropped), so a
// setting can never point outside the folder. When no file has exactly that name but one
// differs from it only in letter case, that one is taken, as file names were matched
// without regard to case where the settings were first written.
QString programFile(const QString& name);

} // namespace store
