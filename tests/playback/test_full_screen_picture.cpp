// Full screen on a desktop of two screens side by side, with the player on the second one:
// the picture must cover exactly the screen its player is on and lie over every window.
// Where nobody (no window manager) honours the full-screen state, the window system leaves
// such a window where Qt put it; this test runs on an offscreen desktop of two screens of
// its own, so the screen chosen is the one the code asked for.
#include "playback/recording_player.h"
#include "playback/single_player_window.h"
#include "playback/window_parts.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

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
