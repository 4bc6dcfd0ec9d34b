// The five bulk name tools under the logo archive editor's grids. Each runs over every row
// of its tables and ends with one completion message, also when nothing changed.
#include "logo_editor/logo_editor.h"

#include "logos/logo_name_tools.h"
#include "window_kit/text_refusal.h"
#include "window_kit/texts.h"

#include <QLabel>

namespace {

QString doneText() {
    return window_kit::languageText(QStringLiteral("Main"), 20);
}

} // namespace

void Logo_Editor::cmdCapitalize_channels_Click() {
    if (Data1->RecordCount() == 0)
        return;
    const bool ok =
        runBusy([this] { return logos::capitaliseArchiveNames(logoDatabase(), keepResponsive()); });
    refreshChannels();
    if (ok)
        prompter()->showMessage(doneText());
}

void Logo_Editor::cmdUppercase_channels_Click() {
    if (Data1->RecordCount() == 0)
        return;
    const bool ok =
        runBusy([this] { return logos::upperCaseArchiveNames(logoDatabase(), keepResponsive()); });
    refreshChannels();
    if (ok)
        prompter()->showMessage(doneText());
}

void Logo_Editor::cmdZamijeniIme_Click() {
    // Used as typed: a text of blanks is searched for. The grids are not looked at.
    const QString find = txtIme1->text();
    if (find.isEmpty())
        return;
    const QString replaceBy = txtIme2->text();
    const auto* changeTo = findChild<const QLabel*>(QStringLiteral("Label_change_to"));
    if (window_kit::refuseUnstorableText(*prompter(), replaceBy,
                                         changeTo ? changeTo->text() : QString()))
        return;
    const bool ok = runBusy([&] {
        return logos::replaceInArchiveNames(logoDatabase(), find, replaceBy, keepResponsive());
    });
    refreshChannels();
    if (!ok)
        return; // the boxes keep what the user typed, to try again
    txtIme1->clear();
    txtIme2->clear();
    prompter()->showMessage(doneText());
}

void Logo_Editor::cmdCapitalize_text_Click() {
    if (Data2->RecordCount() == 0)
        return;
    const bool ok = runBusy(
        [this] { return logos::capitaliseArchiveGroups(logoDatabase(), keepResponsive()); });
    refreshGroups();
    if (ok)
        prompter()->showMessage(doneText());
}

void Logo_Editor::cmdUpper_case_group_Click() {
    if (Data2->RecordCount() == 0)
        return;
    const bool ok =
        runBusy([this] { return logos::upperCaseArchiveGroups(logoDatabase(), keepResponsive()); });
    refreshGroups();
    if (ok)
        prompter()->showMessage(doneText());
}
