#pragma once

#include "editing/result.h"
#include "store/storable_text.h"

#include <QString>

#include <optional>

// The bulk tools' side of the one text rule (store::storableTextProblem): a typed text
// that a tool would write into names or fields is refused before anything is written.
namespace editing {

// The engine's words for a text the rule refuses (the windows say it in the user's
// language, naming the field).
QString unstorableTextError(store::TextProblem problem);

// A failed Result when `typed` cannot be stored; nullopt when it can.
std::optional<Result> refusalOfTypedText(const QString& typed);

} // namespace editing
