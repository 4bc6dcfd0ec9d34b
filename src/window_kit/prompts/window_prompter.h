#pragma once

#include "window_kit/prompts/prompter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace window_kit {

// The windows' dialogs: the save and export prompts plus an input box and an open-file
// dialog. Commands ask through this so that tests answer with a script.
class WindowPrompter : public Prompter {
public:
    using OpenDialog = FileDialog;

    // An input box with a prompt and a default text; empty text when cancelled.
    virtual QString askText(const QString& prompt, const QString& title,
                            const QString& defaultText) = 0;
    // An open-file dialog; empty text when cancelled.
    virtual QString askOpenPath(const OpenDialog& dialog) = 0;
};

// Answers from a script and records what was shown; a question with no answer left gets
// "No", an empty path and an empty text, so a test never blocks.
class ScriptedPrompter : public WindowPrompter {
public:
    QStringList savePaths;
    QStringList openPaths;
    QStringList texts;
    QList<bool> answers;

    QStringList questions;
    QStringList messages;
    QStringList errors;

    QString askSavePath(const FileDialog& dialog) override;
    bool askYesNo(const QString& question) override;
    void showMessage(const QString& text) override { messages << text; }
    void showError(const QString& text) override { errors << text; }
    QString askText(const QString& prompt, const QString& title,
                    const QString& defaultText) override;
    QString askOpenPath(const OpenDialog& dialog) override;
};

} // namespace window_kit
