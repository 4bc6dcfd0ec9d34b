#pragma once

#include "controls/drawn_button.h"
#include "controls/drawn_button_pictures.h"

#include <QColor>
#include <QString>

// The main window's command buttons, made in one place so their kind is one decision.
namespace main_window {

using CommandButton = controls::Gumb;

struct ButtonLook {
    QString caption;
    controls::ButtonPicture picture;
    // The picture-only style of the main window's top toolbar. Every other button, with
    // a caption or a picture only, is a framed command button.
    bool toolbar = false;
    int specialEffect = 0; // 3: the picture casts a dark shadow down and right
    QColor background = QColor(240, 240, 240);
    QColor backgroundOver = QColor(255, 128, 0);
    QColor text = Qt::black;
    QString accessibleName;
};

// A button that shows only the picture of its command; `name` is for screen readers.
ButtonLook pictureLook(controls::CommandPicture picture, const QString& name);

CommandButton* makeButton(QWidget* parent, const QString& name, const ButtonLook& look);

void setButtonCaption(CommandButton* button, const QString& caption);
// Also names a picture-only button for screen readers: the tooltip's text without its
// padding (a captioned button keeps its caption as its name; Gumb::setTip).
void setButtonToolTip(CommandButton* button, const QString& tip);

} // namespace main_window
