#pragma once

#include "playback/media_player.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

namespace playback {

// The slim toolbar under a player's picture: play/pause, stop, volume and mute, and a
// state line saying what the player is doing (opening, buffering, playing, ended, or the
// reason it failed), so a dead channel no longer looks like a live one.
class PlayerControls : public QWidget {
    Q_OBJECT
public:
    PlayerControls(MediaPlayer& media, QWidget* parent);

    // The height the toolbar takes under the picture.
    static int barHeight();
    // The state line's text for a state and the player's error text.
    static QString describe(MediaPlayer::State state, const QString& error);

    // Reads the player's state and shows it; a timer does this four times a second.
    void refresh();
    QString stateText() const;

    QToolButton* playPause = nullptr;
    QToolButton* stop = nullptr;
    QToolButton* mute = nullptr;
    QSlider* volume = nullptr;
    QLabel* stateLine = nullptr;

private:
    void playPauseClicked();
    static bool running(MediaPlayer::State state);

    MediaPlayer& media_;
    QTimer poll_;
    MediaPlayer::State shown_ = MediaPlayer::State::Idle;
};

} // namespace playback
