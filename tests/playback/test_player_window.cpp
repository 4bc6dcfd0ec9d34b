#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "main_window/glavna.h"
#include "playback/player_window.h"
#include "playback/recording_player.h"
#include "playback/single_player_window.h"
#include "playback/window_parts.h"
#include "store/database.h"
#include "store/sql.h"
#include "window_kit/texts.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using playback::RecordingPlayer;
namespace fixture = playlist_fixture;

namespace {

QStringList played(const QString& address) {
    return {QStringLiteral("stop"), QStringLiteral("clear"), QStringLiteral("add ") + address,
            QStringLiteral("play")};
}
const QStringList kNothingPlayed{QStringLiteral("stop"), QStringLiteral("clear"),
                                 QStringLiteral("play")};

// The group "News" holds four channels a..d (numbers 10, 20, 30, 40, links http://h/a ..);
// "Films" holds one, "Empty" none.
void fillNews(const QSqlDatabase& db) {
    fixture::addGroups(db, QStringLiteral("News:1 Films:2 Empty:3"));
    for (const char* name : {"a", "b", "c", "d"}) {
        fixture::Channel channel;
        channel.grupa = QStringLiteral("News");
        channel.name = QString::fromLatin1(name);
        channel.link = QStringLiteral("http://h/") + QString::fromLatin1(name);
        channel.broj = 10 * (name[0] - 'a' + 1);
        fixture::addChannel(db, channel);
    }
    fixture::Channel film;
    film.grupa = QStringLiteral("Films");
    film.name = QStringLiteral("f");
    film.link = QStringLiteral("http://h/f");
    film.broj = 50;
    fixture::addChannel(db, film);
}

} // namespace

class TestPlayerWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    std::unique_ptr<playback::Player> player_;
    RecordingPlayer* media_ = nullptr;
    std::unique_ptr<QWidget> opener_;

    QSqlDatabase db() { return Funkcije::Main_Database(); }

    // Opens the player on the named channel and lets the row change run.
    void openOn(const QString& name, const QString& selectedGroup = QStringLiteral("News")) {
        auto media = std::make_unique<RecordingPlayer>();
        media_ = media.get();
        player_ = std::make_unique<playback::Player>(std::move(media));
        player_->openChannel(fixture::channelRowid(db(), name), selectedGroup, opener_.get());
        settle();
    }
    // The row change runs once the code that caused it is done.
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QString current() { return player_->Data1->field(QStringLiteral("name")).toString(); }

