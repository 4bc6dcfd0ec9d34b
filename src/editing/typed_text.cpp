/*
 * Turns a store text problem into the message shown for it, and typed text the store cannot hold
 * into a failed Result.
 */
#include "editing/typed_text.h"

namespace editing {

QString unstorableTextError(store::TextProblem problem) {
    switch (problem) {
    case store::TextProblem::ControlCharacter:
        return QStringLiteral("a field holds a control character");
    case store::TextProblem::TooLong:
        return QStringLiteral("a field is longer than a playlist line may be");
    case store::TextProblem::None:
        break;
    }
    return QString();
}

// Returns nothing when the text can be stored; otherwise returns a Result with ok false and the
// problem's message.
std::optional<Result> refusalOfTypedText(const QString& typed) {
    const store::TextProblem problem = store::storableTextProblem(typed);
    if (problem == store::TextProblem::None)
        return std::nullopt;
    Result refused;
    refused.ok = false;
    refused.error = unstorableTextError(problem);
    return refused;
}

} // namespace editing
