// The channel editor's bulk name tools over the rename engine: capitalise, upper case,
// remove the leading tag, find and replace, and the frame every tool runs in.
#include "channel_editor/editor_channels.h"

#include "channel_editor/editor_channels_tools_support.h"
#include "editing/rename/channel_names.h"
#include "store/database.h"
#include "window_kit/busy_command.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/text_refusal.h"
#include "window_kit/working.h"

using channel_editor::mainText;

namespace {

constexpr int kDone = 20;
// Said before the engine's own text when a tool was refused and changed nothing.
constexpr int kNamesNotChanged = 290;

// The main window's channel list shows no channel: the tools have nothing to work on.
bool mainListIsEmpty(const window_kit::MainWindowHost& host) {
    return host.playlist().channelData()->RecordCount() == 0;
}

} // namespace

void Editor_Channels::wireNameTools() {
    connect(cmdCapitalize_text, &controls::Gumb::Click, this,
            &Editor_Channels::cmdCapitalize_text_Click);
    connect(cmdUper_case, &controls::Gumb::Click, this, &Editor_Channels::cmdUper_case_Click);
    connect(cmdAdd_Parameter, &controls::Gumb::Click, this,
            &Editor_Channels::cmdAdd_Parameter_Click);
    connect(cmdAdd_last_parameter, &controls::Gumb::Click, this,
            &Editor_Channels::cmdAdd_last_parameter_Click);
    connect(cmdSpremeni_ime, &controls::Gumb::Click, this, &Editor_Channels::cmdSpremeni_ime_Click);
    connect(cmdZamijeniIme, &controls::Gumb::Click, this, &Editor_Channels::cmdZamijeniIme_Click);
    // A change from code runs the box's steps as a click does, and only a change does.
    connect(Check8, &QCheckBox::toggled, this, &Editor_Channels::Check8_Click);
    connect(Check9, &QCheckBox::toggled, this, &Editor_Channels::Check9_Click);
    connect(Check3, &QCheckBox::toggled, this, &Editor_Channels::Check3_Click);
}

bool Editor_Channels::runNameTool(const std::function<editing::Result()>& tool, ToolEnd end) {
    window_kit::BusyCommand busy(this, window_kit::BusyCommand::Progress::Show);
    // Lets the progress window appear; the user's clicks given meanwhile are dropped.
    window_kit::BusyCommand::pump();
    const editing::Result result = tool();
    if (result.ok) {
        // The grid keeps its group; the main window shows the stored names when it returns.
        refreshChannelGrid();
        if (end == ToolEnd::AnnounceShowingAll)
            host_.playlist().showAllChannels();
        else
            host_.playlist().refreshChannels();
        host_.layOutChannelGrid();
    }
    busy.end();
    if (!result.ok)
        prompter()->showError(mainText(kNamesNotChanged) + QStringLiteral("\n") + result.error);
    else if (end != ToolEnd::Silent)
        prompter()->showMessage(mainText(kDone));
    activateWindow();
    return result.ok;
}

void Editor_Channels::cmdCapitalize_text_Click() {
    if (mainListIsEmpty(host_))
        return;
    const auto scope = channel_editor::scopeOf(Combo_Grupa2);
    runNameTool([&scope] { return channel_editor::channelNameTools().capitalise(scope); });
}

void Editor_Channels::cmdUper_case_Click() {
    if (mainListIsEmpty(host_))
        return;
    const auto scope = channel_editor::scopeOf(Combo_Grupa3);
    runNameTool([&scope] { return channel_editor::channelNameTools().upperCase(scope); });
}

void Editor_Channels::cmdSpremeni_ime_Click() {
    if (mainListIsEmpty(host_))
        return;
    const auto scope = channel_editor::scopeOf(Combo_Grupa1);
    // The main window then lists the whole playlist, whichever group it showed.
    if (!runNameTool(
            [&scope] { return channel_editor::channelNameTools().removeLeadingTags(scope); },
            ToolEnd::AnnounceShowingAll))
        return;
    txtIme1->clear();
    txtIme2->clear();
}

void Editor_Channels::cmdZamijeniIme_Click() {
    const QString find = txtIme1->text();
    if (find.isEmpty())
        return;
    const auto scope = channel_editor::scopeOf(Combo_Group_Find);
    const editing::rename::NameFields fields{Check1->isChecked(), Check2->isChecked()};
    const QString replaceBy = txtIme2->text();
    if (window_kit::refuseUnstorableText(*prompter(), replaceBy, Label10_2->text())) {
        txtIme2->setFocus();
        return;
    }
    if (!runNameTool([&] {
            return channel_editor::channelNameTools().findAndReplace(scope, find, replaceBy,
                                                                     fields);
        }))
        return; // the texts stay, so the user may try again
    txtIme1->clear();
    txtIme2->clear();
}
