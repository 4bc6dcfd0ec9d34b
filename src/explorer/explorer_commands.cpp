// The channel explorer's commands: group and channel navigation, moves and copies between
// the panes' groups, moves within a pane, deletes, selection modes, parental codes and the
// restores. Each runs one editing-session operation and refreshes what it changed.
#include "explorer/channel_explorer.h"

#include "editing/moves.h"
#include "editing/parental_code.h"
#include "editing/session.h"
#include "store/database.h"
#include "store/playlist_queries.h"
#include "store/settings.h"
#include "window_kit/dialogs/channel_dialogs.h"
#include "window_kit/parental_code_refusal.h"
#include "window_kit/remembered_row.h"
#include "window_kit/snapshot_restore.h"
#include "window_kit/texts.h"

namespace {

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// Puts the pane on the row holding `rowid`, else on `fallback` when it exists, else on
// its first row.
void standOn(ExplorerPane& pane, qint64 rowid, int fallback) {
    controls::DataSource* data = pane.data();
    int row = rowid >= 0 ? data->rowOfId(rowid, fallback) : -1;
    if (row < 0)
        row = fallback >= 0 && fallback < data->RecordCount() ? fallback : 0;
    if (data->RecordCount() > 0)
        data->setAbsolutePosition(row);
}

} // namespace

bool Channel_Explorer::reportFailure(bool ok, const QString& error) {
    if (!ok)
        prompter_->showError(error);
    return !ok;
}

void Channel_Explorer::refreshMainWindow(bool groupsChanged, const QStringList& touched) {
    window_kit::PlaylistPane& main = host_.playlist();
    main.refreshChannels();
    if (!groupsChanged && !touched.isEmpty())
        main.refreshGroupsNamed(touched);
    else
        main.refreshGroups();
    if (groupsChanged)
        host_.rebuildGroupMenus();
}

// --- Navigation -------------------------------------------------------------------------

void Channel_Explorer::selectGroup(ExplorerPane& pane) {
    pane.playlist->showGroupChannels(pane.group());
}

void Channel_Explorer::previousGroup(ExplorerPane& pane) {
    const int index = pane.combo->currentIndex();
    if (index <= 0)
        return;
    pane.combo->setCurrentIndex(index - 1);
    selectGroup(pane);
}

void Channel_Explorer::nextGroup(ExplorerPane& pane) {
    const int index = pane.combo->currentIndex();
    if (index + 1 >= pane.combo->count())
        return;
    pane.combo->setCurrentIndex(index + 1);
    selectGroup(pane);
}

void Channel_Explorer::goToChannel(ExplorerPane& pane, int step) {
    controls::DataSource* data = pane.data();
    const int count = data->RecordCount();
    const int position = data->AbsolutePosition();
    if (count == 0)
        return;
    if (step < 0 && position <= 0)
        return;
    if (step > 0 && position >= count - 1)
        return;
    switch (step) {
    case -2:
        data->setAbsolutePosition(0);
        break;
    case -1:
        data->setAbsolutePosition(position - 1);
        break;
    case 1:
        data->setAbsolutePosition(position + 1);
        break;
    default:
        data->setAbsolutePosition(count - 1);
        break;
    }
}

// --- Across the two groups --------------------------------------------------------------

void Channel_Explorer::moveBetweenPanes(int fromSide) {
    ExplorerPane& from = pane(fromSide);
    ExplorerPane& to = pane(1 - fromSide);
    const qint64 rowid = from.currentRowid();
    if (!from.hasRows() || rowid < 0)
        return;
    if (from.group() == to.group()) {
        prompter_->showMessage(mainText(fromSide == kLeft ? 145 : 146));
        return;
    }
    const int position = from.data()->AbsolutePosition();
    const bool ticked = from.ticksShown();
    const QString source = from.data()->field(QStringLiteral("grupa")).toString();
    // A group the move leaves empty is removed only when its channel stood on the pane's
    // first row, as the main window's move to group does; otherwise it stays, counted 0.
    const auto emptied = position == 0 ? editing::Session::EmptiedGroup::Remove
                                       : editing::Session::EmptiedGroup::Keep;
    const editing::Session session(db());
    const editing::Result result =
        ticked ? session.moveTickedChannelsToGroup(to.group(), QString(), emptied)
               : session.moveChannelsToGroup({rowid}, to.group(),
                                             editing::Session::Landing::ByNumber, emptied);
    reportFailure(result.ok, result.error);
    for (ExplorerPane& each : panes_)
        each.mode = ExplorerPane::Mode::None;
    for (ExplorerPane& each : panes_)
        setMode(each, ExplorerPane::Mode::None);
    if (result.groupsChanged)
        rebuildGroupLists();
    else
        refreshPanes();
    standOn(from, -1, position);
    Postavi_Poziciju_Kanala();
    refreshMainWindow(result.groupsChanged,
                      ticked ? QStringList() : QStringList{source, to.group()});
}

