#include "playback/window_parts.h"

#include "controls/drawn_button_designs.h"
#include "playback/player_controls.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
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

namespace {

void paintBlack(QWidget* widget) {
    widget->setAutoFillBackground(true);
    QPalette black = widget->palette();
    black.setColor(QPalette::Window, Qt::black);
    widget->setPalette(black);
}

} // namespace

VideoSurface::VideoSurface(MediaPlayer& media, QWidget* parent)
    : QWidget(parent), media_(media), picture_(new QWidget(this)), cover_(new QWidget(this)) {
    setObjectName(QStringLiteral("VLCPlugin21"));
    paintBlack(this);
    setFocusPolicy(Qt::ClickFocus);
    picture_->setObjectName(QStringLiteral("picture"));
    paintBlack(picture_);
    // libVLC draws into a window of its own under X11; the pointer and the keys go on to
    // this surface.
    picture_->setAttribute(Qt::WA_NativeWindow);
    // A window of its own too, stacked above libVLC's, so it hides what libVLC drew last.
    cover_->setObjectName(QStringLiteral("cover"));
    paintBlack(cover_);
    cover_->setAttribute(Qt::WA_NativeWindow);
    cover_->raise();
    poll_.setInterval(100);
    connect(&poll_, &QTimer::timeout, this, &VideoSurface::refresh);
    poll_.start();
}

void VideoSurface::refresh() {
    using State = MediaPlayer::State;
    const State state = media_.state();
    const bool running =
        state == State::Playing || state == State::Paused || state == State::Buffering;
    const bool uncover = running && media_.showsPicture();
    if (cover_->isHidden() == uncover)
        return;
    cover_->setVisible(!uncover);
    if (!uncover)
        cover_->raise();
}

void VideoSurface::setFullScreenPicture(bool on) {
    if (on == fullScreen_)
        return;
    fullScreen_ = on;
    if (on) {
        home_ = parentWidget();
        homeGeometry_ = geometry();
        // Full screen, the picture is a window of its own that reads the player's state; it
        // never outlives the player window. A close of that window (the user reached it
        // through the task bar) brings the picture back first, and a player window that goes
        // without one takes the picture with it: its media player is gone by then, and
        // nothing may run in between.
        if (home_) {
            home_->installEventFilter(this);
            homeGone_ = connect(home_, &QObject::destroyed, this, [this] { delete this; });
        }
        QScreen* screen = window()->screen();
        setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
        // Without a window manager nobody honours the full-screen state: the window would
        // keep the picture's size and lie under or beside the player. It takes the whole
        // screen the player is on itself, and goes on top of every window.
        if (screen)
            setGeometry(screen->geometry());
        showFullScreen();
        raise();
        activateWindow();
        setFocus(Qt::OtherFocusReason);
    } else {
        if (home_)
            home_->removeEventFilter(this);
        disconnect(homeGone_);
        hide();
        setParent(home_, Qt::Widget);
        setGeometry(homeGeometry_);
        show();
        if (home_)
            home_->activateWindow();
    }
}

void VideoSurface::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        setFullScreenPicture(!fullScreen_);
}

void VideoSurface::keyPressEvent(QKeyEvent* event) {
    if (fullScreen_ && event->key() == Qt::Key_Escape)
        setFullScreenPicture(false);
    else
        QWidget::keyPressEvent(event);
}

bool VideoSurface::eventFilter(QObject* watched, QEvent* event) {
    if (watched == home_ && event->type() == QEvent::Close)
        setFullScreenPicture(false);
    return QWidget::eventFilter(watched, event);
}

void VideoSurface::closeEvent(QCloseEvent* event) {
    if (!fullScreen_) {
        QWidget::closeEvent(event);
        return;
    }
    // The window manager closed the full-screen picture: it goes back into its player once
    // the close is over (its window goes with the move).
    event->ignore();
    QMetaObject::invokeMethod(
        this, [this] { setFullScreenPicture(false); }, Qt::QueuedConnection);
}

void VideoSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    picture_->setGeometry(rect());
    cover_->setGeometry(rect());
}

VideoSurface* makeVideoSurface(MediaPlayer& media, QWidget* parent) {
    return new VideoSurface(media, parent);
}

QWidget* makeVideoSurface(QWidget* parent) {
    auto* surface = new QWidget(parent);
    surface->setObjectName(QStringLiteral("VLCPlugin21"));
    paintBlack(surface);
    return surface;
}

void placeUnderPicture(QWidget* picture, QWidget* toolbar, const QRect& area) {
    const int bar = PlayerControls::barHeight();
    picture->setGeometry(area.adjusted(0, 0, 0, -bar));
    toolbar->setGeometry(area.x(), area.bottom() + 1 - bar, area.width(), bar);
}

} // namespace playback
