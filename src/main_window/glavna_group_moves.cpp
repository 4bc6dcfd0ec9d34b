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
    const editing::Result result =
        channelTickColumnShown()
            ? session.moveTickedChannelsToGroup(target, wholePlaylistTicks ? QString() : source,
                                                emptied)
            : session.moveChannelsToGroup({Data1->model()->rowId(Data1->AbsolutePosition())},
                                          target, editing::Session::Landing::ByNumber, emptied);
    if (!result.ok)
        prompter()->showError(result.error);
    if (result.groupsChanged)
        Kreiraj_Meni();
    // The group grid's row change shows the current group's channels again and ends a
    // channel selection mode; after a removed group it stands on its first row.
    Data2->Refresh();
    if (!result.groupsChanged)
        Data2->setAbsolutePosition(Selected_Group_Position);
    Nastavitve_Grida_Grupa();
    Isklopi_Funkcije(1);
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
    const bool ticked = channelTickColumnShown();
    const editing::Result result =
        ticked ? session.copyTickedChannelsToGroup(source, target)
               : session.copyChannelsToGroup({Data1->model()->rowId(Data1->AbsolutePosition())},
                                             target, editing::Session::Landing::AtEnd);
    if (ticked) {
        // Every tick is gone: the layout hides the tick column and the channel tools
        // come back.
        playlist().refreshChannels();
        Nastavitve_Grida();
        showChannelTools();
    }
    Data2->Refresh();
    Data2->setAbsolutePosition(Selected_Group_Position);
    Nastavitve_Grida_Grupa();
    if (result.ok)
        prompter()->showMessage(window_kit::languageText(QStringLiteral("Main"), 105));
    else
        prompter()->showError(result.error);
    Isklopi_Funkcije(1);
}
