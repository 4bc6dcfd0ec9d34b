/*
 * Builds the slim toolbar under a player's picture and keeps it in step with a MediaPlayer by
 * polling it. The buttons and the slider act on the player directly, and the click handlers then
 * call refresh so the state line and the play/pause icon change at once rather than at the next
 * tick. refresh is the one place that reads the player's state: it turns it into text with
 * describe, appends the player's notice while playing or paused, turns the line red on error, and
 * re-applies volume and mute when a stream first reaches Playing. A 250 ms timer started in the
 * constructor runs refresh for the widget's whole life.
 */
#include "playback/player_controls.h"

#include "playback/player_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

namespace playback {
namespace {

// A flat button with one of the style's standard icons; the tip doubles as the accessible name,
// and NoFocus keeps clicks on the toolbar from taking keyboard focus from the picture or the list.
QToolButton* barButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture,
                       const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(picture));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

PlayerControls::PlayerControls(MediaPlayer& media, QWidget* parent)
    : QWidget(parent), media_(media) {
    setObjectName(QStringLiteral("PlayerControls"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(2);

    // The button starts as Play; refresh swaps its icon and tip to Pause whenever the state counts
    // as running.
    playPause = barButton(this, "cmdPlayPause", QStyle::SP_MediaPlay, QStringLiteral("Play"));
    stop = barButton(this, "cmdStop", QStyle::SP_MediaStop, QStringLiteral("Stop"));
    mute = barButton(this, "cmdMute", QStyle::SP_MediaVolume, QStringLiteral("Mute"));
    // Checkable so the button itself remembers the user's mute choice, which refresh reads back
    // when a new stream starts playing.
    mute->setCheckable(true);
    volume = new QSlider(Qt::Horizontal, this);
    volume->setObjectName(QStringLiteral("sldVolume"));
    // The slider's value is the percentage handed to MediaPlayer::setVolume; its starting 100 is
    // the one value refresh does not resend.
    volume->setRange(0, 100);
    volume->setValue(100);
    volume->setFixedWidth(100);
    volume->setToolTip(QStringLiteral("Volume"));
    volume->setAccessibleName(QStringLiteral("Volume"));
    volume->setFocusPolicy(Qt::NoFocus);
    stateLine = new QLabel(this);
    stateLine->setObjectName(QStringLiteral("lblState"));
    // The reason comes from the player and the stream: shown as it is, never as markup.
    stateLine->setTextFormat(Qt::PlainText);
    stateLine->setMinimumWidth(0);
    // Ignored width lets a long error text be clipped instead of widening the toolbar; the full
    // text stays readable in the tooltip.
    stateLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    row->addWidget(playPause);
    row->addWidget(stop);
    row->addSpacing(6);
    row->addWidget(mute);
    row->addWidget(volume);
    row->addSpacing(8);
    row->addWidget(stateLine, 1);

    connect(playPause, &QToolButton::clicked, this, [this] { playPauseClicked(); });
    // Refreshing right after stop shows "Stopped" without waiting up to 250 ms for the timer.
    connect(stop, &QToolButton::clicked, this, [this] {
        media_.stop();
        refresh();
    });
    // toggled fires for clicks and for setChecked alike, so the icon always matches the checked
    // state.
    connect(mute, &QToolButton::toggled, this, [this](bool muted) {
        media_.setMuted(muted);
        mute->setIcon(
            style()->standardIcon(muted ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume));
    });
    // valueChanged fires for every step while dragging, so each intermediate volume goes to the
    // player.
    connect(volume, &QSlider::valueChanged, this,
            [this](int percent) { media_.setVolume(percent); });

    poll_.setInterval(250);
    connect(&poll_, &QTimer::timeout, this, &PlayerControls::refresh);
    poll_.start();
}

int PlayerControls::barHeight() {
    return 28;
}

// Example: Error with an empty error text gives "Error: the stream cannot be played"; with
// "connection refused" it gives "Error: connection refused". Only Checking uses a translated text.
QString PlayerControls::describe(MediaPlayer::State state, const QString& error) {
    using State = MediaPlayer::State;
    switch (state) {
    // Idle leaves the switch and reaches the final empty return, so an idle player shows a blank
    // state line.
    case State::Idle:
        break;
    case State::Checking:
        return playerText(PlayerText::CheckingAddress);
    case State::Opening:
        return QStringLiteral("Opening...");
    case State::Buffering:
        return QStringLiteral("Buffering...");
    case State::Playing:
        return QStringLiteral("Playing");
    case State::Paused:
        return QStringLiteral("Paused");
    case State::Stopped:
        return QStringLiteral("Stopped");
    case State::Ended:
        return QStringLiteral("Ended");
    case State::Error:
        return error.isEmpty() ? QStringLiteral("Error: the stream cannot be played")
                               : QStringLiteral("Error: ") + error;
    }
    return {};
}

// The states in which the button offers Pause; Checking and Opening count too, so a stream that
// has not yet started can be paused.
bool PlayerControls::running(MediaPlayer::State state) {
    using State = MediaPlayer::State;
    return state == State::Checking || state == State::Opening || state == State::Buffering ||
           state == State::Playing;
}

void PlayerControls::playPauseClicked() {
    const MediaPlayer::State state = media_.state();
    // Running pauses, Paused resumes, and every other state starts the current address again.
    if (running(state))
        media_.setPaused(true);
    else if (state == MediaPlayer::State::Paused)
        media_.setPaused(false);
    else
        media_.play(); // stopped, ended or failed: the same address from the start
    refresh();
}

void PlayerControls::refresh() {
    const MediaPlayer::State state = media_.state();
    // shown_ holds the state seen at the previous refresh, so this runs once per arrival at
    // Playing: for the polls Opening, Buffering, Playing, Playing it fires only at the third.
    if (state == MediaPlayer::State::Playing && shown_ != state) {
        // A new stream gets a new sound output: it takes the user's volume and mute.
        if (volume->value() != 100)
            media_.setVolume(volume->value());
        if (mute->isChecked())
            media_.setMuted(true);
    }
    // Recorded after the check above, which needs the previous value.
    shown_ = state;
    QString text = describe(state, media_.errorText());
    const QString notice = media_.notice();
    // Example: playing with the notice "this kind of channel keeps the machine's network" shows
    // "Playing (this kind of channel keeps the machine's network)".
    if (!notice.isEmpty() &&
        (state == MediaPlayer::State::Playing || state == MediaPlayer::State::Paused))
        text += QStringLiteral(" (") + notice + QLatin1Char(')');
    // Comparing first keeps the four-times-a-second poll from resetting the text, tooltip and
    // palette when nothing changed.
    if (stateLine->text() != text) {
        stateLine->setText(text);
        stateLine->setToolTip(text);
        QPalette colours = stateLine->palette();
        // Outside Error the widget's own text colour is put back, so the red does not stay after a
        // failed stream is replayed.
        colours.setColor(QPalette::WindowText, state == MediaPlayer::State::Error
                                                   ? QColor(Qt::red)
                                                   : palette().color(QPalette::WindowText));
        stateLine->setPalette(colours);
    }
    // The icon and tip are set on every poll, whether or not the text changed.
    const bool pausable = running(state);
    playPause->setIcon(
        style()->standardIcon(pausable ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    const QString tip = pausable ? QStringLiteral("Pause") : QStringLiteral("Play");
    playPause->setToolTip(tip);
    playPause->setAccessibleName(tip);
}

QString PlayerControls::stateText() const {
    return stateLine->text();
}

} // namespace playback
