/*
 * Serves one shared list of group names to Qt views as a flat, read-only list: setNames swaps the
 * whole list inside a model reset, and rows map one-to-one onto entries.
 */
#include "channel_editor/group_names_model.h"

#include <utility>

namespace channel_editor {

void GroupNamesModel::setNames(QStringList names) {
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
}

int GroupNamesModel::rowCount(const QModelIndex& parent) const {
    // Only the root has rows; any valid parent is an entry, and entries have no children.
    return parent.isValid() ? 0 : int(names_.size());
}

QVariant GroupNamesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= names_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return names_.at(index.row());
    return {};
}

Qt::ItemFlags GroupNamesModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

} // namespace channel_editor
