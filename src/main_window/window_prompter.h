#pragma once

#include "export/prompter.h"

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace main_window {

// The windows' dialogs: the save and export prompts plus an input box and an open-file
// dialog. Commands ask through this so that tests answer with a script.
class WindowPrompter : public exports::Prompter {
public:
    struct OpenDialog {
        QString title;
        QString filter;
        QString defaultExtension;
        QString fileName;
    };

    // An input box with a prompt and a default text; empty text when cancelled.
    virtual QString askText(const QString& prompt, const QString& title,
                            const QString& defaultText) = 0;
    // An open-file dialog; empty text when cancelled.
    virtual QString askOpenPath(const OpenDialog& dialog) = 0;
};

// Real dialogs, owned by a parent window.
class QtPrompter : public WindowPrompter {
public:
    explicit QtPrompter(QWidget* parent) : parent_(parent) {}
    QString askSavePath(const exports::FormatInfo& dialog) override;
    bool askYesNo(const QString& question) override;
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    QString askText(const QString& prompt, const QString& title,
                    const QString& defaultText) override;
    QString askOpenPath(const OpenDialog& dialog) override;

private:
    // Opens in the folder last used, proposing `proposedName` or else the last name.
    QString runFileDialog(QFileDialog& box, const QString& proposedName);

    QWidget* parent_;
    // One file dialog for the window: a dialog given no name opens with the last one.
    QString lastFileName_;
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

    QString askSavePath(const exports::FormatInfo& dialog) override;
    bool askYesNo(const QString& question) override;
    void showMessage(const QString& text) override { messages << text; }
    void showError(const QString& text) override { errors << text; }
    QString askText(const QString& prompt, const QString& title,
                    const QString& defaultText) override;
    QString askOpenPath(const OpenDialog& dialog) override;
};

} // namespace main_window
