/*
 * Builds the record sources behind a playlist's group and channel grids and reads them. Each show
 * call binds a source on the main connection and then refreshes, and each refresh ends with the
 * window's layout callback when one is set. Channel queries all start from channelSource(). The
 * partial refreshes place only the changed rows and fall back to a full read when they cannot.
 */
#include "window_kit/playlist_pane.h"

#include "store/database.h"
#include "store/group_list_order.h"
#include "store/playlist_queries.h"

#include <QVariant>

namespace window_kit {

PlaylistPane::PlaylistPane(store::TablePair tables, QObject* owner, QWidget* gridParent)
    : tables_(std::move(tables)), channelData_(new controls::DataSource(owner)),
      groupData_(new controls::DataSource(owner)), groupGrid_(new controls::DataGrid(gridParent)),
      channelGrid_(new controls::DataGrid(gridParent)) {
    // Column 0 of each grid is its tick column; the group columns are listed here, while the
    // channel columns come from the store's column list.
    groupGrid_->setColumns({QStringLiteral("izberi"), QStringLiteral("grupa"),
                            QStringLiteral("type"), QStringLiteral("count"),
                            QStringLiteral("broj")});
    groupGrid_->setTickColumn(0);
    groupGrid_->setDataSource(groupData_);

    channelGrid_->setColumns(
        QString::fromLatin1(store::tables::kChannelColumns).split(QLatin1Char(',')));
    channelGrid_->setTickColumn(0);
    channelGrid_->setDataSource(channelData_);
}

// Every channel query starts from this: the listed fields of the pair's channel table in number
// order, which callers then narrow or reorder.
controls::RecordSource PlaylistPane::channelSource() const {
    controls::RecordSource source;
    source.connection = QString::fromLatin1(Funkcije::kMainConnection);
    source.table = tables_.channels;
    source.fields =
        QStringList{QStringLiteral("izberi"),  QStringLiteral("grupa"), QStringLiteral("name"),
                    QStringLiteral("tvgname"), QStringLiteral("tvgid"), QStringLiteral("link"),
                    QStringLiteral("logo"),    QStringLiteral("broj"),  QStringLiteral("type")};
    source.orderBy = QStringLiteral("broj");
    return source;
}

void PlaylistPane::showAllChannels() {
    channelData_->setRecordSource(channelSource());
    refreshChannels();
}

void PlaylistPane::showGroupChannels(const QVariant& group, bool byName) {
    controls::RecordSource source = channelSource();
    // No current group reads as no value, which matches no channel.
    controls::pickRowsHolding(source, QStringLiteral("grupa"), group);
    if (byName)
        source.orderBy = QStringLiteral("name");
    channelData_->setRecordSource(source);
    refreshChannels();
}

void PlaylistPane::showCurrentGroupChannels() {
    const bool hasGroup = groupData_->AbsolutePosition() >= 0;
    showGroupChannels(hasGroup ? groupData_->field(QStringLiteral("grupa")) : QVariant());
}

// Read back from the bound source, so it holds only until the next show call binds another source.
bool PlaylistPane::showsChannelsByName() const {
    return channelData_->recordSource().orderBy == QLatin1String("name");
}

void PlaylistPane::showAllGroups() {
    showGroups(QString(store::kGroupListOrder));
}

void PlaylistPane::showGroupsByNumber() {
    showGroups(QStringLiteral("broj"));
}

// Groups are read from the pair's whole group table with no filter; only the order differs between
// showAllGroups and showGroupsByNumber.
void PlaylistPane::showGroups(const QString& orderBy) {
    controls::RecordSource source;
    source.connection = QString::fromLatin1(Funkcije::kMainConnection);
    source.table = tables_.groups;
    source.orderBy = orderBy;
    groupData_->setRecordSource(source);
    refreshGroups();
}

void PlaylistPane::refreshChannels() {
    channelData_->Refresh();
    if (layOutChannels_)
        layOutChannels_();
}

void PlaylistPane::refreshMovedChannels(const QList<qint64>& changed) {
    channelData_->placeChangedRows(changed);
    // Laid out as after any refresh, so the grid looks the same either way.
    if (layOutChannels_)
        layOutChannels_();
}

bool PlaylistPane::refreshShiftedChannels(const QList<qint64>& changed) {
    // One group in number order: no other row enters or leaves, and the shift keeps the
    // order of every channel but `changed`, which the model places.
    const controls::RecordSource& source = channelData_->recordSource();
    // Short-circuit order matters: placeRowsAfterShift is tried only once the source is known to
    // pick one group in number order.
    if (!controls::picksRowsHolding(source, QStringLiteral("grupa")) ||
        source.orderBy != QLatin1String("broj") || !channelData_->placeRowsAfterShift(changed))
        return false;
    if (layOutChannels_)
        layOutChannels_();
    return true;
}

// The rowid, not the position, names the group, since the refresh may reorder or drop rows; when
// the group is gone, -1 is returned and the position stays where the refresh left it.
qint64 PlaylistPane::refreshGroupsKeepingCurrent() {
    const int position = groupData_->AbsolutePosition();
    const qint64 rowid = position >= 0 ? groupData_->model()->rowId(position) : -1;
    refreshGroups();
    const int row = rowid >= 0 ? groupData_->rowOfId(rowid, position) : -1;
    if (row < 0)
        return -1;
    groupData_->setAbsolutePosition(row);
    return rowid;
}

void PlaylistPane::refreshGroupsNamed(const QStringList& names) {
    const int position = groupData_->AbsolutePosition();
    const qint64 rowid = position >= 0 ? groupData_->model()->rowId(position) : -1;
    // The named groups' rowids, from a connection fetched without opening it; an empty result or a
    // failed placement falls back to the full refresh.
    const QList<qint64> changed = store::groupRowids(
        QSqlDatabase::database(QString::fromLatin1(Funkcije::kMainConnection), false), names,
        tables_);
    if (changed.isEmpty() || !groupData_->model()->placeChangedRows(changed)) {
        refreshGroupsKeepingCurrent();
        return;
    }
    const int row = rowid >= 0 ? groupData_->rowOfId(rowid, position) : -1;
    // The current row moves only when placing shifted it, e.g. from row 3 to row 4 when a changed
    // group moved above it.
    if (row >= 0 && row != position)
        groupData_->setAbsolutePosition(row);
    if (layOutGroups_)
        layOutGroups_();
}

void PlaylistPane::refreshGroups() {
    groupData_->Refresh();
    if (layOutGroups_)
        layOutGroups_();
}

} // namespace window_kit
