#include "window_kit/busy_command.h"

#include "window_kit/working.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QShortcut>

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
// open.
class BusyInputFilter : public QObject {
public:
    static void ensureInstalled() {
        if (!instance_ && qApp) {
            instance_ = new BusyInputFilter();
            qApp->installEventFilter(instance_);
        }
    }
    static void removeWhenIdle() {
        if (instance_ && openCommands().isEmpty()) {
            if (qApp)
                qApp->removeEventFilter(instance_);
            delete instance_;
            instance_ = nullptr;
        }
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const bool close = event->type() == QEvent::Close && event->spontaneous();
        if (!close && !isUserInput(event->type()))
            return false;
        QWidget* widget = receiverWidget(receiver);
        if (!widget)
            return false;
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

private:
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

    static inline BusyInputFilter* instance_ = nullptr;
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
    BusyInputFilter::removeWhenIdle();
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
