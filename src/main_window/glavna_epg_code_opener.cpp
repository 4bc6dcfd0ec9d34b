// The "&EPG" menu's "Add EPG url": opens the EPG code window over the open playlist.
#include "main_window/glavna.h"

#include "main_window/shared_state.h"

void Glavna::wireEpgCodeOpener() {
    if (QAction* action = menuItem(QStringLiteral("mnuAdd_epg_url")))
        connect(action, &QAction::triggered, this, &Glavna::mnuAdd_epg_url_Click);
}

void Glavna::mnuAdd_epg_url_Click() {
    // Set before the guard: the EPG window's dialogs return here even when it never opened.
    Caller_Form = CallerForm::Glavna;
    if (Data2->RecordCount() == 0)
        return;
    hideMainWindow();
    emit epgCodeRequested();
}
