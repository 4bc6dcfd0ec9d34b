// Delete channel and delete group: the buttons, the popup items and the menu-bar items,
// over the editing session's deletes. Neither asks for confirmation.
#include "main_window/glavna.h"

#include "main_window/shared_state.h"
#include "window_kit/busy_command.h"
#include "window_kit/texts.h"
#include "window_kit/working.h"

#include "editing/session.h"
#include "store/database.h"

namespace {

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

} // namespace

void Glavna::wireDeletesAndGroupMoves() {
    connect(cmdChannel_delete, &CommandButton::Click, this,
            [this] { deleteChannelCommand(false); });
    for (const char* name : {"mnuDelete_channel2", "mnuDeleteChannel"})
        connect(menuItem(QString::fromLatin1(name)), &QAction::triggered, this,
                [this] { deleteChannelCommand(true); });
    connect(cmdDelete_group, &CommandButton::Click, this, &Glavna::deleteGroupCommand);
    for (const char* name : {"mnuDelete_group2", "mnuDeletegroup"})
        connect(menuItem(QString::fromLatin1(name)), &QAction::triggered, this,
                &Glavna::deleteGroupCommand);
    connect(this, &Glavna::groupItemClicked, this, &Glavna::groupArrayCommand);
    connect(menuItem(QStringLiteral("mnuAdd_parents_code")), &QAction::triggered, this,
            [this] { addParentalCodeCommand(false); });
    connect(menuItem(QStringLiteral("mnuAdd_parents_code2")), &QAction::triggered, this,
            [this] { addParentalCodeCommand(true); });
    for (const char* name : {"mnuRemove_Parents_Code", "mnuRemove_Parents_Code2"})
        connect(menuItem(QString::fromLatin1(name)), &QAction::triggered, this,
                &Glavna::removeParentalCodeCommand);
}

void Glavna::deleteChannelCommand(bool removeEmptiedGroup) {
    window_kit::BusyCommand::pump();
    Deleted_Channel_Position = Data1->AbsolutePosition();
    const QString group = Data2->AbsolutePosition() >= 0
                              ? Data2->field(QStringLiteral("grupa")).toString()
                              : QString();
    const editing::Session session(Funkcije::Main_Database());
    const auto emptied = removeEmptiedGroup ? editing::Session::EmptiedGroup::Remove
                                            : editing::Session::EmptiedGroup::Keep;
    editing::Result result;
    if (selectionModes_.channels().deleteModeOn) {
        // The channel delete mode: the group's ticked channels go, and the mode ends with
        // every tick it set (the whole-playlist view shows ticks of other groups too).
        result = session.deleteTickedChannels(group, emptied);
        if (const editing::Result cleared = session.clearAllChannelTicks();
            result.ok && !cleared.ok) {
            result.ok = false;
            result.error = cleared.error;
        }
        selectionModes_.channelDeleteModeDone();
        playlist().refreshChannels();
        Nastavitve_Grida();
        applySelectionModes();
    } else if (Data1->AbsolutePosition() >= 0) {
        // The row the grid shows as current, by rowid: its own group closes up and is
        // recounted, whichever group the grid stands on.
        result =
            session.deleteChannels({Data1->model()->rowId(Data1->AbsolutePosition())}, emptied);
    } else if (!group.isEmpty()) {
        // No channel to delete (an empty group): the group is still closed up and
        // recounted, and the menu items remove it. Nothing of it is ticked.
        result = session.deleteTickedChannels(group, emptied);
    }
    Channel_Deleted = 1;
    if (!result.ok)
        prompter()->showError(result.error);
    if (result.groupsChanged)
        Kreiraj_Meni();
    // The group grid's row change that follows shows the group again, on the row before
    // the deleted one; a removed group's place is taken by the group that followed it.
    Data2->Refresh();
    Data2->setAbsolutePosition(Selected_Group_Position);
    Nastavitve_Grida_Grupa();
}

void Glavna::deleteGroupCommand() {
    if (Data2->RecordCount() == 0)
        return;
    if (Data2->AbsolutePosition() < 0) {
        prompter()->showMessage(mainText(17));
        return;
    }
    // Taken now: a row change raised by the refresh must not move it.
    const int position = Data2->AbsolutePosition();
    const qint64 rowid = Data2->model()->rowId(position);
    const bool ticked = selectionModes_.groups().deleteModeOn;
    window_kit::BusyCommand busy(this, window_kit::BusyCommand::Progress::Show);
    window_kit::BusyCommand::pump();

    const editing::Session session(Funkcije::Main_Database());
    const editing::Result result =
        ticked ? session.deleteTickedGroups() : session.deleteGroups({rowid});

    Data2->Refresh();
    // The group that followed the deleted one; past the last row, the first.
    Data2->setAbsolutePosition(position);
    Nastavitve_Grida_Grupa();
    Kreiraj_Meni();
    // The group delete mode ends, whether it was on or not.
    selectionModes_.groupDeleteModeDone();
    applySelectionModes();
    busy.end();
    if (!result.ok)
        prompter()->showError(result.error);
}
