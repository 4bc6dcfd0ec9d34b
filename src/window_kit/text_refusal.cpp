#include "window_kit/text_refusal.h"

#include "window_kit/texts.h"

namespace window_kit {

namespace {

// [Main] texts of a field holding a control character, and of one too long; the field's
// caption follows them.
constexpr int kControlCharacterKey = 400;
constexpr int kTextTooLongKey = 401;

} // namespace

QString textRefusalMessage(store::TextProblem problem, const QString& fieldCaption) {
    const int key = problem == store::TextProblem::TooLong ? kTextTooLongKey : kControlCharacterKey;
    return languageText(QStringLiteral("Main"), key) + QStringLiteral("\n\n") + fieldCaption;
}

bool refuseUnstorableText(Prompter& prompter, const QString& typed, const QString& fieldCaption) {
    const store::TextProblem problem = store::storableTextProblem(typed);
    if (problem == store::TextProblem::None)
        return false;
    prompter.showMessage(textRefusalMessage(problem, fieldCaption));
    return true;
}

} // namespace window_kit
