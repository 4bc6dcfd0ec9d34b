#pragma once

#include "window_kit/prompts/window_prompter.h"
#include "window_kit/window_hosts.h"

#include <QSqlDatabase>
#include <QWidget>

// How a window offers the backup slots: each opener calls these, owned by itself, with its
// own prompter and, for a restore, itself as the caller whose reload runs afterwards.
namespace backups {

// Shows Backup_Save modal over `owner`; returns when it has closed.
void showSaveDialog(QWidget* owner, window_kit::WindowPrompter& prompter, QSqlDatabase db);

// Shows Backup_Restore modal over `owner`; returns when it has closed. `caller` (may be
// null) reloads after a restore.
void showRestoreDialog(QWidget* owner, window_kit::WindowPrompter& prompter, QSqlDatabase db,
                       window_kit::DialogCaller* caller);

} // namespace backups
