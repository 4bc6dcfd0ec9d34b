#pragma once

#include <QAbstractListModel>
#include <QStringList>

class QComboBox;

namespace window_kit {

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

    // The first entry from `from` on whose text is `name`, letter case counting; -1 when
    // none is.
    int entryOf(const QString& name, int from = 0) const;
    // The first entry whose text equals `name` ignoring letter case; -1 when none does.
    int entryIgnoringCase(const QString& name) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList names_;
};

// Makes `box` list the entries of `names`, ready for a list of any length. A combo box
// measures every entry's text for its size before it is first laid out, and measures every
// row again before its list first pops up; with a hundred thousand group rows that is most
// of a second. So the rows are all one height (the list measures one of them), and the
// box's width is taken from the names at the top of the list, as the long group menus do.
// The box's current entry is lost; the caller chooses one.
void listGroupNames(QComboBox* box, GroupNamesModel* names);

} // namespace window_kit
