/*
 * Answers accessibility queries for a Gumb on top of QAccessibleWidget. The name falls back from
 * the accessible name to the caption as shown and then to the tooltip. Role and state follow
 * CheckBoxBehaviour, Value and Enabled, and the one press or toggle action queues the button's
 * press on the event loop. installDrawnButtonAccessibility registers, once per process, a factory
 * that builds this interface for widgets whose class name is Gumb's.
 */
#include "controls/drawn_button_accessible.h"

#include "controls/drawn_button.h"

#include <QAccessible>
#include <QKeySequence>
#include <QPointer>

#include <mutex>

namespace controls {

DrawnButtonAccessible::DrawnButtonAccessible(Gumb* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

Gumb* DrawnButtonAccessible::button() const {
    return static_cast<Gumb*>(widget());
}

namespace {

// The caption as the user reads it: an access key's "&" is not shown, "&&" shows one "&".
QString shownCaption(const QString& caption) {
    QString result;
    result.reserve(caption.size());
    // Each "&" that has a character after it is dropped and that character kept, so "&Save"
    // becomes "Save" and "A&&B" becomes "A&B"; a lone "&" at the very end stays, since nothing
    // follows it.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        result += caption[i];
    }
    return result.trimmed();
}

} // namespace

QString DrawnButtonAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name) {
        QString name = widget()->accessibleName();
        if (name.isEmpty())
            name = shownCaption(button()->Caption());
        if (name.isEmpty())
            name = widget()->toolTip().trimmed();
        return name;
    }
    if (kind == QAccessible::Description) {
        // An empty description makes contains() true, so the description then comes back empty as
        // well.
        QString description = widget()->accessibleDescription();
        if (description.isEmpty())
            description = widget()->toolTip().trimmed();
        // Read once: a tooltip the name already holds (a picture button's) says nothing more.
        return text(QAccessible::Name).contains(description) ? QString() : description;
    }
    return QAccessibleWidget::text(kind);
}

QAccessible::Role DrawnButtonAccessible::role() const {
    return button()->CheckBoxBehaviour() ? QAccessible::CheckBox : QAccessible::Button;
}

QAccessible::State DrawnButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (button()->CheckBoxBehaviour()) {
        state.checkable = true;
        state.checked = button()->Value();
    }
    if (!button()->Enabled())
        state.disabled = true;
    return state;
}

QStringList DrawnButtonAccessible::actionNames() const {
    QStringList names;
    // A disabled button offers no press or toggle action, only the base class's actions; which of
    // the two is offered follows CheckBoxBehaviour.
    if (button()->Enabled())
        names << (button()->CheckBoxBehaviour() ? toggleAction() : pressAction());
    return names + QAccessibleWidget::actionNames();
}

void DrawnButtonAccessible::doAction(const QString& actionName) {
    // Both action names run the same press(), which goes through the access-key path and so
    // toggles Value in check-box mode.
    if (actionName == pressAction() || actionName == toggleAction()) {
        // Pressed from the event loop, as a click would be: the tool that asked gets its
        // answer at once even when the command opens a modal window.
        QMetaObject::invokeMethod(
            button(),
            [pressed = QPointer<Gumb>(button())] {
                // The QPointer turns null if the button is destroyed before the queued call runs,
                // and the press is then skipped.
                if (pressed)
                    pressed->press();
            },
            Qt::QueuedConnection);
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList DrawnButtonAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction() || actionName == toggleAction()) {
        const QChar key = button()->accessKey();
        // With access key S this gives the mnemonic key sequence for "&S" as text; a caption
        // without a marked letter gives no binding.
        if (!key.isNull())
            return {QKeySequence::mnemonic(QStringLiteral("&") + key).toString()};
        return {};
    }
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

namespace {

QAccessibleInterface* drawnButtonFactory(const QString& className, QObject* object) {
    // Only widget objects whose class name equals Gumb's get the interface; returning null leaves
    // every other object to other factories.
    if (className == QLatin1StringView(Gumb::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new DrawnButtonAccessible(static_cast<Gumb*>(object));
    return nullptr;
}

} // namespace

void installDrawnButtonAccessibility() {
    // std::call_once makes repeated or concurrent calls register the factory exactly once.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(drawnButtonFactory); });
}

} // namespace controls
