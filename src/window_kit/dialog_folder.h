#pragma once

#include <QString>

// The folder the file dialogs open in, as in any desktop program: the folder of the file
// chosen last, in any file dialog and in an earlier run; the user's home folder the first
// time, or when that folder has gone.
namespace window_kit {

QString dialogFolder();

// Remembers the folder of `chosenFile` (a path a file dialog returned) for the next dialog.
void rememberDialogFolder(const QString& chosenFile);

} // namespace window_kit
