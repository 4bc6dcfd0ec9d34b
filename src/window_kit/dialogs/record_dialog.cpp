/*
 * Builds the shared frame of the one-record dialogs: a styled frame holding Save and Cancel
 * centred between two stretches, captioned from [Channel] 2 and 3 of the language file. Cancel,
 * Esc and the close box all end in done(Rejected), and a subclass's successful save ends in
 * done(Accepted) through closeSaved. done tells the caller of the close once, guarded by closed_.
 * tellNotStored turns a refused or failed store result into the message the prompter shows.
 */
#include "window_kit/dialogs/record_dialog.h"

#include "controls/drawn_button_designs.h"
#include "editing/parental_code.h"
#include "window_kit/parental_code_refusal.h"
#include "window_kit/text_refusal.h"
#include "window_kit/texts.h"

#include <QHBoxLayout>

namespace window_kit {

namespace {

// [Main] text of a group name another group already has.
constexpr int kGroupNameTakenKey = 215;

controls::Gumb* makeButton(QWidget* parent, const char* name) {
    auto* button = new controls::Gumb(parent, controls::commandButtonDesign());
    button->setObjectName(QString::fromLatin1(name));
    button->setHandPointer(true);
    return button;
}

} // namespace

QString dialogText(const char* section, int key) {
    return languageText(QString::fromLatin1(section), key);
}

RecordDialog::RecordDialog(QWidget* owner, DialogCaller& caller, Prompter& prompter,
                           QSqlDatabase db)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      caller_(caller), prompter_(prompter), db_(std::move(db)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // ApplicationModal blocks input to every other window while it shows, yet showModal only shows
    // it, so the opener's call returns at once.
    setWindowModality(Qt::ApplicationModal);
    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    cmdSave = makeButton(Frame2, "cmdSave");
    cmdCancel = makeButton(Frame2, "cmdCancel");
    cmdSave->setCaption(dialogText("Channel", 2));
    cmdCancel->setCaption(dialogText("Channel", 3));
    // Each accessible name is read from the caption just set, so a screen reader speaks the
    // translated text.
    for (controls::Gumb* button : {cmdSave, cmdCancel}) {
        button->setAccessibleName(button->Caption());
        button->setMinimumSize(100, 30);
    }
    auto* buttons = new QHBoxLayout(Frame2);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    // The lambdas call the virtual cmdSave_Click at click time, when the subclass is fully built;
    // calling it during construction would reach the pure virtual.
    connect(cmdSave, &controls::Gumb::Click, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &controls::Gumb::Click, this, [this] { cmdCancel_Click(); });
}

RecordDialog::~RecordDialog() = default;

void RecordDialog::showModal() {
    show();
    raise();
    activateWindow();
}

// Esc and the close box go through cmdCancel_Click, so there is one path to done(Rejected).
void RecordDialog::reject() {
    cmdCancel_Click();
}

void RecordDialog::cmdCancel_Click() {
    done(Rejected);
}

void RecordDialog::closeSaved() {
    done(Accepted);
}

void RecordDialog::done(int result) {
    QDialog::done(result);
    // closed_ lets the caller hear of the close only once, even if done is called again.
    if (!closed_) {
        closed_ = true;
        caller_.dialogClosed();
    }
}

void RecordDialog::tellNotStored(const editing::RecordResult& result, const QString& parentCode,
                                 const QString& emptyGroupText) {
    switch (result.refused) {
    // A bad parental code names the code that was refused.
    case editing::RecordRefusal::BadParentalCode:
        prompter_.showMessage(parentalCodeRefusal(parentCode));
        return;
    case editing::RecordRefusal::EmptyGroupName:
        prompter_.showMessage(emptyGroupText);
        return;
    // A taken name reads [Main] 215; an empty name takes the subclass's own text.
    case editing::RecordRefusal::GroupNameTaken:
        prompter_.showMessage(dialogText("Main", kGroupNameTakenKey));
        return;
    case editing::RecordRefusal::ControlCharacter:
    case editing::RecordRefusal::TextTooLong:
        // Both text refusals share one message, told apart only by the problem kind, with the
        // caption of the field the result names.
        prompter_.showMessage(
            textRefusalMessage(result.refused == editing::RecordRefusal::TextTooLong
                                   ? store::TextProblem::TooLong
                                   : store::TextProblem::ControlCharacter,
                               fieldCaption(result.field)));
        return;
    // None means the store did not refuse the record but failed, so its error goes to showError
    // rather than showMessage.
    case editing::RecordRefusal::None:
        prompter_.showError(result.error);
        return;
    }
}

} // namespace window_kit
