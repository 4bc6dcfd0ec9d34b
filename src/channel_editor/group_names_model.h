#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace channel_editor {

// The entries of a group list, read-only: one text per entry and nothing else, as a list
// filled with addItem(text) holds. Several lists that show the same entries share one, so
// a playlist's tens of thousands of group rows are read once and held once instead of one
// item object per entry per list.
class GroupNamesModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every entry at once; the lists that show the model lose their current entry.
    void setNames(QStringList names);
    const QStringList& names() const { return names_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList names_;
};

} // namespace channel_editor
