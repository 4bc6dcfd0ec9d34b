#include "window_kit/group_list_action.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>

#include <algorithm>

namespace window_kit {

namespace {

// As many rows as a menu of ordinary length shows; the rest scroll.
constexpr int kRowsInView = 20;
// The width is taken from the names at the top of the list: measuring every name of a
// very long list would cost what the list is there to save. A longer name is drawn
// shortened with "…", and its whole text shows as the row's tool tip.
constexpr int kNamesMeasured = 500;
constexpr int kMinimumWidth = 220;

// The model of the list: the names as they stand, each with its whole text as tool tip.
class NamesModel : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    QVariant data(const QModelIndex& index, int role) const override {
        return QStringListModel::data(index, role == Qt::ToolTipRole ? Qt::DisplayRole : role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
};

} // namespace

GroupListAction::GroupListAction(QObject* parent)
    : QWidgetAction(parent), list_(new QListView), model_(new NamesModel(list_)) {
    list_->setModel(model_);
    list_->setObjectName(QStringLiteral("groupList"));
    list_->setUniformItemSizes(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideRight);
    list_->setFrameShape(QFrame::NoFrame);
    // The row under the pointer is marked, as a menu marks its item.
    list_->setMouseTracking(true);
    connect(list_, &QListView::entered, list_,
            [this](const QModelIndex& index) { list_->setCurrentIndex(index); });
    // Released, not pressed: a press that opened the menu must not choose.
    connect(list_, &QListView::clicked, this, &GroupListAction::choose);
    list_->installEventFilter(this);
    setDefaultWidget(list_);
}

void GroupListAction::setGroups(const QStringList& groups) {
    if (model_->stringList() != groups)
        model_->setStringList(groups);
    fitToNames();
}

QStringList GroupListAction::groups() const {
    return model_->stringList();
}

void GroupListAction::fitToNames() {
    const QFontMetrics metrics = list_->fontMetrics();
    const QStringList names = model_->stringList();
    int widest = kMinimumWidth;
    for (qsizetype i = 0; i < std::min<qsizetype>(names.size(), kNamesMeasured); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(names.at(i)));
    const QScreen* screen = list_->screen() ? list_->screen() : QGuiApplication::primaryScreen();
    const int widthAllowed = screen ? screen->availableGeometry().width() / 2 : 800;
    const int rowHeight = std::max(list_->sizeHintForRow(0), metrics.height() + 4);
    const int rows = int(std::min<qsizetype>(names.size(), kRowsInView));
    list_->setFixedSize(std::min(widest + 24 + list_->verticalScrollBar()->sizeHint().width(),
                                 std::max(widthAllowed, kMinimumWidth)),
                        std::max(rows, 1) * rowHeight + 2 * list_->frameWidth());
}

void GroupListAction::choose(const QModelIndex& index) {
    if (!index.isValid())
        return;
    const int row = index.row();
    const QString group = model_->stringList().at(row);
    // A name is chosen as a menu item is: every open menu closes first.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    emit rowChosen(row, group);
}

bool GroupListAction::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose(list_->currentIndex());
            return true;
        }
    }
    return QWidgetAction::eventFilter(watched, event);
}

} // namespace window_kit
