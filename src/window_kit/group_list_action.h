#pragma once

#include <QFont>
#include <QPoint>
#include <QStringList>
#include <QWidgetAction>

class QHelpEvent;
class QListView;
class QModelIndex;
class QStringListModel;

namespace window_kit {

// A menu entry that shows a long list of group names as one scrolling list inside the menu:
// a plain menu would need one item per name, and Qt builds and measures every one of them
// before the menu first shows. The list draws only the rows in view, scrolls by wheel, page
// keys and scroll bar, and goes to a name as its first letters are typed.
class GroupListAction : public QWidgetAction {
    Q_OBJECT
public:
    explicit GroupListAction(QObject* parent);

    void setGroups(const QStringList& groups);
    QStringList groups() const;

    // As a menu opens: at the top, no name marked.
    void startAtTop();

    // The list widget, for the tests that click its rows as a user does.
    QListView* list() const { return list_; }

signals:
    // The user chose the name of `row` (clicked it, or pressed Enter on it).
    void rowChosen(int row, const QString& group);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(const QModelIndex& index);
    void fitToNames();
    void showToolTip(const QHelpEvent& help);

    QListView* list_;
    QStringListModel* model_;
    // Where the pointer was last seen over the list, to tell real motion from a repeat.
    QPoint pointerAt_{-1, -1};
    // The pointer is marking the row under it (not the keys).
    bool markingByPointer_ = false;
    // The keys marked a row since the pointer last moved.
    bool keysMarked_ = false;
    // The font the width was worked out for.
    QFont fittedFont_;
    bool fitted_ = false;
};

} // namespace window_kit
