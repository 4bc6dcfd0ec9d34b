#pragma once

#include "controls/data_grid.h"
#include "controls/data_source.h"
#include "store/table_names.h"

#include <QString>
#include <QVariant>

#include <functional>

class QObject;
class QWidget;

namespace window_kit {

// One playlist in two grids: the group grid and the channel grid, each over a data source
// of its own, both bound to one table pair of the main store (the open playlist, the merge
// source, ...). The pane builds the record sources; the window places the grids and lays
// their columns out after every refresh.
class PlaylistPane {
public:
    // The data sources are children of `owner`, the grids of `gridParent`.
    PlaylistPane(store::TablePair tables, QObject* owner, QWidget* gridParent);

    const store::TablePair& tables() const { return tables_; }
    controls::DataGrid* channelGrid() const { return channelGrid_; }
    controls::DataGrid* groupGrid() const { return groupGrid_; }
    controls::DataSource* channelData() const { return channelData_; }
    controls::DataSource* groupData() const { return groupData_; }

    // Lays the columns of a grid out; called after every refresh of its data source.
    void setChannelLayout(std::function<void()> layOut) { layOutChannels_ = std::move(layOut); }
    void setGroupLayout(std::function<void()> layOut) { layOutGroups_ = std::move(layOut); }

    // Channel grid: every channel, ordered by number.
    void showAllChannels();
    // Channel grid: the channels of `group` (bound as a value), ordered by name or by number.
    void showGroupChannels(const QVariant& group, bool byName = false);
    // Channel grid: the channels of the group grid's current group in number order, as the
    // group grid's row change shows them; no channel when the group grid has no current row.
    void showCurrentGroupChannels();
    // Whether the channel grid lists its group by name (after a click on the name heading).
    bool showsChannelsByName() const;
    // Group grid: every group, ordered by kind, then number.
    void showAllGroups();
    // Group grid: every group in number order, as the group moves leave it.
    void showGroupsByNumber();

    // Runs the data source's statement again and lays its grid out; the binding stays.
    void refreshChannels();
    void refreshGroups();
    // Refreshes the group grid and puts it back on the group it stood on (by rowid); the
    // rowid of that group, -1 when there was none or it is gone.
    qint64 refreshGroupsKeepingCurrent();
    // After a move or copy that changed, of the group rows, only the counts and kinds of the
    // groups `names`: the group grid reads just their rows again (and puts them in place
    // should their kind have moved them) and stays on the group it stood on. Everything is
    // read again, as refreshGroupsKeepingCurrent() does, when that cannot be done.
    void refreshGroupsNamed(const QStringList& names);
    // After a move that renumbered the channels `changed` only: the channel grid shows
    // what refreshChannels() would, putting just those rows in place when it can.
    void refreshMovedChannels(const QList<qint64>& changed);
    // After a one-channel move or copy to a group that changed the channels `changed` and
    // shifted the numbers of others: when the channel grid lists one group in number order,
    // it shows what refreshChannels() would, reading again only the rows it shows. False,
    // with nothing done, when it lists something else or the rows cannot be placed.
    bool refreshShiftedChannels(const QList<qint64>& changed);

private:
    controls::RecordSource channelSource() const;
    void showGroups(const QString& orderBy);

    store::TablePair tables_;
    controls::DataSource* channelData_;
    controls::DataSource* groupData_;
    // Made in this order, so the group grid comes first in the focus chain.
    controls::DataGrid* groupGrid_;
    controls::DataGrid* channelGrid_;
    std::function<void()> layOutChannels_;
    std::function<void()> layOutGroups_;
};

} // namespace window_kit
