// The "Channel explorer" button: opens the two-pane explorer over the open playlist.
#include "main_window/glavna.h"

#include "main_window/shared_state.h"

void Glavna::wireChannelExplorerOpener() {
    connect(cmdChannel_Explorer, &CommandButton::Click, this, &Glavna::cmdChannel_Explorer_Click);
}

void Glavna::cmdChannel_Explorer_Click() {
    if (Data2->RecordCount() == 0)
        return;
    hideMainWindow();
    Caller_Form = CallerForm::Channel_Explorer;
    emit channelExplorerRequested();
}
