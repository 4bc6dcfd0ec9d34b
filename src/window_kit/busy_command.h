#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace window_kit {

class Working;

// A command running in a window, from its start to its end: what keeps the user's input
// out of it. While one is open:
// - the window's commands are disabled (the whole window, unless the command keeps some
//   widgets live, such as a loading panel's Cancel; then the caller has locked the rest);
// - input aimed at the window (mouse, wheel, keys, shortcuts, context menus, touch, drops)
//   is dropped, except on its live widgets, and a close request is refused;
// - pump() is the only way events run: windows repaint and timers tick, but no user input
//   reaches a command.
// Qt's event loops that exclude user input do not drop it: the window system holds it and
// hands it to the next loop that takes input. end() therefore lets that held input through
// while the window is still marked busy, so it is dropped here, before the window is
// enabled again, and never replayed into the finishing command or the next one.
// Commands may nest (a command that calls another's steps); each restores only what it
// changed itself.
class BusyCommand {
public:
    enum class Progress { None, Show };

    // Disables `window` and marks it busy; with Progress::Show also opens the progress
    // window (closed again by end()).
    explicit BusyCommand(QWidget* window, Progress progress = Progress::None);
    // Marks `window` busy without disabling it: only the `live` widgets (and what lies in
    // them) take input; the caller locks the window's other commands.
    BusyCommand(QWidget* window, QList<QWidget*> live);
    ~BusyCommand();

    BusyCommand(const BusyCommand&) = delete;
    BusyCommand& operator=(const BusyCommand&) = delete;

    // The progress window this command opened, else null.
    Working* working() const;

    // Told of a close request refused during the command (a window that stops its command
    // on the close box and closes after it).
    void onCloseRefused(std::function<void()> handler) { closeRefused_ = std::move(handler); }

    // Ends the command: the input held for the window is dropped, the window is enabled
    // again when this command disabled it, and the progress window closes. Only the first
    // call acts; the destructor calls it.
    void end();

    // Lets pending events run for up to `maxMs` milliseconds (0: what is pending), without
    // user input; while a command keeps live widgets, input reaches those widgets only.
    static void pump(int maxMs = 0);

private:
    friend class BusyInputFilter;
    void begin();

    QPointer<QWidget> window_;
    QList<QPointer<QWidget>> live_;
    bool disabled_ = false;
    bool wasEnabled_ = true;
    bool progress_ = false;
    bool ended_ = false;
    std::function<void()> closeRefused_;
};

} // namespace window_kit
