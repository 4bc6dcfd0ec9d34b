// Why a typed parental code cannot be stored, in the chosen language: one wording for every
// window that asks for a code.
#pragma once

#include <QString>

namespace window_kit {

// The message refusing `typed`, or "" when it is a code that can be stored.
QString parentalCodeRefusal(const QString& typed);

} // namespace window_kit
