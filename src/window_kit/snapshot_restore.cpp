/*
 * Restores the load snapshot into the main database through an editing session and tells the user
 * how it went. Only a restore that changed rows refreshes the caller, the main playlist grids and
 * the group menus.
 */
#include "window_kit/snapshot_restore.h"

#include "editing/session.h"
#include "store/database.h"
#include "window_kit/busy_command.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/texts.h"

namespace window_kit {

namespace {

constexpr int kNoSnapshotKey = 21;
constexpr int kRestoredKey = 64;
constexpr int kNotRestoredKey = 281;

QString mainText(int key) {
    return languageText(QStringLiteral("Main"), key);
}

} // namespace

bool restoreLoadSnapshot(WindowPrompter& prompter, MainWindowHost& host,
                         const std::function<void()>& refreshOwn) {
    BusyCommand::pump();
    const editing::Result result =
        editing::Session(Funkcije::Main_Database()).restoreLoadSnapshot();
    if (!result) {
        // The failure message is the Main text followed by the session's error on its own line.
        prompter.showError(mainText(kNotRestoredKey) + QStringLiteral("\n") + result.error);
        return false;
    }
    // Success with zero changed rows is taken as no snapshot: a message, no refreshes, and false.
    if (result.changedRows == 0) {
        prompter.showMessage(mainText(kNoSnapshotKey));
        return false;
    }
    // The groups may differ now: the caller's lists, the main window's grids and menus.
    if (refreshOwn)
        refreshOwn();
    host.playlist().refreshGroups();
    host.playlist().refreshChannels();
    host.rebuildGroupMenus();
    prompter.showMessage(mainText(kRestoredKey));
    return true;
}

} // namespace window_kit
