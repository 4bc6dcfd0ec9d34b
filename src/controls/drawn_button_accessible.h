#pragma once

#include <QAccessibleWidget>

namespace controls {

class Gumb;

// What screen readers and UI automation see of a drawn button: a push button (a check
// box when it keeps a value) with a press action that runs the button's command as its
// access key does, from the event loop. Without it a drawn button shows as an unnamed
// container that no tool can press.
//
// Its name is, as a push button's: the accessible name its window gave (where the shown
// captions repeat, as on a column of "Select" buttons, or tell nothing, as "I<"), else the
// caption as shown, else, for a button that shows only a picture, its tooltip's text. The
// tooltip's text is the description wherever the name does not already hold it.
class DrawnButtonAccessible : public QAccessibleWidget {
public:
    explicit DrawnButtonAccessible(Gumb* button);

    QString text(QAccessible::Text kind) const override;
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
