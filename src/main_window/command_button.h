#pragma once

#include "controls/drawn_button.h"

#include <QColor>
#include <QIcon>
#include <QString>

// The main window's command buttons, made in one place so their kind is one decision.
namespace main_window {

using CommandButton = controls::Gumb;

struct ButtonLook {
    QString caption;
    QIcon picture;
    QColor background = QColor(240, 240, 240);
    QColor backgroundOver = QColor(255, 128, 0);
    QColor text = Qt::black;
    QString accessibleName;
};

// A picture button when the look has a picture and no caption, else a text button.
CommandButton* makeButton(QWidget* parent, const QString& name, const ButtonLook& look);

void setButtonCaption(CommandButton* button, const QString& caption);
// Also names the button for screen readers: the tooltip's text without its padding.
void setButtonToolTip(CommandButton* button, const QString& tip);

} // namespace main_window
