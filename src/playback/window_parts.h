#pragma once

#include "controls/drawn_button.h"
#include "controls/drawn_button_pictures.h"

#include "playback/media_player.h"

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

// What the player and link-check windows share of their look.
namespace playback {

// A drawn button that shows only the picture of its command, with the hand pointer;
// `accessibleName` names it for screen readers.
controls::Gumb* pictureButton(QWidget* parent, const char* name, controls::CommandPicture picture,
                              const QString& accessibleName);

// The picture area of a player window: black, holding the native window libVLC draws in
// (picture()). A black native cover lies over that window except while the stream shows a
// picture, so a stopped, a failed, a starting or an audio-only stream leaves the area black
// instead of the last frame of the channel before (libVLC keeps its window mapped and drawn
// as it likes). A double click makes the picture alone full screen and back; Escape, and a
// close of the full-screen picture by the window manager, leave full screen.
//
// Full screen, the picture is a window of its own; it comes back when its player window is
// closed, and goes with that window when it is deleted.
class VideoSurface : public QWidget {
    Q_OBJECT
public:
    VideoSurface(MediaPlayer& media, QWidget* parent);

    QWidget* picture() const { return picture_; }
    // Whether the picture is uncovered: a stream that shows one runs.
    bool showsPicture() const { return cover_->isHidden(); }
    bool isFullScreenPicture() const { return fullScreen_; }
    void setFullScreenPicture(bool on);
    // Follows the player's state; a timer does this ten times a second.
    void refresh();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MediaPlayer& media_;
    QWidget* picture_;
    QWidget* cover_;
    QTimer poll_;
    bool fullScreen_ = false;
    QPointer<QWidget> home_; // the window the surface goes back into
    QRect homeGeometry_;
    QMetaObject::Connection homeGone_;
};

VideoSurface* makeVideoSurface(MediaPlayer& media, QWidget* parent);
// A picture area that nothing plays in (the link-check window's): black.
QWidget* makeVideoSurface(QWidget* parent);

// Splits `area` between the picture and the player's toolbar below it.
void placeUnderPicture(QWidget* picture, QWidget* toolbar, const QRect& area);

} // namespace playback
