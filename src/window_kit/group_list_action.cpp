#include "window_kit/group_list_action.h"

#include "controls/plain_tool_tip.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace window_kit {

namespace {

// As many rows as a menu of ordinary length shows; the rest scroll.
constexpr int kRowsInView = 20;
constexpr int kMinimumWidth = 220;
// Names measured exactly (shaped as they are drawn) among the widest by the quick sum.
constexpr int kNamesShaped = 16;

// The width of every name, cheaply enough for 167k names: each name's characters are
// summed from a table of advances (a shaped measure of every name would cost what the
// list is there to save), and the few widest by that sum are also measured as drawn. The
// sum leaves out kerning, so it is rather too wide than too narrow; a name wider than half
// the screen is still drawn shortened with "…", with its whole text as the row's tool tip.
int widestName(const QFontMetrics& metrics, const QStringList& names) {
    std::vector<int> advances(0x3000, -1);
    QHash<char16_t, int> otherAdvances;
    const auto advanceOf = [&](QChar c) {
        int* known =
            c.unicode() < advances.size() ? &advances[c.unicode()] : &otherAdvances[c.unicode()];
        if (*known < 0)
            *known = metrics.horizontalAdvance(c);
        return *known;
    };
    std::vector<std::pair<int, qsizetype>> sums;
    sums.reserve(std::size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        int sum = 0;
        bool simple = true;
        for (const QChar c : name) {
            // A character outside the basic plane is measured with its name as drawn.
            if (c.isSurrogate()) {
                simple = false;
                break;
            }
            sum += advanceOf(c);
        }
        sums.emplace_back(simple ? sum : metrics.horizontalAdvance(name), i);
    }
    const std::size_t shaped = std::min<std::size_t>(sums.size(), kNamesShaped);
    std::partial_sort(sums.begin(), sums.begin() + qsizetype(shaped), sums.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    int widest = 0;
    for (std::size_t i = 0; i < shaped; ++i)
        widest =
            std::max({widest, sums[i].first, metrics.horizontalAdvance(names.at(sums[i].second))});
    return widest;
}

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

// Rows as tall as menu items and their names where a menu puts its captions, so the list
// reads as the rest of the menu.
class MenuRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kIndent = 24;
    static constexpr int kExtraHeight = 8;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        return {size.width() + kIndent,
                std::max(size.height(), option.fontMetrics.height() + kExtraHeight)};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        indented.rect.adjust(kIndent, 0, 0, 0);
        // The whole row is marked, as a menu item is; the name is drawn from the indent.
        QStyleOptionViewItem row = option;
        row.text.clear();
        if (const QWidget* view = option.widget)
            view->style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &row, painter, view);
        indented.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, indented, index);
    }
};

} // namespace

GroupListAction::GroupListAction(QObject* parent)
    : QWidgetAction(parent), list_(new QListView), model_(new NamesModel(list_)) {
    list_->setModel(model_);
    list_->setItemDelegate(new MenuRowDelegate(list_));
    list_->setObjectName(QStringLiteral("groupList"));
    list_->setUniformItemSizes(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideRight);
    list_->setFrameShape(QFrame::NoFrame);
    // The row under a moving pointer is marked, as a menu marks its item (the view's own
    // `entered` is not used: it also comes after a scroll under a pointer that rests, and
    // would take the keys' choice away).
    list_->setMouseTracking(true);
    // Released, not pressed: a press that opened the menu must not choose.
    connect(list_, &QListView::clicked, this, &GroupListAction::choose);
    // A row marked by the keys scrolls the list under a pointer that rests: the tool tip
    // of the row that was under it would stand over another name.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (markingByPointer_)
            return;
        keysMarked_ = true;
        QToolTip::hideText();
    });
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    setDefaultWidget(list_);
}

void GroupListAction::setGroups(const QStringList& groups) {
    if (fitted_ && model_->stringList() == groups && fittedFont_ == list_->font())
        return;
    model_->setStringList(groups);
    fitToNames();
}

void GroupListAction::startAtTop() {
    list_->setCurrentIndex(QModelIndex());
    list_->clearSelection();
    list_->scrollToTop();
    // The keys belong to the menu until the list is entered again.
    list_->clearFocus();
}

QStringList GroupListAction::groups() const {
    return model_->stringList();
}

void GroupListAction::fitToNames() {
    const QFontMetrics metrics = list_->fontMetrics();
    const QStringList names = model_->stringList();
    fittedFont_ = list_->font();
    fitted_ = true;
    const int widest = std::max(kMinimumWidth, widestName(metrics, names));
    const QScreen* screen = list_->screen() ? list_->screen() : QGuiApplication::primaryScreen();
    const int widthAllowed = screen ? screen->availableGeometry().width() / 2 : 800;
    const int rowHeight = names.isEmpty() ? metrics.height() : list_->sizeHintForRow(0);
    const int rows = int(std::min<qsizetype>(names.size(), kRowsInView));
    list_->setFixedSize(std::min(widest + MenuRowDelegate::kIndent + 24 +
                                     list_->verticalScrollBar()->sizeHint().width(),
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

void GroupListAction::showToolTip(const QHelpEvent& help) {
    const QModelIndex under = list_->indexAt(help.pos());
    // After the keys marked a row, only a pointer that moves again asks for a tool tip.
    if (!under.isValid() || keysMarked_) {
        QToolTip::hideText();
        return;
    }
    // The whole name, in lines no wider than the list may grow (half the screen), so the
    // longest name fits the screen wherever the tip is placed. Shown as text, never read
    // as markup; it goes when the pointer leaves the row.
    const int width = controls::toolTipWidthAt(help.globalPos(), list_, kMinimumWidth);
    QToolTip::showText(help.globalPos(),
                       controls::plainToolTip(model_->stringList().at(under.row()), width),
                       list_->viewport(), list_->visualRect(under));
}

bool GroupListAction::eventFilter(QObject* watched, QEvent* event) {
    // The pointer on the list makes it the menu's active entry, which gives it the keys:
    // typed letters then go to a name, as arrow keys into the list already do.
    if (watched == list_->viewport() && event->type() == QEvent::Enter) {
        pointerAt_ = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
        keysMarked_ = false;
        list_->setFocus(Qt::MouseFocusReason);
    }
    // Only a pointer that really moved marks the row under it: a move reported where the
    // pointer already was (after a scroll, or a window change under it) keeps the row the
    // keys chose.
    if (watched == list_->viewport() && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QPoint at = move->globalPosition().toPoint();
        if (at != pointerAt_) {
            pointerAt_ = at;
            keysMarked_ = false;
            const QModelIndex under = list_->indexAt(move->position().toPoint());
            if (under.isValid() && under != list_->currentIndex()) {
                markingByPointer_ = true;
                list_->setCurrentIndex(under);
                markingByPointer_ = false;
            }
        }
    }
    if (watched == list_->viewport() && event->type() == QEvent::ToolTip) {
        showToolTip(*static_cast<QHelpEvent*>(event));
        return true;
    }
    // However the list got the keys, it is then the menu's one marked entry.
    if (watched == list_ && event->type() == QEvent::FocusIn) {
        // Reached by the arrow keys: the first name is marked, as the next item would be.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason &&
            !list_->currentIndex().isValid() && model_->rowCount() > 0)
            list_->setCurrentIndex(model_->index(0, 0));
        auto* menu = qobject_cast<QMenu*>(list_->parentWidget());
        if (menu && menu->activeAction() != this) {
            menu->setActiveAction(this);
            menu->update();
        }
    }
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
