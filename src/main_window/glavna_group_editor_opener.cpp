// The "Groups" button and "Edit all groups": open the group editor over the open playlist.
#include "main_window/glavna.h"

#include "main_window/shared_state.h"

void Glavna::wireGroupEditorOpener() {
    connect(cmdEdit_Groups, &CommandButton::Click, this, &Glavna::cmdEdit_Groups_Click);
    if (QAction* action = menuItem(QStringLiteral("mnuEdit_all_groups")))
        connect(action, &QAction::triggered, this, &Glavna::cmdEdit_Groups_Click);
}

void Glavna::cmdEdit_Groups_Click() {
    // Set before the guard, as the editor's dialogs rely on it once it is open.
    Caller_Form = CallerForm::Editor_Groups;
    if (Data2->RecordCount() == 0)
        return;
    hideMainWindow();
    emit groupEditorRequested();
}
