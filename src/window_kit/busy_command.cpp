#include "window_kit/busy_command.h"

#include "window_kit/working.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QShortcut>
#include <QStyleHints>

#include <optional>

namespace window_kit {

namespace {

// The commands open now, innermost last.
QList<BusyCommand*>& openCommands() {
    static QList<BusyCommand*> commands;
    return commands;
}

// What the user gives to a window: each of these may start or steer a command.
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The window a widget belongs to as the user sees it: a popup menu belongs to the window
// whose menu bar or widget opened it.
QWidget* userWindow(QWidget* widget) {
    while (widget && widget->isWindow() && widget->windowType() == Qt::Popup &&
           widget->parentWidget())
        widget = widget->parentWidget();
    return widget ? widget->window() : nullptr;
}

// The widget an event's receiver stands for: itself, or the widget a shortcut or an
// action lives in.
QWidget* receiverWidget(QObject* receiver) {
    if (receiver->isWidgetType())
        return static_cast<QWidget*>(receiver);
    if (auto* shortcut = qobject_cast<QShortcut*>(receiver))
        return qobject_cast<QWidget*>(shortcut->parent());
    if (auto* action = qobject_cast<QAction*>(receiver)) {
        for (QObject* object : action->associatedObjects()) {
            if (object->isWidgetType())
                return static_cast<QWidget*>(object);
        }
    }
    return nullptr;
}

} // namespace

// Drops the input aimed at a busy window, for the whole application, while any command is
// open. Once installed it stays: a press it dropped must not pair, after the command, with
// the user's next press at that spot into a double click (Qt counts every press it was
// given, dropped or not), so such a double click is handed on as the single press it is.
class BusyInputFilter : public QObject {
public:
    using QObject::QObject;

    static void ensureInstalled() {
        // The application owns it, and the pointer empties when the application goes.
        if (!instance_ && qApp) {
            instance_ = new BusyInputFilter(qApp);
            qApp->installEventFilter(instance_);
        }
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (handedOn_ && event->type() == QEvent::MouseMove && event->spontaneous())
            forgetHandedOnPressWhenMovedAway(static_cast<QMouseEvent*>(event));
        const bool close = event->type() == QEvent::Close && event->spontaneous();
        if (!close && !isUserInput(event->type()))
            return false;
        QWidget* widget = receiverWidget(receiver);
        if (!widget)
            return false;
        const bool dropped = drops(widget, event, close);
        if (!event->spontaneous())
            return dropped;
        if (event->type() == QEvent::MouseButtonPress) {
            auto* press = static_cast<QMouseEvent*>(event);
            lastPressDropped_ = dropped;
            lastPressButton_ = press->button();
            if (!dropped && doubleClickAfterHandedOnPress(widget, press))
                return true;
            handedOn_.reset();
        } else if (event->type() == QEvent::MouseButtonDblClick && !dropped) {
            return pressInsteadOfDoubleClick(widget, static_cast<QMouseEvent*>(event));
        }
        return dropped;
    }

private:
    // Whether `event` is kept from `widget`: aimed at a busy window, and not at one of the
    // widgets its command keeps live.
    static bool drops(QWidget* widget, QEvent* event, bool close) {
        BusyCommand* command = commandOver(widget);
        if (!command)
            return false;
        if (close) {
            event->ignore();
            if (command->closeRefused_)
                command->closeRefused_();
            return true;
        }
        for (const QPointer<QWidget>& live : command->live_) {
            if (live && (live == widget || live->isAncestorOf(widget)))
                return false;
        }
        event->ignore();
        return true;
    }

    // A double click whose first press was dropped is the first press of its own: the
    // widget gets that press instead. True when it did.
    bool pressInsteadOfDoubleClick(QWidget* widget, QMouseEvent* doubleClick) {
        const bool pairsWithDropped =
            lastPressDropped_ && lastPressButton_ == doubleClick->button();
        lastPressDropped_ = false;
        if (!pairsWithDropped)
            return false;
        handOn(widget, doubleClick, QEvent::MouseButtonPress);
        handedOn_ = HandedOnPress{doubleClick->timestamp(), doubleClick->globalPosition(),
                                  doubleClick->button()};
        return true;
    }

