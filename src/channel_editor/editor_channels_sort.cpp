// The channel editor's sort by name: the channels of the group chosen in the sort list, or
// of the whole playlist, put in name order.
#include "channel_editor/editor_channels.h"

#include "channel_editor/editor_channels_tools_support.h"
#include "editing/rename/channel_names.h"
#include "store/database.h"

using channel_editor::mainText;

namespace {

constexpr int kSortAllQuestion = 176;
constexpr int kSortGroupQuestion = 177;

} // namespace

void Editor_Channels::Check3_Click() {
    // The box only asks; it is unticked again whatever the answer, which runs nothing.
    if (!Check3->isChecked())
        return;
    const editing::rename::ChannelScope scope = channel_editor::scopeOf(Combo_Group_Name);
    const QString question = scope.isAll()
                                 ? mainText(kSortAllQuestion)
                                 : mainText(kSortGroupQuestion) + QStringLiteral(" ") +
                                       Combo_Group_Name->currentText() + QStringLiteral(" ?");
    if (prompter()->askYesNo(question)) {
        runNameTool(
            [&scope] {
                return editing::rename::ChannelNameTools(Funkcije::Main_Database())
                    .sortByName(scope);
            },
            ToolEnd::Silent);
    }
    Check3->setChecked(false);
}
