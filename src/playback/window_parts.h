#pragma once

#include "controls/drawn_button.h"
#include "controls/drawn_button_pictures.h"

class QRect;
class QWidget;

// What the player and link-check windows share of their look.
namespace playback {

// A drawn button that shows only the picture of its command, with the hand pointer;
// `accessibleName` names it for screen readers.
controls::Gumb* pictureButton(QWidget* parent, const char* name, controls::CommandPicture picture,
                              const QString& accessibleName);

// The picture area: black, with a native window libVLC can draw in.
QWidget* makeVideoSurface(QWidget* parent);

// Splits `area` between the picture and the player's toolbar below it.
void placeUnderPicture(QWidget* picture, QWidget* toolbar, const QRect& area);

} // namespace playback