void Channel_Explorer::copyToGroup(ExplorerPane& pane, const QString& target) {
    const qint64 rowid = pane.currentRowid();
    if (!pane.hasRows() || rowid < 0 || target.isEmpty())
        return;
    const int position = pane.data()->AbsolutePosition();
    const editing::Session session(db());
    const bool ticked = pane.ticksShown();
    const editing::Result result =
        // Every ticked channel of the playlist, as the move between the panes takes them:
        // the copy clears every tick, so it must not leave ticked channels uncopied.
        ticked ? session.copyTickedChannelsToGroup(QString(), target)
               : session.copyChannelsToGroup({rowid}, target, editing::Session::Landing::AtEnd);
    if (reportFailure(result.ok, result.error))
        return;
    if (ticked)
        setMode(pane, ExplorerPane::Mode::None); // every tick is gone
    refreshPanes();
    standOn(pane, rowid, position);
    Postavi_Poziciju_Kanala();
    refreshMainWindow(result.groupsChanged, ticked ? QStringList() : QStringList{target});
    prompter_->showMessage(mainText(105));
}

// --- Selection modes ---------------------------------------------------------------------

void Channel_Explorer::setMode(ExplorerPane& pane, ExplorerPane::Mode mode) {
    pane.mode = mode;
    const bool none = mode == ExplorerPane::Mode::None;
    const bool moving = mode == ExplorerPane::Mode::MoveToGroup;
    const bool deleting = mode == ExplorerPane::Mode::Delete;
    const bool translated = !window_kit::languageFileName().isEmpty();
    const auto caption = [&](int key, const QString& design) {
        return translated || key == 69 || key == 76 || key == 71 ? mainText(key) : design;
    };
    pane.moveToGroupMode->setText(
        moving ? mainText(69)
               : caption(68, pane.side == 0 ? QStringLiteral("Multiselect move to group")
                                            : QStringLiteral("Multiselect move to Group")));
    pane.deleteMode->setText(
        deleting ? mainText(76)
                 : caption(74, pane.side == 0 ? QStringLiteral("Multiselect delete channels")
                                              : QStringLiteral("Multiselect delete Channels")));
    pane.selectAll->setText(caption(70, QStringLiteral("Select all")));
    pane.selectAllDelete->setVisible(deleting);
    // A mode disables what would act on the one current channel or on the other mode.
    pane.moveToGroupMode->setEnabled(!deleting);
    pane.deleteMode->setEnabled(!moving);
    pane.selectAll->setEnabled(!deleting);
    pane.toTop->setEnabled(none);
    pane.toBottom->setEnabled(none);
    for (controls::Gumb* button : {pane.up, pane.down, pane.add, pane.edit})
        button->setVisible(none);
    pane.remove->setVisible(!moving);
    pane.play->setVisible(!deleting);
    refreshPane(pane);
}

void Channel_Explorer::toggleMoveToGroupMode(ExplorerPane& pane) {
    if (!pane.hasRows() || pane.mode == ExplorerPane::Mode::Delete)
        return;
    if (pane.mode == ExplorerPane::Mode::MoveToGroup) {
        const editing::Result result = editing::Session(db()).clearChannelTicks(pane.group());
        reportFailure(result.ok, result.error);
        setMode(pane, ExplorerPane::Mode::None);
        return;
    }
    setMode(pane, ExplorerPane::Mode::MoveToGroup);
}

void Channel_Explorer::toggleDeleteMode(ExplorerPane& pane) {
    if (!pane.hasRows() || pane.mode == ExplorerPane::Mode::MoveToGroup)
        return;
    if (pane.mode == ExplorerPane::Mode::Delete) {
        const editing::Result result = editing::Session(db()).clearChannelTicks(pane.group());
        reportFailure(result.ok, result.error);
        setMode(pane, ExplorerPane::Mode::None);
        return;
    }
    setMode(pane, ExplorerPane::Mode::Delete);
}

