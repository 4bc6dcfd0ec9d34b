#include "window_kit/group_names_model.h"

#include "store/unicode_collation.h"
#include "window_kit/group_menu.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QProxyStyle>
#include <QStyleFactory>

#include <algorithm>
#include <utility>

namespace window_kit {

namespace {

// The names measured for a box's width: measuring every name of a very long list would
// cost what the shared list is there to save.
constexpr int kNamesMeasured = 500;

// Beyond this many entries a box that is not typed into opens its list below itself, as a
// box that is typed into does, instead of as a menu over itself: Qt widens such a menu to
// its widest entry, which it finds by measuring every entry each time the list opens. The
// same count at which the group menus turn into a scrolling list.
constexpr qsizetype kMostMenuEntries = GroupMenu::kMostItems;

// The program's style, except that a box's list never opens as a menu.
class ListBelowStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

void GroupNamesModel::setNames(QStringList names) {
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
}

int GroupNamesModel::entryOf(const QString& name, int from) const {
    return int(names_.indexOf(name, std::max(from, 0)));
}

int GroupNamesModel::entryIgnoringCase(const QString& name) const {
    for (qsizetype entry = 0; entry < names_.size(); ++entry) {
        if (store::compareIgnoringCase(names_.at(entry), name) == 0)
            return int(entry);
    }
    return -1;
}

int GroupNamesModel::rowCount(const QModelIndex& parent) const {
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

void listGroupNames(QComboBox* box, GroupNamesModel* names) {
    if (auto* view = qobject_cast<QListView*>(box->view()))
        view->setUniformItemSizes(true);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (box->model() != names)
        box->setModel(names);
    const bool listBelow = names->rowCount() > kMostMenuEntries;
    auto* ownStyle = dynamic_cast<ListBelowStyle*>(box->style());
    if (listBelow && ownStyle == nullptr) {
        ownStyle = new ListBelowStyle(QStyleFactory::create(QApplication::style()->name()));
        ownStyle->setParent(box);
        box->setStyle(ownStyle);
    } else if (!listBelow && ownStyle != nullptr) {
        box->setStyle(nullptr);
        delete ownStyle;
    }
    const QFontMetrics metrics = box->fontMetrics();
    int widest = 0;
    const QStringList& shown = names->names();
    for (qsizetype i = 0; i < std::min<qsizetype>(shown.size(), kNamesMeasured); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(shown.at(i)));
    // The box's size is counted in widths of "X".
    const int letter = std::max(metrics.horizontalAdvance(QLatin1Char('X')), 1);
    box->setMinimumContentsLength((widest + letter - 1) / letter);
}

} // namespace window_kit
