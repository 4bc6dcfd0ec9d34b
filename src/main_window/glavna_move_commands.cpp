// The main window's move commands: a channel or a group one step up or down, to the top
// or the bottom, and the same for the ticked rows. The ordering engine does the store
// work (each move one transaction, a channel's neighbours always inside its own group);
// this file guards on the grids, refreshes them and puts the current row back on the
// moved row.
#include "main_window/glavna.h"

#include "editing/moves.h"
#include "store/database.h"
#include "store/playlist_queries.h"
#include "store/settings.h"

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

} // namespace

void Glavna::wireMoveCommands() {
    auto on = [this](std::initializer_list<const char*> names, auto command) {
        for (const char* name : names) {
            if (QAction* action = menuItem(QString::fromLatin1(name)))
                connect(action, &QAction::triggered, this, command);
        }
    };
    using D = Direction;
    using F = MoveFrom;
    connect(cmdChannel_up, &CommandButton::Click, this, [this] { moveChannel(D::Up, F::Button); });
    connect(cmdChannel_down, &CommandButton::Click, this,
            [this] { moveChannel(D::Down, F::Button); });
    on({"mnuUp", "mnuMoveChannelUp2"}, [this] { moveChannel(D::Up, F::Menu); });
    on({"mnuDown", "mnuMoveChannelDown2"}, [this] { moveChannel(D::Down, F::Menu); });
    on({"mnuMultiselect_move_channel_up", "mnuMultiselect_move_channel_up2"},
       [this] { moveTickedChannels(D::Up, F::Menu); });
    on({"mnuMultiselect_move_channel_down", "mnuMultiselect_move_channel_down2"},
       [this] { moveTickedChannels(D::Down, F::Menu); });

    connect(cmdGroup_UP, &CommandButton::Click, this, [this] { moveGroup(D::Up, F::Button); });
    connect(cmdGroup_down, &CommandButton::Click, this, [this] { moveGroup(D::Down, F::Button); });
    on({"mnuMove_group_up2", "mnuMoveUpGroup"}, [this] { moveGroup(D::Up, F::Menu); });
    on({"mnuMove_group_down2", "mnuMoveDownGroup"}, [this] { moveGroup(D::Down, F::Menu); });

    on({"mnuMove_Channel_to_top", "mnuMove_Channel_to_top2"}, [this] { moveChannelToEnd(D::Up); });
    on({"mnuMove_Channel_to_bottom", "mnuMove_Channel_to_bottom2"},
       [this] { moveChannelToEnd(D::Down); });
    on({"mnuMove_group_top", "mnuMove_group_top2"}, [this] { moveGroupToEnd(D::Up); });
    on({"mnuMove_group_bottom", "mnuMove_group_bottom2"}, [this] { moveGroupToEnd(D::Down); });
    on({"mnuMultiselect_move_to_top", "mnuMultiselect_move_to_top2"},
       [this] { moveTickedChannelsToEnd(D::Up); });
    on({"mnuMultiselect_move_to_bottom", "mnuMultiselect_move_to_bottom2"},
       [this] { moveTickedChannelsToEnd(D::Down); });
    on({"mnuMultiselect_move_group_to_top", "mnuMultiselect_move_group_to_top2"},
       [this] { moveTickedGroupsToEnd(D::Up); });
    on({"mnuMultiselect_move_group_to_bottom", "mnuMultiselect_move_group_to_bottom2"},
       [this] { moveTickedGroupsToEnd(D::Down); });
}

bool Glavna::reportFailure(const editing::Result& result) {
    if (result.ok)
        return false;
    prompter()->showError(result.error);
    return true;
}

// The channel grid keeps what it showed (a group, or the whole playlist) and its current
// row follows the moved channel, wherever the move put it. When the move names the rows it
// renumbered, only those are put in place: a 100k-channel group is not read again. A group
// listed by name shows no move at all: it is listed in number order again, so the user
// sees where the channel went.
void Glavna::reselectChannel(qint64 rowid, int hint, const QList<qint64>& renumbered) {
    if (playlist_->showsChannelsByName())
        playlist_->showGroupChannels(
            Data2->AbsolutePosition() >= 0 ? Data2->field(QStringLiteral("grupa")) : QVariant());
    else if (renumbered.isEmpty())
        playlist_->refreshChannels();
    else
        playlist_->refreshMovedChannels(renumbered);
    const int row = Data1->rowOfId(rowid, hint);
    if (row >= 0)
        Data1->setAbsolutePosition(row);
}

// After a group move the group grid lists the groups in number order, with the moved
// group current.
void Glavna::showGroupsAfterMove(qint64 rowid, int hint) {
    playlist_->showGroupsByNumber();
    const int row = Data2->rowOfId(rowid, hint);
    if (row >= 0)
        Data2->setAbsolutePosition(row);
}

// The button moves the ticked channels of the current group when it has any, the menu
// items always the current channel. The first (last) row of the grid does not move up
// (down); in the whole-playlist view the engine also keeps a channel inside its group.
void Glavna::moveChannel(Direction direction, MoveFrom from) {
    if (from == MoveFrom::Button) {
        if (Data1->RecordCount() == 0)
            return;
        if (Data2->AbsolutePosition() >= 0 &&
            store::tickedChannelCount(db(), Data2->field(QStringLiteral("grupa")).toString()) > 0) {
            moveTickedChannels(direction, from);
            return;
        }
    }
    const int position = Data1->AbsolutePosition();
    const bool up = direction == Direction::Up;
    if (up ? position <= 0 : Data1->RecordCount() <= position + 1)
        return;
    const qint64 rowid = Data1->model()->rowId(position);
    const editing::ChannelStepResult result =
        up ? editing::Pozicija_Nova_Gore(db(), rowid) : editing::Pozicija_Nova_Dole(db(), rowid);
    if (reportFailure(result) || result.changedRows == 0)
        return;
    reselectChannel(rowid, up ? position - 1 : position + 1, result.renumbered);
}

