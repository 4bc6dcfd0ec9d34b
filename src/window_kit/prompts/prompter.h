#pragma once

#include <QString>

namespace window_kit {

// What a file dialog is set up from.
struct FileDialog {
    QString title;            // dialog title
    QString filter;           // Qt filter list
    QString defaultExtension; // added by the dialog to a name typed without one
    QString fileName;         // name proposed; empty keeps the name the dialog last held
};

// The dialogs that saving and exporting need, kept behind an interface so that the
// commands run without widgets: the windows answer with real dialogs, tests with
// scripted answers.
class Prompter {
public:
    virtual ~Prompter() = default;

    // A save-file dialog set up from `dialog` (an empty name keeps the name the dialog
    // last held). Returns the chosen path, or an empty text when the user cancelled. The
    // dialog itself asks nothing about existing files.
    virtual QString askSavePath(const FileDialog& dialog) = 0;

    // A question with the buttons Yes and No; true for Yes.
    virtual bool askYesNo(const QString& question) = 0;

    // A message with an OK button.
    virtual void showMessage(const QString& text) = 0;

    // A failure the user should know of (the file was not written, and why).
    virtual void showError(const QString& text) = 0;

    // The window's commands are disabled and `text` shown while a long write runs;
    // endBusy() always follows, whatever the outcome. Between the two, keepResponsive()
    // is called at most every 50 ms so that the window can process its pending events.
    virtual void beginBusy(const QString& text) { Q_UNUSED(text); }
    virtual void keepResponsive() {}
    virtual void endBusy() {}
};

} // namespace window_kit
