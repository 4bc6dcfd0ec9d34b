// The channel editor's hand-offs: the add and edit dialogs (this window is their caller),
// the add-group dialog, the shown group's parental code, the player, the load snapshot and
// the backup slots (asked for by signals; the program wires them).
#include "channel_editor/editor_channels.h"

#include "editing/parental_code.h"
#include "editing/session.h"
#include "store/database.h"
#include "store/playlist_queries.h"
#include "window_kit/dialogs/channel_dialogs.h"
#include "window_kit/dialogs/group_dialogs.h"
#include "window_kit/parental_code_refusal.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/snapshot_restore.h"
#include "window_kit/texts.h"

namespace {

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

} // namespace

qint64 Editor_Channels::currentRowid() const {
    const int position = Data1->AbsolutePosition();
    return position >= 0 ? Data1->model()->rowId(position) : -1;
}

// The main window stays on its group; its group grid's row change then shows that group's
// channels again (and takes up a delete's handshake).
void Editor_Channels::refreshMainWindow(bool groupsChanged, const QStringList& touched) {
    window_kit::PlaylistPane& main = host_.playlist();
    main.refreshChannels();
    // A move or copy changed only the counts of the groups it touched: the main window's
    // group list need not be read again whole.
    if (!groupsChanged && !touched.isEmpty())
        main.refreshGroupsNamed(touched);
    else
        main.refreshGroupsKeepingCurrent();
    if (groupsChanged)
        host_.rebuildGroupMenus();
}

// --- The dialogs' caller ----------------------------------------------------------------

void Editor_Channels::refreshLists() {
    const qint64 rowid = currentRowid();
    const int position = Data1->AbsolutePosition();
    refreshChannelGrid();
    syncTickColumn();
    applySelectionModes();
    const int row = Data1->rowOfId(rowid, position);
    if (row >= 0)
        Data1->setAbsolutePosition(row);
    refreshMainWindow(false);
}

void Editor_Channels::rebuildGroupLists() {
    // The lists start again on the first group; the window goes back to the group it
    // showed when that group is still there.
    const QString shown = ComboGroup->currentText();
    Napuni_Kombo_Group();
    Postavi_Poziciju_Group();
    Kreiraj_Meni();
    for (int entry = 0; entry < ComboGroup->count(); ++entry) {
        if (ComboGroup->itemText(entry) == shown) {
            choose(ComboGroup, entry);
            break;
        }
    }
    syncTickColumn();
    applySelectionModes();
    host_.rebuildGroupMenus();
}

void Editor_Channels::reposition(int channelRow, int /*groupRow*/) {
    if (channelRow == kLastRow)
        channelRow = Data1->RecordCount() - 1;
    if (channelRow >= 0 && channelRow < Data1->RecordCount())
        Data1->setAbsolutePosition(channelRow);
}

void Editor_Channels::dialogClosed() {
    // However the dialog closed, this window is usable again.
    setEnabled(true);
    show();
    activateWindow();
}

// --- Dialogs ----------------------------------------------------------------------------

void Editor_Channels::cmdChannel_new_Click() {
    if (Data1->RecordCount() == 0)
        return;
    // The button proposes the group of the grid's current row.
    const QString group = Data1->AbsolutePosition() >= 0
                              ? Data1->field(QStringLiteral("grupa")).toString()
                              : ComboGroup->currentText();
    auto* dialog =
        new window_kit::Add_channel(this, *this, *prompter(), Funkcije::Main_Database(), group, -1);
    dialog->showModal();
}

void Editor_Channels::mnuAddChannelClick_Click() {
    if (Data1->RecordCount() == 0)
        return;
    // The menu item proposes the group current in the main window.
    auto* dialog = new window_kit::Add_channel(this, *this, *prompter(), Funkcije::Main_Database(),
                                               mainWindowGroup_, -1);
    dialog->showModal();
}

void Editor_Channels::editChannel(bool disableWhileOpen) {
    if (Data1->RecordCount() == 0)
        return;
    // The dialog edits the grid's own current row, by its rowid.
    const qint64 rowid = currentRowid();
    if (disableWhileOpen) {
        setEnabled(false);
        selectedGroup_ = ComboGroup->currentText();
    }
    auto* dialog = new window_kit::Edit_Channel(this, *this, *prompter(), Funkcije::Main_Database(),
                                                rowid, Data1->AbsolutePosition(), -1);
    dialog->showModal();
}

void Editor_Channels::cmdNew_group_Click() {
    if (ComboGroup->count() == 0)
        return;
    auto* dialog = new window_kit::Add_Group(this, *this, *prompter(), Funkcije::Main_Database());
    dialog->showModal();
}

// --- Parental codes of the shown group --------------------------------------------------

void Editor_Channels::mnuAdd_Parents_Code_Click() {
    if (Data1->RecordCount() == 0)
        return;
    const QString typed = prompter()->askText(mainText(87), QString(), QString());
    if (typed.trimmed().isEmpty())
        return; // cancelled, or nothing typed
    if (const QString refusal = window_kit::parentalCodeRefusal(typed); !refusal.isEmpty()) {
        prompter()->showMessage(refusal);
        return;
    }
    const editing::Result result = editing::Session(Funkcije::Main_Database())
                                       .setGroupParentalCode(ComboGroup->currentText(), typed);
    if (!reportFailure(result))
        prompter()->showMessage(mainText(20));
}

void Editor_Channels::mnuRemove_parents_code_Click() {
    if (Data1->RecordCount() == 0)
        return;
    const editing::Result result = editing::Session(Funkcije::Main_Database())
                                       .setGroupParentalCode(ComboGroup->currentText(), QString());
    if (!reportFailure(result))
        prompter()->showMessage(mainText(20));
}

// --- Player, load snapshot and backup slots ---------------------------------------------

void Editor_Channels::cmdPlay_Click() {
    const qint64 rowid = currentRowid();
    if (Data1->RecordCount() == 0 || rowid < 0)
        return;
    emit playRequested(rowid, Data1->field(QStringLiteral("grupa")).toString());
}

void Editor_Channels::cmdChannel_undo2_Click() {
    // The groups may differ afterwards: every list and submenu is built again.
    window_kit::restoreLoadSnapshot(*prompter(), host_, [this] {
        rebuildGroupLists();
        refreshChannelGrid();
        syncTickColumn();
        applySelectionModes();
    });
}

void Editor_Channels::cmdSave_Click() {
    emit slotSaveRequested();
}

void Editor_Channels::cmdLast_undo_Click() {
    if (!store::anySlotHoldsAPlaylist(Funkcije::Main_Database())) {
        prompter()->showMessage(mainText(21));
        return;
    }
    emit slotRestoreRequested();
}

void Editor_Channels::Restore_Backup() {
    rebuildGroupLists();
    refreshChannelGrid();
    syncTickColumn();
    applySelectionModes();
    refreshMainWindow(true);
}
