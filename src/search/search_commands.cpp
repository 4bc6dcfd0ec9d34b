// The channel search window's commands: the search itself, the row change, play, move and
// copy to a group, the selection mode and the restores. Moves and copies are editing
// session operations, one transaction each; the window refreshes what they changed.
#include "search/poisci_kanal.h"

#include "editing/session.h"
#include "store/database.h"
#include "store/playlist_queries.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/remembered_row.h"
#include "window_kit/snapshot_restore.h"
#include "window_kit/texts.h"

#include <QTableView>

#include <algorithm>

namespace {

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// The failure messages of a move and of a copy: nothing was changed.
constexpr int kNotMovedKey = 370;
constexpr int kNotCopiedKey = 371;

} // namespace

// --- The search ---------------------------------------------------------------------------

void Poisci_Kanal::txtNajdi_Change() {
    searched_ = true;
    runSearch();
    Nastavitve_Grida(); // hides the tick column: move and copy act on the current row again
}

void Poisci_Kanal::namesArrived() {
    if (!searched_)
        return;
    runSearch();
    Nastavitve_Grida();
}

void Poisci_Kanal::runSearch() {
    // A key before the first frame starts the read itself; until the names have arrived the
    // box takes the keys, and the last text is searched then.
    if (searched_ && namesDue_)
        startNameRead();
    if (!searched_)
        return;
    if (search_.isReading()) {
        // Searched beside the window as soon as the names are there.
        search_.searchWhenRead(txtNajdi->text());
        return;
    }
    // The text is matched literally; an unreadable store shows an empty list.
    Data1->model()->setRowIds(search_.find(txtNajdi->text()));
    Data1->Refresh();
}

void Poisci_Kanal::searchAfterOwnChange(bool namesKept) {
    // Names the command could not update in place are read again beside the window, never
    // on it; its rows go meanwhile, so no command acts on a row the change may have moved.
    if (!namesKept && searched_ && !txtNajdi->text().isEmpty() &&
        search_.startReading(this, [this] { namesArrived(); })) {
        search_.searchWhenRead(txtNajdi->text());
        Data1->model()->setRowIds({});
        Data1->Refresh();
        return;
    }
    runSearch();
}

qint64 Poisci_Kanal::currentRowid() const {
    const int position = Data1->AbsolutePosition();
    return position >= 0 ? Data1->model()->rowId(position) : -1;
}

void Poisci_Kanal::rowChanged() {
    if (closing_ || Data1->AbsolutePosition() < 0)
        return;
    window_kit::rememberChannelRow(*TDBGrid1);
    emit channelRowChanged(Data1->field(QStringLiteral("broj")).toInt(), Data1->AbsolutePosition(),
                           Data1->field(QStringLiteral("grupa")).toString());
}

void Poisci_Kanal::Postavi_Poziciju_Kanala() {
    window_kit::returnToRememberedChannelRow(*TDBGrid1);
}

void Poisci_Kanal::refreshMainWindow(bool groupsChanged, const QStringList& touched) {
    window_kit::PlaylistPane& main = host_.playlist();
    main.refreshChannels();
    if (groupsChanged) {
        main.refreshGroups();
        host_.rebuildGroupMenus();
    } else if (!touched.isEmpty()) {
        main.refreshGroupsNamed(touched);
    }
}

// --- Move and copy ------------------------------------------------------------------------

void Poisci_Kanal::moveToGroup(const QString& target) {
    const qint64 rowid = currentRowid();
    if (!hasResult() || rowid < 0 || target.isEmpty())
        return;
    const int position = Data1->AbsolutePosition();
    // A group the move leaves empty goes when the channel stood on the result's first row,
    // as the main window's move to group decides; otherwise it stays, counted 0.
    const auto emptied = position == 0 ? editing::Session::EmptiedGroup::Remove
                                       : editing::Session::EmptiedGroup::Keep;
    const editing::Session session(db());
    const bool ticked = ticksShown();
    const bool namesCurrent = search_.isCurrent();
    const editing::Result result =
        ticked ? session.moveTickedChannelsToGroup(target, QString(), emptied)
               : session.moveChannelsToGroup({rowid}, target, editing::Session::Landing::ByNumber,
                                             emptied);
    if (!result) {
        prompter_->showError(mainText(kNotMovedKey) + QStringLiteral("\n") + result.error);
        return;
    }
    // Only the moved channels' group changed of what the search reads: the names are not
    // read again for the search that follows.
    const bool namesKept = search_.refreshAfterOwnChange(
        std::vector<qint64>(result.moved.cbegin(), result.moved.cend()), namesCurrent);
    if (result.groupsChanged)
        Kreiraj_Meni();
    searchAfterOwnChange(namesKept);
    Postavi_Poziciju_Kanala();
    Nastavitve_Grida();
    refreshMainWindow(result.groupsChanged, result.recountedGroups);
    prompter_->showMessage(mainText(20));
}

