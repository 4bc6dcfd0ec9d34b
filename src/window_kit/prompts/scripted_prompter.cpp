/*
 * Plays back scripted answers, each ask taking the front of its own list. The yes/no and text
 * prompts are also logged into questions.
 */
#include "window_kit/prompts/window_prompter.h"

namespace window_kit {

QString ScriptedPrompter::askSavePath(const FileDialog&) {
    return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
}

bool ScriptedPrompter::askYesNo(const QString& question) {
    questions << question;
    // Each answer is used once: with answers {true, false}, a third question finds the list empty
    // and gets false.
    return answers.isEmpty() ? false : answers.takeFirst();
}

QString ScriptedPrompter::askText(const QString& prompt, const QString&, const QString&) {
    questions << prompt;
    return texts.isEmpty() ? QString() : texts.takeFirst();
}

QString ScriptedPrompter::askOpenPath(const OpenDialog&) {
    return openPaths.isEmpty() ? QString() : openPaths.takeFirst();
}

} // namespace window_kit
