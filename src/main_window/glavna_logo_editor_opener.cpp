// The "&Logo" menu's "Logo archive editor": hides the main window and asks for the editor.
#include "main_window/glavna.h"

void Glavna::wireLogoEditorOpener() {
    if (QAction* action = menuItem(QStringLiteral("mnuLogo_editor")))
        connect(action, &QAction::triggered, this, &Glavna::mnuLogo_editor_Click);
}

void Glavna::mnuLogo_editor_Click() {
    // No guard: the archive is edited whether a playlist is open or not.
    hideMainWindow();
    emit logoEditorRequested();
}