void Poisci_Kanal::copyToGroup(const QString& target) {
    const qint64 rowid = currentRowid();
    if (!hasResult() || rowid < 0 || target.isEmpty())
        return;
    const editing::Session session(db());
    const bool ticked = ticksShown();
    const bool namesCurrent = search_.isCurrent();
    // Ticked copies stand by their sources' numbers; a single copy ends the target group.
    const editing::Result result =
        ticked ? session.copyTickedChannelsToGroup(QString(), target)
               : session.copyChannelsToGroup({rowid}, target, editing::Session::Landing::AtEnd);
    if (!result) {
        prompter_->showError(mainText(kNotCopiedKey) + QStringLiteral("\n") + result.error);
        return;
    }
    // The copies are the only channels added (the ticks cleared are not searched): the next
    // keystroke does not read every name again.
    const bool namesKept = search_.refreshAfterOwnChange({}, namesCurrent);
    if (result.groupsChanged)
        Kreiraj_Meni();
    if (ticked) {
        // Every tick is gone with the copy, and the mode with it.
        searchAfterOwnChange(namesKept);
        Nastavitve_Grida();
        cmdPlay->setVisible(true);
    }
    refreshMainWindow(result.groupsChanged, result.recountedGroups);
    prompter_->showMessage(mainText(105));
}

// --- Selection mode -----------------------------------------------------------------------

void Poisci_Kanal::selectionModeOn() {
    if (!hasResult())
        return;
    TDBGrid1->setColumnWidthTwips(0, 400);
    TDBGrid1->setColumnVisible(0, true);
    TDBGrid1->view()->scrollTo(
        TDBGrid1->view()->model()->index(std::max(0, Data1->AbsolutePosition()), 0));
    c2->setVisible(true);
    cmdPlay->setVisible(false);
    mnuDisable_multiselect_mode->setVisible(true);
}

void Poisci_Kanal::selectionModeOff() {
    TDBGrid1->setColumnWidthTwips(0, 0);
    runSearch();
    Nastavitve_Grida();
    cmdPlay->setVisible(true);
    c2->setVisible(false);
    mnuDisable_multiselect_mode->setVisible(false);
    // Ticks are not searched: the names stay as they are.
    const bool namesCurrent = search_.isCurrent();
    const editing::Result result = editing::Session(db()).clearAllChannelTicks();
    if (!result)
        prompter_->showError(result.error);
    else if (namesCurrent)
        search_.keepAfterOwnChange();
}

// --- Play and the restores ----------------------------------------------------------------

void Poisci_Kanal::cmdPlay_Click() {
    if (!hasResult() || currentRowid() < 0)
        return;
    emit playRequested(Data1->field(QStringLiteral("link")),
                       Data1->field(QStringLiteral("name")).toString());
}

void Poisci_Kanal::cmdChannel_undo2_Click() {
    // A restore writes the whole playlist: the names being read give way to it, and are read
    // again afterwards beside the window.
    window_kit::restoreLoadSnapshot(*prompter_, host_, [this] { Kreiraj_Meni(); });
    searchAfterOwnChange(false);
    Nastavitve_Grida();
}

void Poisci_Kanal::cmdLast_undo_Click() {
    if (!store::anySlotHoldsAPlaylist(db())) {
        prompter_->showMessage(mainText(21));
        return;
    }
    emit slotRestoreRequested();
    // The dialog has closed: the search runs again on the playlist as it now is.
    refreshLists();
}

void Poisci_Kanal::Restore_Backup() {
    refreshMainWindow(true);
    rebuildGroupLists();
}

void Poisci_Kanal::refreshLists() {
    // A dialog or the player changed the store (a slot restore, a deleted or renamed
    // channel): names that changed are read again beside the window.
    searchAfterOwnChange(false);
    Nastavitve_Grida();
}

void Poisci_Kanal::rebuildGroupLists() {
    Kreiraj_Meni();
}

void Poisci_Kanal::reposition(int /*channelRow*/, int /*groupRow*/) {}

void Poisci_Kanal::dialogClosed() {
    show();
    activateWindow();
}
