#include "main_window/command_button.h"

namespace main_window {

CommandButton* makeButton(QWidget* parent, const QString& name, const ButtonLook& look) {
    auto* button = new CommandButton(parent);
    button->setObjectName(name);
    button->setText(look.caption);
    if (!look.picture.isNull()) {
        button->setIcon(look.picture);
        button->setIconSize(QSize(16, 16));
    }
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid #a0a0a0;"
                       " border-radius: 3px; padding: 0px; }"
                       "QPushButton:hover { background: %3; }"
                       "QPushButton:pressed { border-style: inset; }"
                       "QPushButton:disabled { color: #a0a0a0; }")
            .arg(look.background.name(), look.text.name(), look.backgroundOver.name()));
    button->setAccessibleName(look.accessibleName.isEmpty() ? look.caption : look.accessibleName);
    return button;
}

void setButtonCaption(CommandButton* button, const QString& caption) {
    button->setText(caption);
}

void setButtonToolTip(CommandButton* button, const QString& tip) {
    button->setToolTip(tip);
    const QString name = tip.trimmed();
    if (!name.isEmpty())
        button->setAccessibleName(name);
}

} // namespace main_window
