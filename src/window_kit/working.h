#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace window_kit {

// The progress window: a fixed text and a bar that keeps growing and starting again
// while a long operation runs. Not modal, no owner, no way to cancel.
class Working : public QDialog {
    Q_OBJECT
public:
    // Shows the window (a second call only brings it to the front) and returns it.
    static Working* Open();
    // Closes it when open; either way the main window is enabled again.
    static void Close();
    // The window that a long operation disables while this one is open, enabled again
    // when it closes (the main window registers itself; null: none).
    static void setMainWindow(QWidget* window);
    // The window while it is open, else null.
    static Working* instance();

    QLabel* Label1; // the text; callers may replace it
    QFrame* Shape1; // frame around the text
    QFrame* Shape2; // the bar's track
    QLabel* Label2; // the bar
    QTimer* Timer1; // drives the bar

    // Width of the bar in twips.
    double barTwips() const { return barTwips_; }
    // One step of the bar, as the timer does it every 100 ms.
    void Timer1_Timer();

    // The user cannot dismiss it (Escape included); only the operation closes it, by Close().
    void reject() override {}

protected:
    // A close asked for by anyone but Close() (a window manager's close) is refused.
    void closeEvent(QCloseEvent* event) override;

private:
    Working();
    double barTwips_ = 135;
    bool closing_ = false;
};

} // namespace window_kit
