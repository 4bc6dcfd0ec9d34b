#pragma once

#include <QString>
#include <QVariant>

class Glavna;

// The record sources the main window's playlist commands bind its two grids to. Each
// binds, refreshes and lays the grid out.
namespace main_window {

// Channel grid: every channel, ordered by number.
void showAllChannels(Glavna& window);
// Channel grid: the channels of `group` (bound as a value), ordered by name or by number.
void showGroupChannels(Glavna& window, const QVariant& group, bool byName = false);
// Group grid: every group, ordered by kind, then number.
void showAllGroups(Glavna& window);

// Runs the data source's statement again and lays its grid out; the binding stays.
void refreshChannels(Glavna& window);
void refreshGroups(Glavna& window);

} // namespace main_window