private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        fillNews(db());
        opener_ = std::make_unique<QWidget>();
        opener_->show();
    }
    void cleanup() {
        player_.reset();
        opener_.reset();
        folder_.reset();
    }

    // The opener hands over a channel: the player lists that channel's group, plays that
    // channel once, names it in the caption and hides the opener.
    void opensOnTheHandedChannel() {
        openOn(QStringLiteral("c"));
        QCOMPARE(player_->Data1->RecordCount(), 4);
        QCOMPARE(current(), QStringLiteral("c"));
        QCOMPARE(media_->calls, played(QStringLiteral("http://h/c")));
        QCOMPARE(player_->windowTitle(), QStringLiteral("c"));
        QVERIFY(!opener_->isVisible());
        QVERIFY(player_->isVisible());
        QCOMPARE(media_->surface, player_->VLCPlugin21->picture());
        // Only the names show, under the name column's heading.
        for (int c = 0; c < player_->TDBGrid1->columnCount(); ++c)
            QCOMPARE(player_->TDBGrid1->columnVisible(c), c == 2);
        QCOMPARE(player_->TDBGrid1->columnCaption(2), window_kit::languageText("Main", 30));
    }

    // Every row change plays the new row exactly once; only the stream schemes of
    // playlists reach the media player, anything else (or nothing) plays nothing.
    void rowChangePlaysTheRowOnce_data() {
        QTest::addColumn<QVariant>("link");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("http") << QVariant(QStringLiteral("http://h/s"))
                              << played(QStringLiteral("http://h/s"));
        QTest::newRow("https in capitals")
            << QVariant(QStringLiteral("HTTPS://h/s")) << played(QStringLiteral("HTTPS://h/s"));
        QTest::newRow("rtsp") << QVariant(QStringLiteral("rtsp://h/s"))
                              << played(QStringLiteral("rtsp://h/s"));
        QTest::newRow("udp") << QVariant(QStringLiteral("udp://@239.0.0.1:1234"))
                             << played(QStringLiteral("udp://@239.0.0.1:1234"));
        QTest::newRow("empty") << QVariant(QString()) << kNothingPlayed;
        QTest::newRow("null") << QVariant() << kNothingPlayed;
        QTest::newRow("file") << QVariant(QStringLiteral("file:///etc/passwd")) << kNothingPlayed;
        QTest::newRow("v4l2") << QVariant(QStringLiteral("v4l2:///dev/video0")) << kNothingPlayed;
        QTest::newRow("screen") << QVariant(QStringLiteral("screen://")) << kNothingPlayed;
        QTest::newRow("plain path") << QVariant(QStringLiteral("/etc/passwd")) << kNothingPlayed;
    }
    void rowChangePlaysTheRowOnce() {
        QFETCH(QVariant, link);
        QFETCH(QStringList, calls);
        fixture::Channel channel;
        channel.grupa = QStringLiteral("Films");
        channel.name = QStringLiteral("probe");
        channel.link = link;
        channel.broj = 60;
        fixture::addChannel(db(), channel);
        openOn(QStringLiteral("f"));
        media_->calls.clear();

        player_->cmdNap_P_Click();
        settle();
        QCOMPARE(current(), QStringLiteral("probe"));
        QCOMPARE(media_->calls, calls);
        // The caption names the channel whether or not it plays.
        QCOMPARE(player_->windowTitle(), QStringLiteral("probe"));

        // Play again restarts the same address, without touching the row.
        media_->calls.clear();
        player_->cmdPlay_Click();
        settle();
        QCOMPARE(media_->calls, calls);
    }

    // The navigation buttons move the row and play it; at the ends they do nothing, so
    // the playing channel is not restarted.
    void navigation_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected"); // "" when nothing may happen
        QTest::newRow("first on first") << "a"
                                        << "first"
                                        << "";
        QTest::newRow("previous on first") << "a"
                                           << "previous"
                                           << "";
        QTest::newRow("next on last") << "d"
                                      << "next"
                                      << "";
        QTest::newRow("last on last") << "d"
                                      << "last"
                                      << "";
        QTest::newRow("first") << "c"
                               << "first"
                               << "a";
        QTest::newRow("previous") << "c"
                                  << "previous"
                                  << "b";
        QTest::newRow("next") << "b"
                              << "next"
                              << "c";
        QTest::newRow("last") << "b"
                              << "last"
                              << "d";
    }
    void navigation() {
        QFETCH(QString, start);
        QFETCH(QString, button);
        QFETCH(QString, expected);
        openOn(start);
        media_->calls.clear();
        const QHash<QString, controls::Gumb*> buttons{{"first", player_->cmdZac_P},
                                                      {"previous", player_->cmdNaz_P},
                                                      {"next", player_->cmdNap_P},
                                                      {"last", player_->cmdKonec_P}};
        emit buttons.value(button)->Click();
        settle();
        if (expected.isEmpty()) {
            QCOMPARE(current(), start);
            QCOMPARE(media_->calls, QStringList());
        } else {
            QCOMPARE(current(), expected);
            QCOMPARE(media_->calls, played(QStringLiteral("http://h/") + expected));
        }
    }

    // A channel the playlist no longer holds opens an empty list: nothing plays and no
    // navigation button acts.
    void emptyListPlaysNothing() {
        auto media = std::make_unique<RecordingPlayer>();
        media_ = media.get();
        player_ = std::make_unique<playback::Player>(std::move(media));
        player_->openChannel(987654, QStringLiteral("News"), opener_.get());
        settle();
        QCOMPARE(player_->Data1->RecordCount(), 0);
        QVERIFY(media_->added().isEmpty());
        media_->calls.clear();
        player_->cmdZac_P_Click();
        player_->cmdNaz_P_Click();
        player_->cmdNap_P_Click();
        player_->cmdKonec_P_Click();
        settle();
        QCOMPARE(media_->calls, QStringList());
    }

    // Delete removes the playing channel from the store and plays the one that followed
    // it; after the last channel the new last one plays. The group closes the gap from its
    // first number and is recounted, and the opener's lists are told to read it again.
    void deletePlaysTheNextChannel_data() {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("left");
        QTest::newRow("middle") << "b"
                                << "c"
                                << "a:10 c:11 d:12 f:50";
        QTest::newRow("first") << "a"
                               << "b"
                               << "b:10 c:11 d:12 f:50";
        QTest::newRow("last") << "d"
                              << "c"
                              << "a:10 b:11 c:12 f:50";
    }
    void deletePlaysTheNextChannel() {
        QFETCH(QString, deleted);
        QFETCH(QString, next);
        QFETCH(QString, left);
        openOn(deleted);
        QSignalSpy changed(player_.get(), &playback::Player::channelsChanged);
        media_->calls.clear();
        player_->cmdChannel_delete_Click();
        settle();
        QCOMPARE(fixture::channelNumbers(db()), left);
        QCOMPARE(current(), next);
        QCOMPARE(media_->calls,
                 QStringList({"stop", "clear"}) + played(QStringLiteral("http://h/") + next));
        QCOMPARE(player_->windowTitle(), next);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store::scalar(db(), QStringLiteral("SELECT count FROM Grupa WHERE grupa='News'"))
                     .toInt(),
                 3);
    }

    // Opened from the main window on its second group: after a delete and the close, the
    // main window is back on that group, lists what is left and shows the new count.
    void deleteSeenByTheMainWindow() {
        fixture::recountGroups(db());
        Glavna main;
        main.Load();
        main.show();
        QVERIFY(main.Data2->setAbsolutePosition(1));
        settle();
        QCOMPARE(main.Data2->field(QStringLiteral("grupa")).toString(), QStringLiteral("Films"));
        QCOMPARE(main.Data1->RecordCount(), 1);
        QCOMPARE(main.Data2->field(QStringLiteral("count")).toInt(), 1);
        auto media = std::make_unique<RecordingPlayer>();
        player_ = std::make_unique<playback::Player>(std::move(media));
        player_->openChannel(fixture::channelRowid(db(), QStringLiteral("f")), QString(), &main);
        settle();
        QVERIFY(!main.isVisible());
        player_->cmdChannel_delete_Click();
        player_->close();
        settle();
        QVERIFY(main.isVisible());
        QCOMPARE(main.Data2->field(QStringLiteral("grupa")).toString(), QStringLiteral("Films"));
        QCOMPARE(main.Data2->field(QStringLiteral("count")).toInt(), 0);
        QCOMPARE(main.Data1->RecordCount(), 0);
        player_.reset();
    }

    // Deleting the only channel leaves nothing playing and an empty list.
    void deleteTheOnlyChannel() {
        openOn(QStringLiteral("f"), QStringLiteral("Films"));
        media_->calls.clear();
        player_->cmdChannel_delete_Click();
        settle();
        QCOMPARE(player_->Data1->RecordCount(), 0);
        QVERIFY(media_->added().isEmpty());
        QCOMPARE(fixture::channelOrder(db(), QStringLiteral("Films")), QString());
    }

    // Closing shows the opener again and stops the playback.
    void closingReturnsToTheOpener() {
        openOn(QStringLiteral("b"));
        QVERIFY(!opener_->isVisible());
        media_->calls.clear();
        player_->close();
        QVERIFY(opener_->isVisible());
        QCOMPARE(media_->calls, QStringList({"stop", "clear"}));
    }

    // The group list holds every group in number order, empty ones too, and preselects the
    // opener's group without regard to case; no entry when none matches. The list shows
    // the channel's group either way, and choosing a group plays its first channel.
    void groupList_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("index");
        QTest::newRow("same case") << "Films" << 1;
        QTest::newRow("other case") << "EMPTY" << 2;
        QTest::newRow("unknown") << "Sport" << -1;
    }
    void groupList() {
        QFETCH(QString, selected);
        QFETCH(int, index);
        openOn(QStringLiteral("b"), selected);
        QStringList entries;
        for (int i = 0; i < player_->ComboGroup->count(); ++i)
            entries << player_->ComboGroup->itemText(i);
        QCOMPARE(entries, QStringList({"News", "Films", "Empty"}));
        QCOMPARE(player_->ComboGroup->currentIndex(), index);
        QCOMPARE(current(), QStringLiteral("b"));
        QCOMPARE(media_->added(), QStringList({"http://h/b"}));

        media_->calls.clear();
        player_->ComboGroup->setCurrentIndex(1);
        player_->ComboGroup_Click();
        settle();
        QCOMPARE(current(), QStringLiteral("f"));
        QCOMPARE(media_->calls, played(QStringLiteral("http://h/f")));
    }

    // A name edited in the list goes to the store, the other lists are told, and the
    // caption shows the new name when the row next plays.
    void editedNameIsStored() {
        openOn(QStringLiteral("b"));
        QSignalSpy changed(player_.get(), &playback::Player::channelsChanged);
        auto* model = player_->Data1->model();
        const QModelIndex cell = model->index(1, 2);
        QVERIFY(model->flags(cell) & Qt::ItemIsEditable);
        QVERIFY(!(model->flags(model->index(1, 5)) & Qt::ItemIsEditable));
        QVERIFY(model->setData(cell, QStringLiteral("b renamed"), Qt::EditRole));
        QCOMPARE(fixture::channelOrder(db(), QStringLiteral("News")),
                 QStringLiteral("a b renamed c d"));
        QVERIFY(changed.count() >= 1);
        player_->cmdPlay_Click();
        QCOMPARE(player_->windowTitle(), QStringLiteral("b renamed"));
    }

    // The small player plays the one channel it is given and shows its opener on close.
    void smallPlayer() {
        auto media = std::make_unique<RecordingPlayer>();
        RecordingPlayer* recorded = media.get();
        playback::Player2 player(std::move(media));
        player.playChannel(QStringLiteral("http://h/z"), QStringLiteral("Zed"), opener_.get());
        QVERIFY(!opener_->isVisible());
        QCOMPARE(recorded->calls, played(QStringLiteral("http://h/z")));
        QCOMPARE(player.windowTitle(), QStringLiteral("Zed"));
        recorded->calls.clear();
        player.playChannel(QStringLiteral("file:///etc/passwd"), QStringLiteral("Bad"),
                           opener_.get());
        QCOMPARE(recorded->calls, kNothingPlayed);
        player.close();
        QVERIFY(opener_->isVisible());
    }

    // A double click on the picture makes the picture alone full screen, in both players;
    // Escape (typed while the pointer rests elsewhere) and another double click bring it
    // back into its window, where it was. The picture shows what plays: a picture only
    // while the player says the stream shows one and runs.
    void pictureGoesFullScreen_data() {
        QTest::addColumn<bool>("small");
        QTest::newRow("player") << false;
        QTest::newRow("small player") << true;
    }
    void pictureGoesFullScreen() {
        QFETCH(bool, small);
        auto media = std::make_unique<RecordingPlayer>();
        RecordingPlayer* recorder = media.get();
        std::unique_ptr<QWidget> window;
        playback::VideoSurface* surface = nullptr;
        if (small) {
            auto single = std::make_unique<playback::Player2>(std::move(media));
            single->playChannel(QStringLiteral("http://h/a"), QStringLiteral("a"), nullptr);
            surface = single->VLCPlugin21;
            window = std::move(single);
        } else {
            player_ = std::make_unique<playback::Player>(std::move(media));
            player_->openChannel(fixture::channelRowid(db(), QStringLiteral("a")),
                                 QStringLiteral("News"), nullptr);
            surface = player_->VLCPlugin21;
        }
        QWidget* home = surface->window();
        QVERIFY(QTest::qWaitForWindowExposed(home));
        const QRect place = surface->geometry();

        recorder->reported = playback::MediaPlayer::State::Playing;
        recorder->picture = true;
        QTRY_VERIFY(surface->showsPicture());
        QTest::mouseDClick(surface->picture(), Qt::LeftButton);
        QVERIFY(surface->isFullScreenPicture());
        QVERIFY(surface->isWindow());
        QTRY_VERIFY(surface->windowState() & Qt::WindowFullScreen);
        QTRY_VERIFY(surface->showsPicture());
        QTest::keyClick(surface, Qt::Key_Escape);
        QVERIFY(!surface->isFullScreenPicture());
        QCOMPARE(surface->window(), home);
        QCOMPARE(surface->geometry(), place);
        QVERIFY(surface->isVisible());

        QTest::mouseDClick(surface, Qt::LeftButton);
        QVERIFY(surface->isWindow());
        QTest::mouseDClick(surface, Qt::LeftButton);
        QCOMPARE(surface->window(), home);

        // Stopped, or playing without a picture: the area is black.
        recorder->reported = playback::MediaPlayer::State::Stopped;
        QTRY_VERIFY(!surface->showsPicture());
        recorder->reported = playback::MediaPlayer::State::Playing;
        recorder->picture = false;
        QTest::qWait(300);
        QVERIFY(!surface->showsPicture());
        home->close();
    }
};

QTEST_MAIN(TestPlayerWindow)
#include "test_player_window.moc"
