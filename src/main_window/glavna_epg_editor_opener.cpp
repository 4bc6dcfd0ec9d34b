// The "&EPG" menu's hidden "EPG Archive Editor": opens the EPG archive editor.
#include "main_window/glavna.h"

void Glavna::wireEpgEditorOpener() {
    if (QAction* action = menuItem(QStringLiteral("mnuEPG_editor")))
        connect(action, &QAction::triggered, this, &Glavna::mnuEPG_editor_Click);
}

void Glavna::mnuEPG_editor_Click() {
    // The editor does not return through Caller_Form, so it is left as it is.
    if (Data2->RecordCount() == 0)
        return;
    emit epgEditorRequested();
    hideMainWindow();
}
