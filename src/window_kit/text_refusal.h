#pragma once

#include "store/storable_text.h"
#include "window_kit/prompts/prompter.h"

#include <QString>

// What every window says when the one text rule (store::storableTextProblem) refuses a
// typed text: the record dialogs for a field, the bulk tools for their text boxes.
namespace window_kit {

// The message, in the language in use, naming the field by its caption.
QString textRefusalMessage(store::TextProblem problem, const QString& fieldCaption);

// Says so and returns true when `typed` cannot be stored; false, saying nothing, when it
// can.
bool refuseUnstorableText(Prompter& prompter, const QString& typed, const QString& fieldCaption);

} // namespace window_kit
