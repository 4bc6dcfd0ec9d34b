// Full screen on a desktop of two screens side by side, with the player on the second one:
// the picture must cover exactly the screen its player is on and lie over every window.
// Where nobody (no window manager) honours the full-screen state, the window system leaves
// such a window where Qt put it; this test runs on an offscreen desktop of two screens of
// its own, so the screen chosen is the one the code asked for.
#include "playback/player_window.h"
#include "playback/recording_player.h"
#include "playback/single_player_window.h"
#include "playback/window_parts.h"
#include "store/database.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

class TestFullScreenPicture : public QObject {
    Q_OBJECT

private slots:
    // A double click takes the second screen, where the small player is, not the first one
    // where a window without a parent starts; Escape puts the picture back where it was.
    void coversTheScreenOfItsPlayer() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        QScreen* second = screens.at(1);
        auto media = std::make_unique<playback::RecordingPlayer>();
        playback::RecordingPlayer* recorder = media.get();
        playback::Player2 window(std::move(media));
        window.move(second->geometry().topLeft() + QPoint(40, 30));
        window.playChannel(QStringLiteral("http://h/a"), QStringLiteral("a"), nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.screen(), second);
        playback::VideoSurface* surface = window.VLCPlugin21;
        const QRect place = surface->geometry();
        recorder->reported = playback::MediaPlayer::State::Playing;
        recorder->picture = true;
        QTRY_VERIFY(surface->showsPicture());

        QTest::mouseDClick(surface->picture(), Qt::LeftButton);
        QVERIFY(surface->isWindow());
        QVERIFY(QTest::qWaitForWindowExposed(surface));
        QTRY_COMPARE(surface->geometry(), second->geometry());
        QCOMPARE(surface->screen(), second);
        QCOMPARE(surface->picture()->geometry(), QRect(QPoint(), second->size()));

        QTest::keyClick(surface, Qt::Key_Escape);
        QCOMPARE(surface->window(), &window);
        QCOMPARE(surface->geometry(), place);
        QCOMPARE(surface->picture()->geometry(), QRect(QPoint(), place.size()));
        QVERIFY(surface->showsPicture());
        window.close();
    }

    // A player closed while its picture is full screen (the user reached the player by
    // Alt+Tab or the task bar), or after the window manager closed the full-screen picture,
    // takes its picture with it before its media player goes: no window of its own is left
    // over the desktop, and nothing reads the player that went (the picture follows the
    // player's state ten times a second; the address sanitizer watches those reads). So does
    // a player deleted without being closed.
    void closingThePlayerTakesThePicture_data() {
        QTest::addColumn<bool>("groupPlayer");
        QTest::addColumn<QString>("ending");
        for (const bool group : {false, true}) {
            const char* player = group ? "group player" : "single player";
            QTest::addRow("%s, closed", player) << group << "close";
            QTest::addRow("%s, picture closed by the window manager", player)
                << group << "picture closed";
            QTest::addRow("%s, deleted", player) << group << "delete";
        }
    }
    void closingThePlayerTakesThePicture() {
        QFETCH(bool, groupPlayer);
        QFETCH(QString, ending);
        testing_support::TempProgramFolder folder;
        QVERIFY(folder.isValid());
        auto media = std::make_unique<playback::RecordingPlayer>();
        media->reported = playback::MediaPlayer::State::Playing;
        media->picture = true;
        QWidget* window = nullptr;
        playback::VideoSurface* surface = nullptr;
        // As the program opens them: each player goes when it is closed.
        if (groupPlayer) {
            const QSqlDatabase db = Funkcije::Main_Database();
            playlist_fixture::addGroups(db, QStringLiteral("News:1"));
            playlist_fixture::addChannels(db, QStringLiteral("N1:News:1"));
            auto* player = new playback::Player(std::move(media));
            player->setAttribute(Qt::WA_DeleteOnClose);
            player->openChannel(playlist_fixture::channelRowid(db, QStringLiteral("N1")),
                                QStringLiteral("News"), nullptr);
            window = player;
            surface = player->VLCPlugin21;
        } else {
            auto* player = new playback::Player2(std::move(media));
            player->setAttribute(Qt::WA_DeleteOnClose);
            player->playChannel(QStringLiteral("http://h/a"), QStringLiteral("a"), nullptr);
            window = player;
            surface = player->VLCPlugin21;
        }
        const QPointer<QWidget> player(window);
        const QPointer<QWidget> picture(surface);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(surface->showsPicture());
        QTest::mouseDClick(surface->picture(), Qt::LeftButton);
        QVERIFY(surface->isWindow());
        QVERIFY(QTest::qWaitForWindowExposed(surface));

        if (ending == QLatin1String("picture closed")) {
            // The window manager's close button or shortcut on the frameless picture means
            // "leave full screen": the picture goes back into its player, still shown.
            surface->windowHandle()->close();
            QTRY_VERIFY(!surface->isWindow());
            QCOMPARE(surface->window(), window);
            QVERIFY(surface->isVisible());
            QVERIFY(!surface->isFullScreenPicture());
        }

        if (ending == QLatin1String("delete")) {
            delete window;
        } else {
            window->close();
            // Back in its player at once, before the player goes.
            QVERIFY(!surface->isWindow());
            QTRY_VERIFY(player.isNull());
        }
        QVERIFY(picture.isNull());
        // Long enough for the picture's timer to have run a few times, had it been left.
        QTest::qWait(350);
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(top->objectName() != QLatin1String("VLCPlugin21"),
                     "the full-screen picture outlived its player");
    }
};

int main(int argc, char** argv) {
    // Two screens side by side, the first one primary.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1024, "height": 768,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "right", "x": 1024, "y": 0, "width": 1280, "height": 1024,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestFullScreenPicture test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_full_screen_picture.moc"
