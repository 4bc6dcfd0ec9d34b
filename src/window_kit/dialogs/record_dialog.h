#pragma once

#include "controls/drawn_button.h"
#include "editing/one_record.h"
#include "window_kit/prompts/prompter.h"
#include "window_kit/window_hosts.h"

#include <QDialog>
#include <QFrame>
#include <QSqlDatabase>

namespace window_kit {

// What the four one-record dialogs (add or edit a channel, add or edit a group) share:
// the Save and Cancel buttons with their captions from the language file, modality, and
// the way back to the window that opened them. The dialog sees its opener only as a
// DialogCaller: after a save it asks it to run its lists again, and whenever it closes
// (Save, Cancel, Esc or the close box) it tells it exactly once, so an opener is never
// left disabled. A dialog deletes itself when it closes.
class RecordDialog : public QDialog {
    Q_OBJECT
public:
    ~RecordDialog() override;

    QFrame* Frame2;            // holds the buttons
    controls::Gumb* cmdSave;   // [Channel] 2
    controls::Gumb* cmdCancel; // [Channel] 3

    // Shows the dialog modal; the opener waits for it without blocking the event loop.
    void showModal();

    // Esc and the close box act as Cancel.
    void reject() override;

protected:
    RecordDialog(QWidget* owner, DialogCaller& caller, Prompter& prompter, QSqlDatabase db);

    virtual void cmdSave_Click() = 0;
    // Writes nothing and closes.
    void cmdCancel_Click();
    // After a successful save: closes as accepted.
    void closeSaved();

    // The user's words for a refusal or failure of the store; `emptyGroupText` is the
    // dialog's own text for an empty group name.
    void tellNotStored(const editing::RecordResult& result, const QString& parentCode,
                       const QString& emptyGroupText);

    void done(int result) override;

    // The caption of the dialog's field that a refusal names.
    virtual QString fieldCaption(editing::RecordField field) const = 0;

    DialogCaller& caller() { return caller_; }
    Prompter& prompter() { return prompter_; }
    const QSqlDatabase& database() const { return db_; }

private:
    DialogCaller& caller_;
    Prompter& prompter_;
    QSqlDatabase db_;
    bool closed_ = false;
};

// [section] key of the language file in use (English.lng when none is chosen).
QString dialogText(const char* section, int key);

} // namespace window_kit
