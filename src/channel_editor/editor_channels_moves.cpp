// The channel editor's moves inside the shown group: one step up or down (the ticked
// channels as a block when the group has ticks), and to the top or the bottom.
#include "channel_editor/editor_channels.h"

#include "editing/moves.h"
#include "store/database.h"

#include <QTableView>

namespace {

// The tick column is the grid's first column. showTickColumn sets its width in twips and makes it
// visible.
constexpr int kTickColumn = 0;
constexpr int kTickColumnTwips = 400;

} // namespace

// Returns true after showing the error when the step failed, so each caller can stop with one
// test. A success shows nothing and returns false.
bool Editor_Channels::reportFailure(const editing::Result& result) {
    if (result.ok)
        return false;
    prompter()->showError(result.error);
    return true;
}

bool Editor_Channels::shownGroupHasTicks() const {
    // Stops at the first row whose "izberi" value is true. An empty group gives false.
    for (int row = 0; row < Data1->RecordCount(); ++row) {
        if (Data1->value(row, QStringLiteral("izberi")).toBool())
            return true;
    }
    return false;
}

void Editor_Channels::showTickColumn() {
    TDBGrid1->setColumnWidthTwips(kTickColumn, kTickColumnTwips);
    TDBGrid1->setColumnVisible(kTickColumn, true);
    // Scrolls to row 0 of the tick column so that the column comes into view.
    TDBGrid1->view()->scrollTo(TDBGrid1->view()->model()->index(0, kTickColumn));
}

// The grid shows the moved channel's group again, with that channel current wherever the
// move put it.
void Editor_Channels::followChannel(qint64 rowid, int hint) {
    refreshChannelGrid();
    // The hint is the row where the channel is expected. A negative result leaves the current row
    // where the refresh put it.
    const int row = Data1->rowOfId(rowid, hint);
    if (row >= 0)
        Data1->setAbsolutePosition(row);
}

void Editor_Channels::moveCurrentChannel(bool up) {
    Nastavitve_Grida();
    const int position = Data1->AbsolutePosition();
    // Nothing runs when there is no current row, when the first row would go up, or when the last
    // row would go down. For example, with 5 rows, position 4 cannot go down.
    if (position < 0 || (up ? position == 0 : position + 1 == Data1->RecordCount()))
        return;
    const qint64 rowid = Data1->model()->rowId(position);
    const editing::OrderingResult result =
        up ? editing::Pozicija_Nova_Gore(Funkcije::Main_Database(), rowid)
           : editing::Pozicija_Nova_Dole(Funkcije::Main_Database(), rowid);
    // A move that changed no rows also skips the grid refresh.
    if (reportFailure(result) || result.changedRows == 0)
        return;
    // The hint is the neighbouring row. A channel at position 3 moving up is first looked for at
    // row 2.
    followChannel(rowid, up ? position - 1 : position + 1);
}

void Editor_Channels::moveTickedOrCurrent(bool up) {
    if (!shownGroupHasTicks()) {
        moveCurrentChannel(up);
        return;
    }
    showTickColumn();
    // Remembers the current channel's rowid, or -1 with no current row, to find it again after the
    // refresh.
    const qint64 rowid =
        Data1->AbsolutePosition() >= 0 ? Data1->model()->rowId(Data1->AbsolutePosition()) : -1;
    const QString group = ComboGroup->currentText();
    const editing::TickedStepResult result =
        up ? editing::Pozicija_Nova_Gore_Sve(Funkcije::Main_Database(), group)
           : editing::Pozicija_Nova_Dole_Sve(Funkcije::Main_Database(), group);
    if (reportFailure(result))
        return;
    // The grid stays on the first channel the walk moved, or on the channel it showed.
    Data1->Refresh();
    // firstPosition is empty when the walk moved nothing. The grid then goes back to the
    // remembered channel.
    if (const std::optional<int> moved = result.firstPosition())
        Data1->setAbsolutePosition(*moved);
    else if (rowid >= 0)
        Data1->setAbsolutePosition(Data1->rowOfId(rowid));
    showTickColumn();
}

void Editor_Channels::mnuMove_Channel_to_top_Click() {
    const int position = Data1->AbsolutePosition();
    // The first row, or no current row at all, cannot go higher.
    if (position <= 0)
        return;
    const qint64 rowid = Data1->model()->rowId(position);
    const editing::OrderingResult result =
        editing::moveChannelToTop(Funkcije::Main_Database(), rowid);
    if (reportFailure(result))
        return;
    followChannel(rowid, 0);
}

void Editor_Channels::mnuMove_Channel_to_bottom_Click() {
    const int position = Data1->AbsolutePosition();
    if (position < 0 || position + 1 == Data1->RecordCount())
        return;
    const qint64 rowid = Data1->model()->rowId(position);
    const editing::OrderingResult result =
        editing::moveChannelToBottom(Funkcije::Main_Database(), rowid);
    if (reportFailure(result))
        return;
    // The hint is computed before followChannel refreshes, so it is the old last row.
    followChannel(rowid, Data1->RecordCount() - 1);
}
