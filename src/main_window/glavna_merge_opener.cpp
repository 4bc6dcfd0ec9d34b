// The merge button and "Tools" > "Merge playlist": open the merge window beside the open
// playlist. The merge window leaves Caller_Form alone, so a slot restored from it reloads
// this window.
#include "main_window/glavna.h"

void Glavna::wireMergeOpener() {
    if (QAction* action = menuItem(QStringLiteral("mnuMerge_playlist")))
        connect(action, &QAction::triggered, this, &Glavna::mnuMerge_playlist_Click);
    connect(cmdMerge, &CommandButton::Click, this, &Glavna::mnuMerge_playlist_Click);
}

void Glavna::mnuMerge_playlist_Click() {
    if (Data1->RecordCount() == 0 && Data2->RecordCount() == 0)
        return;
    hideMainWindow();
    emit mergeRequested();
}
