// The channel editor's "Move to group" and "Copy to group" submenus: the current channel,
// or the ticked channels while the tick column shows, into the group the chosen item
// carries. The editing session numbers and counts; the window refreshes what changed.
#include "channel_editor/editor_channels.h"

#include "editing/session.h"
#include "store/database.h"
#include "window_kit/texts.h"

namespace {

constexpr int kTickColumn = 0;
constexpr int kCopiedKey = 105;

} // namespace

void Editor_Channels::mnuxxx_Click(const QString& target) {
    // "..." names no group.
    if (target.isEmpty() || Data1->RecordCount() == 0)
        return;
    syncTickColumn();
    const int position = Data1->AbsolutePosition();
    const qint64 rowid = currentRowid();
    const bool ticked = TDBGrid1->columnVisible(kTickColumn);
    if (!ticked && rowid < 0)
        return;
    const QString source = ticked ? QString() : Data1->field(QStringLiteral("grupa")).toString();
    // A group the move leaves empty is removed only when the channel stood on the grid's
    // first row, as everywhere else; otherwise it stays, counted 0.
    const auto emptied = position == 0 ? editing::Session::EmptiedGroup::Remove
                                       : editing::Session::EmptiedGroup::Keep;
    const editing::Session session(Funkcije::Main_Database());
    // The ticked form takes every ticked channel of the playlist: ticks set in another
    // group while the selection stayed on are moved too.
    const editing::Result result =
        ticked ? session.moveTickedChannelsToGroup(target, QString(), emptied)
               : session.moveChannelsToGroup({rowid}, target, editing::Session::Landing::ByNumber,
                                             emptied);
    reportFailure(result);
    if (result.groupsChanged) {
        // The shown group is gone: the lists start again on the first group.
        Napuni_Kombo_Group();
        Postavi_Poziciju_Group();
        Kreiraj_Meni();
    }
    refreshChannelGrid();
    selection_.channelGridLaidOut();
    applySelectionModes();
    if (!result.groupsChanged && position > 0 && position < Data1->RecordCount())
        Data1->setAbsolutePosition(position);
    Postavi_Poziciju_Kanala();
    refreshMainWindow(result.groupsChanged, ticked ? QStringList() : QStringList{source, target});
}

void Editor_Channels::mnuCopy_Click(const QString& target) {
    if (target.isEmpty() || Data1->RecordCount() == 0)
        return;
    syncTickColumn();
    const int position = Data1->AbsolutePosition();
    const qint64 rowid = currentRowid();
    const bool ticked = TDBGrid1->columnVisible(kTickColumn);
    if (!ticked && rowid < 0)
        return;
    const QString source =
        rowid >= 0 ? Data1->field(QStringLiteral("grupa")).toString() : ComboGroup->currentText();
    const editing::Session session(Funkcije::Main_Database());
    const editing::Result result =
        ticked ? session.copyTickedChannelsToGroup(source, target)
               : session.copyChannelsToGroup({rowid}, target, editing::Session::Landing::AtEnd);
    // A ticked copy ends the copy selection (every tick is gone); either way the
    // single-channel items come back.
    if (ticked && result.ok)
        selection_.tickedCopyDone();
    else
        selection_.singleChannelItemsBack();
    refreshChannelGrid();
    selection_.channelGridLaidOut();
    applySelectionModes();
    // A copy into the shown group adds a row; the grid stays on its channel.
    const int row = Data1->rowOfId(rowid, position);
    if (row >= 0)
        Data1->setAbsolutePosition(row);
    refreshMainWindow(false, ticked ? QStringList() : QStringList{target});
    if (!reportFailure(result))
        prompter()->showMessage(window_kit::languageText(QStringLiteral("Main"), kCopiedKey));
}
