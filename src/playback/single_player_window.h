#pragma once

#include "playback/media_player.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QCloseEvent;

namespace playback {

class PlayerControls;
class VideoSurface;

// The small player (`Player2`): only the picture, for one channel that the channel search
// found. It shows the window that opened it again when it closes.
class Player2 : public QWidget {
    Q_OBJECT
public:
    explicit Player2(std::unique_ptr<MediaPlayer> media, QWidget* parent = nullptr);
    ~Player2() override;

    // The entry point: hides `opener`, shows this window and plays `link`; the caption is
    // `name`.
    void playChannel(const QVariant& link, const QString& name, QWidget* opener);

    MediaPlayer& media() const { return *media_; }
    VideoSurface* VLCPlugin21 = nullptr;
    PlayerControls* controls() const { return controls_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<MediaPlayer> media_;
    PlayerControls* controls_ = nullptr;
    QPointer<QWidget> opener_;
};

} // namespace playback