void Channel_Explorer::selectAll(ExplorerPane& pane) {
    // Ticks the whole group, or clears it when the entry already says so.
    const bool tick = pane.selectAll->text() != mainText(71);
    const editing::Result result = editing::Session(db()).setChannelTicks(pane.group(), tick);
    if (reportFailure(result.ok, result.error))
        return;
    pane.selectAll->setText(mainText(tick ? 71 : 70));
    refreshPane(pane);
    pane.grid()->setColumnWidthTwips(0, 300);
    pane.grid()->setColumnVisible(0, true);
}

void Channel_Explorer::toggleTick(ExplorerPane& pane, int column, qint64 rowid) {
    if (column == 0)
        pane.data()->toggleTick(rowid);
}

// --- Within a pane -----------------------------------------------------------------------

void Channel_Explorer::deleteChannels(ExplorerPane& pane) {
    const qint64 rowid = pane.currentRowid();
    const int position = pane.data()->AbsolutePosition();
    const editing::Session session(db());
    const bool ticked = pane.mode == ExplorerPane::Mode::Delete;
    if (!ticked && rowid < 0)
        return;
    const editing::Result result =
        ticked ? session.deleteTickedChannels(pane.group()) : session.deleteChannels({rowid});
    reportFailure(result.ok, result.error);
    if (ticked)
        setMode(pane, ExplorerPane::Mode::None);
    refreshPane(pane);
    // The channel after the deleted one takes its place; after the last, the first row.
    standOn(pane, -1, position < pane.data()->RecordCount() ? position : 0);
    refreshMainWindow(result.groupsChanged);
}

void Channel_Explorer::moveOneStep(ExplorerPane& pane, bool up) {
    // With channels of the group ticked, the buttons move those.
    if (store::tickedChannelCount(db(), pane.group()) > 0) {
        moveTickedOneStep(pane, up, true);
        return;
    }
    const qint64 rowid = pane.currentRowid();
    if (rowid < 0)
        return;
    const int position = pane.data()->AbsolutePosition();
    const editing::OrderingResult result =
        up ? editing::Pozicija_Nova_Gore(db(), rowid) : editing::Pozicija_Nova_Dole(db(), rowid);
    if (reportFailure(result.ok, result.error))
        return;
    refreshPane(pane);
    standOn(pane, rowid, position);
}

void Channel_Explorer::moveToEnd(ExplorerPane& pane, bool top) {
    const qint64 rowid = pane.currentRowid();
    if (rowid < 0 || pane.mode != ExplorerPane::Mode::None)
        return;
    const editing::OrderingResult result =
        top ? editing::moveChannelToTop(db(), rowid) : editing::moveChannelToBottom(db(), rowid);
    if (reportFailure(result.ok, result.error))
        return;
    refreshPane(pane);
    standOn(pane, rowid, 0);
}

void Channel_Explorer::moveTickedOneStep(ExplorerPane& pane, bool up, bool fromButton) {
    const editing::TickedStepResult result =
        up ? editing::Pozicija_Nova_Gore_Sve(db(), pane.group())
           : editing::Pozicija_Nova_Dole_Sve(db(), pane.group());
    if (reportFailure(result.ok, result.error))
        return;
    // The place of the first channel moved is kept for the next run; a run that moved
    // nothing stands on the place an earlier one kept.
    const QString section =
        QString::fromLatin1(up ? Settings::Section::PozicijaUP : Settings::Section::PozicijaDown);
    if (const std::optional<int> first = result.firstNonZeroPosition())
        Settings::Write_Position(section, *first);
    refreshPane(pane);
    // The ticks stay, so they stay in sight.
    pane.grid()->setColumnWidthTwips(0, 400);
    pane.grid()->setColumnVisible(0, true);
    if (!fromButton)
        return; // the refresh left the first row current
    if (const std::optional<int> row = Settings::Position(section))
        standOn(pane, -1, *row);
}

