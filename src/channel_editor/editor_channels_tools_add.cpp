// The channel editor's "Add first parameters" and "Add last parameter": a typed text put
// before or after the names of the ticked channels of the shown group, with the "select
// channels" boxes that show the tick column for them.
#include "channel_editor/editor_channels.h"

#include "channel_editor/editor_channels_tools_support.h"

#include "editing/rename/channel_names.h"
#include "editing/session.h"
#include "store/database.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/text_refusal.h"

#include <QAction>

using editing::rename::TextPlace;

using channel_editor::mainText;

namespace {

constexpr int kTickColumn = 0;
constexpr int kSelectAll = 70;
constexpr int kBoxNotTicked = 124;
constexpr int kNeitherNameTicked = 127;

} // namespace

// What tells the two add tools apart.
struct Editor_Channels::AddTextTool {
    QCheckBox* selectBox;
    QLineEdit* textBox;
    QCheckBox* nameBox;
    QCheckBox* tvgnameBox;
    TextPlace place;
    int emptyTextMessage;
};

void Editor_Channels::cmdAdd_Parameter_Click() {
    addTextCommand({Check8, txtAdd_First_Parameter, Check4, Check5, TextPlace::First, 125});
}

void Editor_Channels::cmdAdd_last_parameter_Click() {
    addTextCommand({Check9, txtAdd_last_parameter, Check6, Check7, TextPlace::Last, 126});
}

void Editor_Channels::addTextCommand(const AddTextTool& tool) {
    if (!tool.selectBox->isChecked()) {
        prompter()->showMessage(mainText(kBoxNotTicked));
        return;
    }
    // Blanks are a text: they go in as typed.
    const QString text = tool.textBox->text();
    if (text.isEmpty()) {
        prompter()->showMessage(mainText(tool.emptyTextMessage));
        tool.textBox->setFocus();
        return;
    }
    // The frame's caption names the tool's box in the refusal.
    const auto* frame = qobject_cast<const QGroupBox*>(tool.textBox->parentWidget());
    if (window_kit::refuseUnstorableText(*prompter(), text, frame ? frame->title() : QString())) {
        tool.textBox->setFocus();
        return;
    }
    const editing::rename::NameFields fields{tool.nameBox->isChecked(),
                                             tool.tvgnameBox->isChecked()};
    if (!fields.name && !fields.tvgname) {
        prompter()->showMessage(mainText(kNeitherNameTicked));
        return;
    }
    if (host_.playlist().channelData()->RecordCount() == 0)
        return;
    const QString group = ComboGroup->currentText();
    const bool done = runNameTool([&] {
        return channel_editor::channelNameTools().addText(group, text, tool.place, fields);
    });
    // A refused run keeps the ticks and the text, so the user may try again.
    if (!done)
        return;
    tool.textBox->clear();
    tool.selectBox->setChecked(false);
}

void Editor_Channels::Check8_Click() {
    selectChannelsBoxToggled(Check8, Check9);
}

void Editor_Channels::Check9_Click() {
    selectChannelsBoxToggled(Check9, Check8);
}

void Editor_Channels::selectChannelsBoxToggled(QCheckBox* box, QCheckBox* partner) {
    // The selection modes own "Select all"; these boxes only show and hide it.
    QAction* selectAll = findChild<QAction*>(QStringLiteral("mnuSelect_all"));
    if (box->isChecked()) {
        // The partner lets go first (hiding the column and clearing the ticks), so the
        // column this box asks for stays shown.
        partner->setChecked(false);
        showTickColumn();
        if (selectAll) {
            selectAll->setVisible(true);
            selectAll->setText(mainText(kSelectAll));
        }
        return;
    }
    hideTickColumn();
    if (selectAll)
        selectAll->setVisible(false);
    const int position = selectedChannelPosition_;
    const editing::Result cleared = editing::Session(Funkcije::Main_Database()).clearTicks();
    Data1->Refresh();
    if (position < 0 || !Data1->setAbsolutePosition(position))
        Data1->setAbsolutePosition(0);
    Nastavitve_Grida();
    reportFailure(cleared);
}

void Editor_Channels::hideTickColumn() {
    TDBGrid1->setColumnWidthTwips(kTickColumn, 0);
    TDBGrid1->setColumnVisible(kTickColumn, false);
}
