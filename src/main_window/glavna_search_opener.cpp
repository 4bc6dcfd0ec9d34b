// The search button and the hidden "Search channel" item: open the channel search window
// over the open playlist.
#include "main_window/glavna.h"

#include "main_window/shared_state.h"

void Glavna::wireSearchOpener() {
    connect(cmdChannel_find, &CommandButton::Click, this, &Glavna::cmdChannel_find_Click);
    connect(mnuSearch_channelMenu->menuAction(), &QAction::triggered, this,
            &Glavna::cmdChannel_find_Click);
}

void Glavna::cmdChannel_find_Click() {
    // Only with channels in the channel grid.
    if (Data1->RecordCount() == 0)
        return;
    Caller_Form = CallerForm::Poisci_Kanal;
    hideMainWindow();
    emit channelSearchRequested();
}