    // Qt has already paired the press handed on with the dropped one, so it does not pair
    // the user's next press with it: that press, when quick and close enough, makes the
    // double click here. True when it did.
    bool doubleClickAfterHandedOnPress(QWidget* widget, QMouseEvent* press) {
        if (!handedOn_ || handedOn_->button != press->button())
            return false;
        const bool pairs = press->timestamp() - handedOn_->timestamp <
                               ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
                           closeToHandedOnPress(press);
        handedOn_.reset();
        if (pairs)
            handOn(widget, press, QEvent::MouseButtonDblClick);
        return pairs;
    }

    bool closeToHandedOnPress(const QMouseEvent* event) const {
        const QPointF moved = event->globalPosition() - handedOn_->globalPosition;
        return moved.manhattanLength() <= QGuiApplication::styleHints()->mouseDoubleClickDistance();
    }

    // As Qt does: a pointer moved away between two presses makes them two clicks.
    void forgetHandedOnPressWhenMovedAway(const QMouseEvent* move) {
        if (!closeToHandedOnPress(move))
            handedOn_.reset();
    }

    // Sends `widget` the event `type` for the button and place of `given`.
    static void handOn(QWidget* widget, const QMouseEvent* given, QEvent::Type type) {
        QMouseEvent event(type, given->position(), given->scenePosition(), given->globalPosition(),
                          given->button(), given->buttons(), given->modifiers(),
                          given->pointingDevice());
        event.setTimestamp(given->timestamp());
        QCoreApplication::sendEvent(widget, &event);
    }

    // The innermost open command on the window `widget` lies in.
    static BusyCommand* commandOver(QWidget* widget) {
        QWidget* window = userWindow(widget);
        const QList<BusyCommand*>& commands = openCommands();
        for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
            if ((*it)->window_ && userWindow((*it)->window_) == window)
                return *it;
        }
        return nullptr;
    }

    // A press that Qt paired with a dropped one, handed on as a single press.
    struct HandedOnPress {
        quint64 timestamp;
        QPointF globalPosition;
        Qt::MouseButton button;
    };

    bool lastPressDropped_ = false;
    Qt::MouseButton lastPressButton_ = Qt::NoButton;
    std::optional<HandedOnPress> handedOn_;
    static inline QPointer<BusyInputFilter> instance_;
};

BusyCommand::BusyCommand(QWidget* window, Progress progress) : window_(window) {
    if (window_) {
        wasEnabled_ = window_->isEnabled();
        disabled_ = true;
        window_->setEnabled(false);
    }
    begin();
    if (progress == Progress::Show) {
        progress_ = true;
        Working::Open();
    }
}

BusyCommand::BusyCommand(QWidget* window, QList<QWidget*> live) : window_(window) {
    for (QWidget* widget : live)
        live_ << widget;
    begin();
}

BusyCommand::~BusyCommand() {
    end();
}

void BusyCommand::begin() {
    openCommands().append(this);
    BusyInputFilter::ensureInstalled();
}

Working* BusyCommand::working() const {
    return progress_ ? Working::instance() : nullptr;
}

void BusyCommand::end() {
    if (ended_)
        return;
    ended_ = true;
    // Input given while the command ran may still be held by the window system: it is let
    // through here, while the window is still marked busy, and so dropped.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    openCommands().removeOne(this);
    if (disabled_ && window_)
        window_->setEnabled(wasEnabled_);
    if (progress_)
        Working::Close();
}

void BusyCommand::pump(int maxMs) {
    bool live = false;
    for (const BusyCommand* command : openCommands())
        live = live || !command->live_.isEmpty();
    // A live Cancel needs the user's click; the filter keeps every other input out.
    const QEventLoop::ProcessEventsFlags flags =
        live ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
    if (maxMs > 0)
        QCoreApplication::processEvents(flags, maxMs);
    else
        QCoreApplication::processEvents(flags);
}

} // namespace window_kit
