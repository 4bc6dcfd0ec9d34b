// The group editor's name tools over the rename engine: capitalise, upper case, leading
// and trailing text on the ticked groups (with their "select groups" boxes), leading
// tags, find and replace, and the change of a group's kind. Each tool is one transaction:
// a refused run is shown, changes nothing, and is never followed by the "done" message.
#include "group_editor/editor_groups.h"

#include "editing/beside_the_event_loop.h"
#include "editing/rename/group_names.h"
#include "store/database.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/text_refusal.h"
#include "window_kit/texts.h"
#include "window_kit/working.h"

#include <QSignalBlocker>

using editing::rename::GroupNameTools;
using editing::rename::TextPlace;

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

// Said when the group chosen for a new kind is gone (renamed or deleted since the list
// was filled).
constexpr int kGroupGoneKey = 350;

} // namespace

void Editor_Groups::wireTools() {
    using controls::Gumb;
    connect(cmdCapitalize_text, &Gumb::Click, this, &Editor_Groups::cmdCapitalize_text_Click);
    connect(cmdUper_case, &Gumb::Click, this, &Editor_Groups::cmdUper_case_Click);
    connect(Check1, &QCheckBox::clicked, this, [this] { selectGroupsBox_Click(Check1); });
    connect(Check2, &QCheckBox::clicked, this, [this] { selectGroupsBox_Click(Check2); });
    connect(cmdAdd_first_parameter, &Gumb::Click, this,
            &Editor_Groups::cmdAdd_first_parameter_Click);
    connect(cmdAdd_last_parameter, &Gumb::Click, this, &Editor_Groups::cmdAdd_last_parameter_Click);
    connect(cmdSpremeni_ime, &Gumb::Click, this, &Editor_Groups::cmdSpremeni_ime_Click);
    connect(cmdZamijeniIme, &Gumb::Click, this, &Editor_Groups::cmdZamijeniIme_Click);
    connect(cmdChange_type, &Gumb::Click, this, &Editor_Groups::cmdChange_type_Click);
}

editing::Result
Editor_Groups::runLong(const std::function<editing::Result(const QSqlDatabase&)>& tool) {
    // The grid keeps what it shows and reads nothing while the tool writes: a read of the
    // main connection would only hold up the tool's commit.
    TDBGrid1->setUpdatesEnabled(false);
    // Every group of a large playlist renamed with its channels takes seconds: the tool
    // runs beside the event loop, so the progress window moves and the windows repaint.
    const editing::Result result = editing::runBesideTheEventLoop(Funkcije::Database_Path(), tool);
    TDBGrid1->setUpdatesEnabled(true);
    return result;
}

bool Editor_Groups::endOnFailure(window_kit::BusyCommand& busy, const editing::Result& result) {
    if (result.ok)
        return false;
    busy.end();
    activateWindow();
    return reportFailure(result);
}

void Editor_Groups::finishNameTool(window_kit::BusyCommand& busy, const editing::Result& result,
                                   int keepRow, bool channels) {
    if (endOnFailure(busy, result))
        return;
    Reload_Group_Grid(keepRow);
    // Each grid of 20,000 groups takes a good part of a tenth of a second to read; between
    // them the windows repaint.
    window_kit::BusyCommand::pump();
    refreshMainWindow(channels, keepRow);
    busy.end();
    activateWindow();
    prompter_->showMessage(mainText(20));
}

// --- Letter case ------------------------------------------------------------------------

void Editor_Groups::cmdCapitalize_text_Click() {
    if (Data1->RecordCount() == 0)
        return;
    const int row = Data1->AbsolutePosition();
    window_kit::BusyCommand busy(this, window_kit::BusyCommand::Progress::Show);
    finishNameTool(
        busy, runLong([](const QSqlDatabase& db) { return GroupNameTools(db).capitalise(); }), row);
}

void Editor_Groups::cmdUper_case_Click() {
    // Looks at the main window's channels, not at this grid.
    if (host_.playlist().channelData()->RecordCount() == 0)
        return;
    const int row = Data1->AbsolutePosition();
    window_kit::BusyCommand busy(this, window_kit::BusyCommand::Progress::Show);
    finishNameTool(
        busy, runLong([](const QSqlDatabase& db) { return GroupNameTools(db).upperCase(); }), row);
}

// --- Select-groups boxes and the add tools ----------------------------------------------

void Editor_Groups::setBox(QCheckBox* box, bool ticked) {
    if (box->isChecked() == ticked)
        return;
    {
        const QSignalBlocker quiet(box);
        box->setChecked(ticked);
    }
    selectGroupsBox_Click(box);
}

