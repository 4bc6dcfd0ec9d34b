/*
 * Runs the small player window: the constructor builds the video surface and the controls under
 * it, and points the media player at that surface. playChannel hides the opening window and starts
 * one address. Closing stops and empties the player and shows the opener again.
 */
#include "playback/single_player_window.h"

#include "controls/twips.h"
#include "playback/player_controls.h"
#include "playback/stream_address.h"
#include "playback/window_parts.h"
#include "window_kit/window_placement.h"

#include <QCloseEvent>

namespace playback {

Player2::Player2(std::unique_ptr<MediaPlayer> media, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      media_(std::move(media)) {
    setObjectName(QStringLiteral("Player2"));
    setFixedSize(controls::twipsSize(12090 - 120, 7560 - 390));
    window_kit::centreOnScreen(*this);
    VLCPlugin21 = makeVideoSurface(*media_, this);
    controls_ = new PlayerControls(*media_, this);
    placeUnderPicture(VLCPlugin21, controls_,
                      controls::twipsRect(120, 120, 11895 - 120, 7335 - 390));
    media_->setVideoSurface(VLCPlugin21->picture());
}

Player2::~Player2() = default;

void Player2::playChannel(const QVariant& link, const QString& name, QWidget* opener) {
    // Held in a QPointer, so closeEvent shows the opener again only while it still exists.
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
