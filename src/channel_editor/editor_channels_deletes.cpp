// The channel editor's deletes: the delete button, the popup item and the Delete key.
// Outside the delete selection they delete the current channel, in it the ticked channels
// of the group; without a question. The group is numbered again from its first number and
// recounted, and keeps its row when it is left empty.
#include "channel_editor/editor_channels.h"

#include "editing/session.h"
#include "store/database.h"
#include "window_kit/playlist_pane.h"

void Editor_Channels::TDBGrid1_Key_Down(int key) {
    // Shift or Ctrl with Delete deletes as Delete alone.
    if (key == Qt::Key_Delete)
        deleteChannels(true);
}

void Editor_Channels::deleteChannels(bool stayOnFollowingRow) {
    syncTickColumn();
    const int position = Data1->AbsolutePosition();
    const qint64 rowid = currentRowid();
    const QString group =
        rowid >= 0 ? Data1->field(QStringLiteral("grupa")).toString() : ComboGroup->currentText();
    const bool ticked = selection_.channels().deleteModeOn;
    if (!ticked && rowid < 0)
        return;
    const editing::Session session(Funkcije::Main_Database());
    editing::Result result =
        ticked ? session.deleteTickedChannels(group) : session.deleteChannels({rowid});
    // The delete mode ends with every tick it set.
    if (ticked && result.ok) {
        if (const editing::Result cleared = session.clearAllChannelTicks(); !cleared.ok) {
            result.ok = false;
            result.error = cleared.error;
        }
    }
    const bool failed = reportFailure(result);
    // The ticked delete ends the delete selection; a failed one leaves it on to try again.
    if (ticked && !failed)
        selection_.channelDeleteModeDone();
    refreshChannelGrid();
    selection_.channelGridLaidOut();
    applySelectionModes();
    // The row that followed the deleted one takes its place; after the last row, and
    // after the popup item, the grid stays on its first row.
    if (stayOnFollowingRow && position > 0 && position < Data1->RecordCount())
        Data1->setAbsolutePosition(position);
    // Every delete hands its row to the main window, which stands on the row before it.
    host_.channelsDeleted(position);
    refreshMainWindow(result.groupsChanged);
}
