// Add and remove the parental code of the current group's channels.
#include "main_window/glavna.h"

#include "window_kit/texts.h"

#include "editing/parental_code.h"
#include "editing/session.h"
#include "store/database.h"
#include "store/playlist_queries.h"
#include "window_kit/parental_code_refusal.h"

namespace {

// Looks up a text of the Main section of the language texts by its number.
QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

// Column 3 of the channel grid tells whether the group's channels carry a code, column 4
// shows the code.
constexpr int kCodeStateColumn = 3;
constexpr int kCodeColumn = 4;

} // namespace

// Asks the store for the group's code and writes both footers from that one answer. For a group
// whose code is 1234 the footers read "channels have parent code" and 1234; for a group with no
// code they read "no parent code" and an empty footer.
void Glavna::writeParentalCodeFooters(const QString& group) {
    const std::optional<QString> code = store::groupParentalCode(Funkcije::Main_Database(), group);
    TDBGrid1->setColumnFooter(kCodeStateColumn, code ? QStringLiteral("channels have parent code")
                                                     : QStringLiteral("no parent code"));
    TDBGrid1->setColumnFooter(kCodeColumn, code.value_or(QString()));
}

// Needs channels on screen and a current group row. The typed code then passes through the checks
// in order: empty, letters (button only), the shared refusal, and then the store write.
void Glavna::addParentalCodeCommand(bool fromMenuBar) {
    if (Data1->RecordCount() == 0 || Data2->AbsolutePosition() < 0)
        return;
    const QString group = Data2->field(QStringLiteral("grupa")).toString();
    const QString typed = prompter()->askText(mainText(87), QString(), QString());
    // Cancelled, or nothing typed: nothing to do.
    if (typed.trimmed().isEmpty())
        return;
    // The group tools button has its own wording for letters in the code.
    if (!fromMenuBar &&
        editing::parentalCodeFault(typed) == editing::ParentalCodeFault::NotDigits) {
        prompter()->showMessage(QStringLiteral(" There can only be numbers in the field !"));
        return;
    }
    // An empty refusal means the code is accepted; any other text is shown and the command stops.
    if (const QString refusal = window_kit::parentalCodeRefusal(typed); !refusal.isEmpty()) {
        prompter()->showMessage(refusal);
        return;
    }
    const editing::Result result =
        editing::Session(Funkcije::Main_Database()).setGroupParentalCode(group, typed);
    if (!result.ok) {
        prompter()->showError(result.error);
        return;
    }
    // The channel grid is read again and its settings applied before the footers are written, so
    // the footers describe the code just stored.
    playlist().refreshChannels();
    Nastavitve_Grida();
    writeParentalCodeFooters(group);
    prompter()->showMessage(mainText(20));
}

// Stops before the question when the group has no code. Removal writes an empty code through the
// same session call that adding uses. Only the footers are rewritten afterwards, not the channel
// grid.
void Glavna::removeParentalCodeCommand() {
    if (Data2->AbsolutePosition() < 0)
        return;
    const QString group = Data2->field(QStringLiteral("grupa")).toString();
    if (!store::groupParentalCode(Funkcije::Main_Database(), group)) {
        prompter()->showMessage(QStringLiteral("The ") + group +
                                QStringLiteral(" group has no parental code !"));
        return;
    }
    if (!prompter()->askYesNo(
            QStringLiteral("Are you sure you want to remove parental code for the group ") + group +
            QStringLiteral(" ?")))
        return;
    if (Data1->RecordCount() == 0)
        return;
    const editing::Result result =
        editing::Session(Funkcije::Main_Database()).setGroupParentalCode(group, QString());
    if (!result.ok) {
        prompter()->showError(result.error);
        return;
    }
    writeParentalCodeFooters(group);
    prompter()->showMessage(mainText(20));
}