void Editor_Groups::selectGroupsBox_Click(QCheckBox* box) {
    QCheckBox* other = box == Check1 ? Check2 : Check1;
    if (box->isChecked()) {
        runSelectionEffects(modes_.selectGroupsBox(true));
        // Only one box at a time: the other one's untick ends what this one began.
        setBox(other, false);
        return;
    }
    runSelectionEffects(modes_.selectGroupsBox(false), Data1->AbsolutePosition());
}

void Editor_Groups::cmdAdd_first_parameter_Click() {
    if (!Check1->isChecked()) {
        prompter_->showMessage(mainText(124));
        return;
    }
    const QString text = txtAdd_first_parameter->text();
    if (text.isEmpty()) {
        prompter_->showMessage(mainText(125));
        txtAdd_first_parameter->setFocus();
        return;
    }
    if (window_kit::refuseUnstorableText(*prompter_, text, Frame2_1->title()))
        return;
    const int row = Data1->AbsolutePosition();
    window_kit::BusyCommand busy(this, window_kit::BusyCommand::Progress::Show);
    const editing::Result result = runLong([&text](const QSqlDatabase& db) {
        return GroupNameTools(db).addText(text, TextPlace::First);
    });
    if (endOnFailure(busy, result))
        return;
    txtAdd_first_parameter->clear();
    setBox(Check1, false);
    finishNameTool(busy, result, row);
}

void Editor_Groups::cmdAdd_last_parameter_Click() {
    if (!Check2->isChecked()) {
        prompter_->showMessage(mainText(124));
        return;
    }
    const QString text = txtAdd_last_parameter->text();
    if (text.isEmpty()) {
        prompter_->showMessage(mainText(126));
        txtAdd_last_parameter->setFocus();
        return;
    }
    if (window_kit::refuseUnstorableText(*prompter_, text, Frame2_0->title()))
        return;
    if (host_.playlist().groupData()->RecordCount() == 0)
        return;
    const int row = Data1->AbsolutePosition();
    window_kit::BusyCommand busy(this, window_kit::BusyCommand::Progress::Show);
    const editing::Result result = runLong([&text](const QSqlDatabase& db) {
        return GroupNameTools(db).addText(text, TextPlace::Last);
    });
    if (endOnFailure(busy, result))
        return;
    txtAdd_last_parameter->clear();
    setBox(Check2, false);
    finishNameTool(busy, result, row);
}

// --- Leading tags, find and replace, kind ------------------------------------------------

void Editor_Groups::cmdSpremeni_ime_Click() {
    if (host_.playlist().groupData()->RecordCount() == 0)
        return;
    window_kit::BusyCommand busy(this, window_kit::BusyCommand::Progress::Show);
    const editing::Result result =
        runLong([](const QSqlDatabase& db) { return GroupNameTools(db).removeLeadingTags(); });
    if (endOnFailure(busy, result))
        return;
    txtIme1->clear();
    txtIme2->clear();
    Reload_Group_Grid();
    // The main window's group grid lists the groups by number from now on.
    host_.playlist().showGroupsByNumber();
    host_.playlist().refreshChannels();
    host_.rebuildGroupMenus();
    Napuni_Kombo_Grupa();
    busy.end();
    activateWindow();
    prompter_->showMessage(mainText(20));
}

void Editor_Groups::cmdZamijeniIme_Click() {
    if (txtIme1->text().isEmpty() || Data1->RecordCount() == 0)
        return;
    const int row = Data1->AbsolutePosition();
    const QString find = txtIme1->text();
    const QString replaceBy = txtIme2->text();
    if (window_kit::refuseUnstorableText(*prompter_, replaceBy, Label10_2->text()))
        return;
    window_kit::BusyCommand busy(this, window_kit::BusyCommand::Progress::Show);
    const editing::Result result = runLong(
        [&](const QSqlDatabase& db) { return GroupNameTools(db).findAndReplace(find, replaceBy); });
    if (endOnFailure(busy, result))
        return;
    txtIme1->clear();
    txtIme2->clear();
    finishNameTool(busy, result, row);
}

void Editor_Groups::cmdChange_type_Click() {
    if (Combo_Grupa->currentIndex() <= 0) {
        prompter_->showMessage(mainText(140));
        return;
    }
    if (Combo_type->currentIndex() <= 0) {
        prompter_->showMessage(mainText(141));
        return;
    }
    const editing::rename::ChangeTypeResult result =
        GroupNameTools(db()).changeType(Combo_Grupa->currentText(), Combo_type->currentText());
    if (reportFailure(result))
        return;
    if (!result.groupFound) {
        prompter_->showMessage(mainText(kGroupGoneKey));
        return;
    }
    const int row = Data1->AbsolutePosition();
    refreshMainWindow(true, row);
    Reload_Group_Grid();
    prompter_->showMessage(mainText(142));
}
