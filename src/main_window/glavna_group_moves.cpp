// Move to group and copy to group: the four group-name submenus of the channel popup and
// the Channels menu, over the editing session's moves and copies.
#include "main_window/glavna.h"

#include "main_window/shared_state.h"
#include "window_kit/texts.h"

#include "editing/session.h"
#include "store/database.h"

#include <QTimer>

void Glavna::groupArrayCommand(GroupArray array, int element, const QString& group) {
    // "..." names no group: choosing it does nothing.
    if (element <= 0 || group.isEmpty())
        return;
    switch (array) {
    case GroupArray::mnuxxx:
        moveToGroupCommand(false, group);
        break;
    case GroupArray::mnuxxx2:
        moveToGroupCommand(true, group);
        break;
    case GroupArray::mnuxxxCopy:
    case GroupArray::mnuxxxCopy2:
        copyToGroupCommand(group);
        break;
    }
}

void Glavna::moveToGroupCommand(bool wholePlaylistTicks, const QString& target) {
    if (Data1->RecordCount() == 0 || Data1->AbsolutePosition() < 0)
        return;
    const int channelPosition = Selected_Channel_Position;
    const QString source = Data1->field(QStringLiteral("grupa")).toString();
    // A group the move leaves empty is removed only when the current channel was the first
    // row of the channel grid; otherwise it stays, counted 0.
    const auto emptied = channelPosition == 0 ? editing::Session::EmptiedGroup::Remove
                                              : editing::Session::EmptiedGroup::Keep;
    const editing::Session session(Funkcije::Main_Database());
    const bool ticked = selectionModes_.channelTicksShown();
    const qint64 rowid = ticked ? -1 : Data1->model()->rowId(Data1->AbsolutePosition());
    const editing::Result result =
        ticked ? session.moveTickedChannelsToGroup(target, wholePlaylistTicks ? QString() : source,
                                                   emptied)
               : session.moveChannelsToGroup({rowid}, target, editing::Session::Landing::ByNumber,
                                             emptied);
    if (!result.ok)
        prompter()->showError(result.error);
    if (result.groupsChanged)
        Kreiraj_Meni();
    if (!ticked && result.ok && !result.groupsChanged &&
        showOneChannelCommand({rowid}, {source, target})) {
        // The group stays current; the channel row is the one the user stood on (the first
        // when the grid no longer reaches it), as after reading the group again below.
        const int count = Data1->RecordCount();
        if (count > 0)
            Data1->setAbsolutePosition(channelPosition < count ? channelPosition : 0);
    } else {
        // The group grid's row change shows the current group's channels again and ends a
        // channel selection mode; after a removed group it stands on its first row.
        Data2->Refresh();
        if (!result.groupsChanged)
            Data2->setAbsolutePosition(Selected_Group_Position);
        Nastavitve_Grida_Grupa();
    }
    selectionModes_.singleChannelItemsBack();
    applySelectionModes();
    // Back on the remembered channel row once that row change has rebound the grid.
    QTimer::singleShot(0, this, [this, channelPosition] {
        if (channelPosition < Data1->RecordCount())
            Data1->setAbsolutePosition(channelPosition);
    });
}

void Glavna::copyToGroupCommand(const QString& target) {
    if (Data1->RecordCount() == 0 || Data1->AbsolutePosition() < 0)
        return;
    const QString source = Data1->field(QStringLiteral("grupa")).toString();
    const editing::Session session(Funkcije::Main_Database());
    const bool ticked = selectionModes_.channelTicksShown();
    const editing::Result result =
        ticked ? session.copyTickedChannelsToGroup(source, target)
               : session.copyChannelsToGroup({Data1->model()->rowId(Data1->AbsolutePosition())},
                                             target, editing::Session::Landing::AtEnd);
    if (ticked) {
        // Every tick is gone: the tick column goes and the channel tools come back.
        playlist().refreshChannels();
        Nastavitve_Grida();
        selectionModes_.tickedCopyDone();
    } else {
        selectionModes_.singleChannelItemsBack();
    }
    if (!ticked && result.ok && showOneChannelCommand(result.added, {target})) {
        // The first channel current, as after reading the group again below.
        Data1->setAbsolutePosition(0);
    } else {
        Data2->Refresh();
        Data2->setAbsolutePosition(Selected_Group_Position);
        Nastavitve_Grida_Grupa();
    }
    if (result.ok)
        prompter()->showMessage(window_kit::languageText(QStringLiteral("Main"), 105));
    else
        prompter()->showError(result.error);
    applySelectionModes();
}

// Only the shown group's channels and the touched group rows are read again: a million-
// channel playlist has tens of thousands of group rows, which the full refresh reads and
// sorts again for a change of one or two counts.
bool Glavna::showOneChannelCommand(const QList<qint64>& changed, const QStringList& touched) {
    const int groupRow = Data2->AbsolutePosition();
    if (groupRow < 0 || playlist_->showsChannelsByName())
        return false;
    if (!controls::picksRowsHolding(Data1->recordSource(), QStringLiteral("grupa"),
                                    Data2->field(QStringLiteral("grupa"))))
        return false;
    if (!playlist_->refreshShiftedChannels(changed))
        return false;
    // Should a count or kind move the current group's row, the grid's row change reads its
    // channels again, as the full refresh would.
    playlist_->refreshGroupsNamed(touched);
    return true;
}
