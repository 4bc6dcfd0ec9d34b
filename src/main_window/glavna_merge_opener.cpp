// The merge button and "Tools" > "Merge playlist": open the merge window beside the open
// playlist. The merge window leaves Caller_Form alone, so a slot restored from it reloads
// this window.
#include "main_window/glavna.h"

#include "store/database.h"
#include "store/load_snapshot.h"
#include "store/playlist_queries.h"

void Glavna::wireMergeOpener() {
    if (QAction* action = menuItem(QStringLiteral("mnuMerge_playlist")))
        connect(action, &QAction::triggered, this, &Glavna::mnuMerge_playlist_Click);
    connect(cmdMerge, &CommandButton::Click, this, &Glavna::mnuMerge_playlist_Click);
}

void Glavna::mnuMerge_playlist_Click() {
    // The merge window offers the restores too: with every group deleted it still opens
    // while the load snapshot or a backup slot holds a playlist to go back to.
    const QSqlDatabase db = Funkcije::Main_Database();
    if (Data1->RecordCount() == 0 && Data2->RecordCount() == 0 &&
        store::hasNoGroups(db, store::tables::loadSnapshot()) && !store::anySlotHoldsAPlaylist(db))
        return;
    hideMainWindow();
    emit mergeRequested();
}
