// The channel editor's openers: the "Edit channels" button (over the groups) and the
// "Channels editor" item (over the channels). The main window hides while the editor shows.
#include "main_window/glavna.h"

#include "main_window/shared_state.h"

void Glavna::wireChannelEditorOpener() {
    connect(cmdEdit_Channels, &CommandButton::Click, this, &Glavna::cmdEdit_Channels_Click);
    if (QAction* item = menuItem(QStringLiteral("mnuEdit_all_channels")))
        connect(item, &QAction::triggered, this, &Glavna::mnuEdit_all_channels_Click);
}

void Glavna::cmdEdit_Channels_Click() {
    if (Data2->RecordCount() == 0)
        return;
    hideMainWindow();
    Caller_Form = CallerForm::Editor_Channels;
    emit channelEditorRequested();
}

void Glavna::mnuEdit_all_channels_Click() {
    if (Data1->RecordCount() == 0)
        return;
    hideMainWindow();
    Caller_Form = CallerForm::Editor_Channels;
    emit channelEditorRequested();
}