void Channel_Explorer::moveTickedToEnd(ExplorerPane& pane, bool top) {
    if (!pane.hasRows())
        return;
    // With nothing ticked the command only shows the tick column, so channels can be ticked.
    if (store::tickedChannelCount(db(), pane.group()) == 0) {
        pane.grid()->setColumnWidthTwips(0, 400);
        pane.grid()->setColumnVisible(0, true);
        return;
    }
    const editing::OrderingResult result = top ? editing::Premakni_Sve_Na_Vrh(db(), pane.group())
                                               : editing::Premakni_Sve_Na_Dno(db(), pane.group());
    if (reportFailure(result.ok, result.error))
        return;
    // Every tick is gone with the move; the refresh leaves the pane on its first row.
    refreshPane(pane);
    standOn(pane, -1, 0);
}

// --- Parental codes ----------------------------------------------------------------------

void Channel_Explorer::addParentalCode(ExplorerPane& pane) {
    if (!pane.hasRows())
        return;
    const QString typed = prompter_->askText(mainText(87), QString(), QString());
    if (typed.trimmed().isEmpty())
        return; // cancelled, or nothing typed
    if (const QString refusal = window_kit::parentalCodeRefusal(typed); !refusal.isEmpty()) {
        prompter_->showMessage(refusal);
        return;
    }
    const editing::Result result = editing::Session(db()).setGroupParentalCode(pane.group(), typed);
    if (reportFailure(result.ok, result.error))
        return;
    prompter_->showMessage(mainText(20));
}

void Channel_Explorer::removeParentalCode(ExplorerPane& pane) {
    if (!pane.hasRows())
        return;
    const editing::Result result =
        editing::Session(db()).setGroupParentalCode(pane.group(), QString());
    if (reportFailure(result.ok, result.error))
        return;
    prompter_->showMessage(mainText(20));
}

// --- Channel dialogs ---------------------------------------------------------------------

void Channel_Explorer::addChannel(ExplorerPane& pane) {
    if (!pane.hasRows())
        return;
    dialogPane_ = &pane;
    auto* dialog = new window_kit::Add_channel(this, *this, *prompter_, db(), pane.group(),
                                               pane.combo->currentIndex());
    dialog->showModal();
}

void Channel_Explorer::editChannel(ExplorerPane& pane) {
    if (!pane.hasRows())
        return;
    // The dialog edits the pane's own current row, by its rowid.
    dialogPane_ = &pane;
    auto* dialog = new window_kit::Edit_Channel(this, *this, *prompter_, db(), pane.currentRowid(),
                                                pane.data()->AbsolutePosition(), -1);
    dialog->showModal();
}

// --- The row last made current ----------------------------------------------------------

void Channel_Explorer::rowChanged(ExplorerPane& pane) {
    if (closing_)
        return;
    // Both grids note the row that became current last, for the grids of other windows.
    window_kit::rememberChannelRow(*pane.grid());
    const controls::DataSource* data = pane.data();
    if (data->AbsolutePosition() >= 0)
        emit channelRowChanged(data->field(QStringLiteral("broj")).toInt(),
                               data->AbsolutePosition(),
                               data->field(QStringLiteral("grupa")).toString());
}

void Channel_Explorer::Postavi_Poziciju_Kanala() {
    window_kit::returnToRememberedChannelRow(*pane(kLeft).grid());
}

// --- Player and restores -----------------------------------------------------------------

void Channel_Explorer::playChannel(ExplorerPane& pane) {
    const qint64 rowid = pane.currentRowid();
    if (!pane.hasRows() || rowid < 0)
        return;
    emit playRequested(rowid, pane.group());
}

void Channel_Explorer::Restore() {
    window_kit::restoreLoadSnapshot(*prompter_, host_, [this] { rebuildGroupLists(); });
}

void Channel_Explorer::cmdChannel_undo2_Click() {
    Restore();
    refreshPane(pane(kLeft));
}

void Channel_Explorer::cmdLast_undo_Click() {
    if (!store::anySlotHoldsAPlaylist(db())) {
        prompter_->showMessage(mainText(21));
        return;
    }
    emit slotRestoreRequested();
}

void Channel_Explorer::Restore_Backup() {
    for (ExplorerPane& each : panes_) {
        each.combo->setCurrentIndex(-1); // both panes start again on the first group
        setMode(each, ExplorerPane::Mode::None);
    }
    rebuildGroupLists();
    refreshMainWindow(true);
}
