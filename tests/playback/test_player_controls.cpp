// The player's slim toolbar: the state line follows what the player reports (an error
// with its reason), and the buttons, the volume and mute reach the player; both player
// windows carry it under their picture.
#include "playback/player_controls.h"
#include "playback/player_window.h"
#include "playback/recording_player.h"
#include "playback/single_player_window.h"
#include "playback/window_parts.h"
#include "support/temp_program_folder.h"

#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

using playback::MediaPlayer;
using playback::PlayerControls;
using playback::RecordingPlayer;
using State = MediaPlayer::State;

// Registers the state enum with Qt's meta-type system, so QTest::addColumn<State> and QFETCH can
// carry it in data rows.
Q_DECLARE_METATYPE(MediaPlayer::State)

class TestPlayerControls : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a reported state and error reason with the exact state line expected: Idle
    // gives an empty line, and an Error with no reason falls back to a fixed sentence.
    void stateLineFollowsThePlayer_data() {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("line");
        QTest::newRow("idle") << State::Idle << QString() << QString();
        QTest::newRow("opening") << State::Opening << QString() << "Opening...";
        QTest::newRow("buffering") << State::Buffering << QString() << "Buffering...";
        QTest::newRow("playing") << State::Playing << QString() << "Playing";
        QTest::newRow("paused") << State::Paused << QString() << "Paused";
        QTest::newRow("stopped") << State::Stopped << QString() << "Stopped";
        QTest::newRow("ended") << State::Ended << QString() << "Ended";
        // The reason holds HTML tags. With the PlainText check below, this row proves that markup
        // from a stream shows as literal text.
        QTest::newRow("error with its reason") << State::Error << "HTTP 404 <b>Not Found</b>"
                                               << "Error: HTTP 404 <b>Not Found</b>";
        QTest::newRow("error without a reason")
            << State::Error << QString() << "Error: the stream cannot be played";
    }
    void stateLineFollowsThePlayer() {
        QFETCH(State, state);
        QFETCH(QString, error);
        QFETCH(QString, line);
        // The recorder stands in for a player: the test sets what it reports through reported and
        // error, and reads what the controls asked of it from calls.
        RecordingPlayer player;
        QWidget window;
        PlayerControls controls(player, &window);
        player.reported = state;
        player.error = error;
        // QTRY_COMPARE keeps processing events until the text matches or the wait runs out, since
        // setting reported changes nothing visible at once.
        QTRY_COMPARE(controls.stateText(), line); // the window's own timer reads it
        QCOMPARE(controls.stateLine->textFormat(), Qt::PlainText);
        // Nothing was asked of the player by looking at it.
        QVERIFY(player.calls.isEmpty());
    }

    // The call expected depends on the state at click time. Playing or opening pauses ("pause 1"),
    // paused goes on ("pause 0"), and stopped, ended or failed starts again ("play").
    void buttonsReachThePlayer_data() {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("call");
        QTest::newRow("playing: pause") << State::Playing << "pause 1";
        QTest::newRow("opening: pause") << State::Opening << "pause 1";
        QTest::newRow("paused: go on") << State::Paused << "pause 0";
        QTest::newRow("stopped: play again") << State::Stopped << "play";
        QTest::newRow("ended: play again") << State::Ended << "play";
        QTest::newRow("failed: try again") << State::Error << "play";
    }
    void buttonsReachThePlayer() {
        QFETCH(State, state);
        QFETCH(QString, call);
        RecordingPlayer player;
        QWidget window;
        PlayerControls controls(player, &window);
        player.reported = state;
        // One click must record exactly one call, so calls is compared with a single-item list.
        controls.playPause->click();
        QCOMPARE(player.calls, QStringList{call});
        // Stop is checked after play/pause in every state, so it must simply be the newest call.
        controls.stop->click();
        QCOMPARE(player.calls.last(), QStringLiteral("stop"));
    }

    // The volume starts at 100 and mute off; what the user sets reaches the player, and a
    // stream that starts later gets it too.
    void volumeAndMute() {
        RecordingPlayer player;
        QWidget window;
        PlayerControls controls(player, &window);
        QCOMPARE(controls.volume->value(), 100);
        QVERIFY(!controls.mute->isChecked());
        // Setting the slider and clicking mute each send one call at once, in that order.
        controls.volume->setValue(40);
        controls.mute->click();
        QCOMPARE(player.calls, (QStringList{"volume 40", "mute 1"}));
        player.calls.clear();
        // Playing plus refresh resends the kept volume and mute, so a stream that starts after the
        // user chose them gets them too.
        player.reported = State::Playing;
        controls.refresh();
        QCOMPARE(player.calls, (QStringList{"volume 40", "mute 1"}));
        controls.refresh(); // only when a stream starts playing
        // Still two calls: a refresh while already Playing adds none.
        QCOMPARE(player.calls.size(), 2);
        // Mute toggles, so a second click sends "mute 0".
        controls.mute->click();
        QCOMPARE(player.calls.last(), QStringLiteral("mute 0"));
    }

    // Both windows show the toolbar right under the picture, across its width.
    void windowsCarryTheBarUnderThePicture() {
        testing_support::TempProgramFolder folder;
        QVERIFY(folder.isValid());
        auto playerMedia = std::make_unique<RecordingPlayer>();
        // The pointer is taken before the unique_ptr is moved into the window; after the move it
        // is the test's only way to set what the player reports.
        RecordingPlayer* media = playerMedia.get();
        playback::Player player(std::move(playerMedia));
        auto singleMedia = std::make_unique<RecordingPlayer>();
        playback::Player2 single(std::move(singleMedia));
        // Pairs each window's picture with its toolbar, so one loop checks both layouts alike.
        const QList<QPair<QWidget*, PlayerControls*>> windows{
            {player.VLCPlugin21, player.controls()}, {single.VLCPlugin21, single.controls()}};
        for (const auto& [picture, bar] : windows) {
            QVERIFY(bar);
            // QRect::bottom() is top + height - 1, so bottom()+1 is the first row under the
            // picture. For a picture at y 0 with height 480, bottom is 479 and the bar must start
            // at 480.
            QCOMPARE(bar->geometry().top(), picture->geometry().bottom() + 1);
            QCOMPARE(bar->geometry().left(), picture->geometry().left());
            QCOMPARE(bar->width(), picture->width());
            QCOMPARE(bar->height(), PlayerControls::barHeight());
        }
        media->reported = State::Error;
        media->error = QStringLiteral("connection refused");
        // refresh reads the error at once, so no QTRY is needed before the comparison.
        player.controls()->refresh();
        QCOMPARE(player.controls()->stateText(), QStringLiteral("Error: connection refused"));
    }
};

// Generates main, which creates the application object and runs each private slot in turn, once
// per row of its _data slot.
QTEST_MAIN(TestPlayerControls)
#include "test_player_controls.moc"
