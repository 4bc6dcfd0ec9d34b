#include "playback/single_player_window.h"

#include "controls/twips.h"
#include "playback/stream_address.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace playback {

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

Player2::Player2(std::unique_ptr<MediaPlayer> media, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      media_(std::move(media)) {
    setObjectName(QStringLiteral("Player2"));
    setFixedSize(controls::twipsSize(12090 - 120, 7560 - 390));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place = rect();
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
    VLCPlugin21 = makeVideoSurface(this);
    VLCPlugin21->setGeometry(controls::twipsRect(120, 120, 11895 - 120, 7335 - 390));
    media_->setVideoSurface(VLCPlugin21);
}

Player2::~Player2() = default;

void Player2::playChannel(const QVariant& link, const QString& name, QWidget* opener) {
    opener_ = opener;
    if (opener)
        opener->hide();
    show();
    playAddress(*media_, link);
    setWindowTitle(name);
}

void Player2::closeEvent(QCloseEvent* event) {
    media_->stop();
    media_->clear();
    if (opener_)
        opener_->show();
    event->accept();
}

} // namespace playback
