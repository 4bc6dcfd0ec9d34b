#pragma once

#include "window_kit/prompts/window_prompter.h"

#include <QString>

class QFileDialog;
class QWidget;

namespace window_kit {

// Real dialogs, owned by a parent window.
class QtPrompter : public WindowPrompter {
public:
    explicit QtPrompter(QWidget* parent) : parent_(parent) {}
    QString askSavePath(const FileDialog& dialog) override;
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

} // namespace window_kit