// Shows the channel tick column; with ticked channels in the group grid's current group,
// moves them one step. The button leaves the first moved channel current, the menu items
// the group's first channel.
void Glavna::moveTickedChannels(Direction direction, MoveFrom from) {
    if (Data2->AbsolutePosition() < 0)
        return;
    const QString group = Data2->field(QStringLiteral("grupa")).toString();
    selectionModes_.showChannelTicks();
    applySelectionModes();
    if (store::tickedChannelCount(db(), group) == 0)
        return;
    const bool up = direction == Direction::Up;
    const editing::TickedStepResult result = up ? editing::Pozicija_Nova_Gore_Sve(db(), group)
                                                : editing::Pozicija_Nova_Dole_Sve(db(), group);
    if (reportFailure(result))
        return;
    // The place of the first moved channel is kept for the next run; a move that moved
    // nothing leaves the place an earlier move kept.
    const QString section =
        QString::fromLatin1(up ? Settings::Section::PozicijaUP : Settings::Section::PozicijaDown);
    if (const std::optional<int> first = result.firstPosition())
        Settings::Write_Position(section, *first);
    playlist_->showGroupChannels(group);
    if (from == MoveFrom::Button) {
        if (const std::optional<int> row = Settings::Position(section))
            Data1->setAbsolutePosition(*row);
    }
    selectionModes_.showChannelTicks();
    applySelectionModes();
}

void Glavna::moveGroup(Direction direction, MoveFrom from) {
    const int position = Data2->AbsolutePosition();
    const bool up = direction == Direction::Up;
    if (up ? position <= 0 : (position < 0 || Data2->RecordCount() <= position + 1))
        return;
    const qint64 rowid = Data2->model()->rowId(position);
    const editing::OrderingResult result = up ? editing::Pozicija_Nova_Gore_Grupa(db(), rowid)
                                              : editing::Pozicija_Nova_Dole_Grupa(db(), rowid);
    if (reportFailure(result) || result.changedRows == 0)
        return;
    showGroupsAfterMove(rowid, up ? position - 1 : position + 1);
    if (from == MoveFrom::Button)
        Kreiraj_Meni();
}

void Glavna::moveChannelToEnd(Direction direction) {
    const int position = Data1->AbsolutePosition();
    const bool top = direction == Direction::Up;
    if (top ? position <= 0 : Data1->RecordCount() <= position + 1)
        return;
    const qint64 rowid = Data1->model()->rowId(position);
    const editing::OrderingResult result =
        top ? editing::moveChannelToTop(db(), rowid) : editing::moveChannelToBottom(db(), rowid);
    if (reportFailure(result) || result.changedRows == 0)
        return;
    reselectChannel(rowid, top ? 0 : Data1->RecordCount() - 1);
}

void Glavna::moveGroupToEnd(Direction direction) {
    const int position = Data2->AbsolutePosition();
    const bool top = direction == Direction::Up;
    if (top ? position <= 0 : (position < 0 || Data2->RecordCount() <= position + 1))
        return;
    const qint64 rowid = Data2->model()->rowId(position);
    const editing::OrderingResult result =
        top ? editing::moveGroupToTop(db(), rowid) : editing::moveGroupToBottom(db(), rowid);
    if (reportFailure(result) || result.changedRows == 0)
        return;
    showGroupsAfterMove(rowid, top ? 0 : Data2->RecordCount() - 1);
    Kreiraj_Meni();
}

// Used twice: the first choice only shows the tick column, the second, with channels of
// the current group ticked, moves them as one block and clears every channel tick.
void Glavna::moveTickedChannelsToEnd(Direction direction) {
    if (Data1->RecordCount() == 0)
        return;
    selectionModes_.showChannelTicks();
    applySelectionModes();
    if (Data2->AbsolutePosition() < 0)
        return;
    const QString group = Data2->field(QStringLiteral("grupa")).toString();
    if (store::tickedChannelCount(db(), group) == 0)
        return;
    const editing::OrderingResult result = direction == Direction::Up
                                               ? editing::Premakni_Sve_Na_Vrh(db(), group)
                                               : editing::Premakni_Sve_Na_Dno(db(), group);
    if (reportFailure(result))
        return;
    playlist_->refreshChannels();
    applySelectionModes();
}

// The same for the groups; the group add, edit, order and delete items stay disabled until
// "Disable multiselect mode".
void Glavna::moveTickedGroupsToEnd(Direction direction) {
    if (Data2->RecordCount() == 0)
        return;
    selectionModes_.enterTickedGroupMove();
    applySelectionModes();
    if (store::tickedGroupCount(db()) == 0)
        return;
    const editing::OrderingResult result = direction == Direction::Up
                                               ? editing::Premakni_Sve_Na_Vrh_Grupa(db())
                                               : editing::Premakni_Sve_Na_Dno_Grupa(db());
    if (reportFailure(result))
        return;
    playlist_->showGroupsByNumber();
    applySelectionModes();
}
