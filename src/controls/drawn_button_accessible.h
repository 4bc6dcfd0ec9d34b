#pragma once

#include <QAccessibleWidget>

namespace controls {

class Gumb;

// What screen readers and UI automation see of a drawn button: a push button (a check
// box when it keeps a value) named by its accessible name, with a press action that runs
// the button's command as its access key does, from the event loop. Without it a drawn button shows
// as an unnamed container that no tool can press.
class DrawnButtonAccessible : public QAccessibleWidget {
public:
    explicit DrawnButtonAccessible(Gumb* button);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    Gumb* button() const;
};

// Makes every drawn button answer through DrawnButtonAccessible; safe to call often.
void installDrawnButtonAccessibility();

} // namespace controls
