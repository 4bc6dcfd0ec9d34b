#include "playback/window_parts.h"

#include "controls/drawn_button_designs.h"
#include "playback/player_controls.h"

#include <QPalette>
#include <QWidget>

namespace playback {

controls::Gumb* pictureButton(QWidget* parent, const char* name, controls::CommandPicture picture,
                              const QString& accessibleName) {
    auto* button = new controls::Gumb(
        parent, controls::toolbarButtonDesign(controls::commandPicture(picture)));
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(accessibleName);
    button->setHandPointer(true);
    return button;
}

QWidget* makeVideoSurface(QWidget* parent) {
    auto* surface = new QWidget(parent);
    surface->setObjectName(QStringLiteral("VLCPlugin21"));
    surface->setAutoFillBackground(true);
    QPalette black = surface->palette();
    black.setColor(QPalette::Window, Qt::black);
    surface->setPalette(black);
    // libVLC draws into a window of its own under X11.
    surface->setAttribute(Qt::WA_NativeWindow);
    return surface;
}

void placeUnderPicture(QWidget* picture, QWidget* toolbar, const QRect& area) {
    const int bar = PlayerControls::barHeight();
    picture->setGeometry(area.adjusted(0, 0, 0, -bar));
    toolbar->setGeometry(area.x(), area.bottom() + 1 - bar, area.width(), bar);
}

} // namespace playback
