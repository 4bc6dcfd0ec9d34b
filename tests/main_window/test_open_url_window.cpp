// Open URL from the main window against a local HTTP server: the numbered file, the counter,
// the loaded playlist in the grids, the failure question with a usable window afterwards,
// Cancel and the close box while the address downloads.
#include "../network/local_http_server.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "main_window/glavna.h"
#include "network/open_url.h"
#include "store/database.h"
#include "store/language.h"
#include "store/playlist_emptying.h"
#include "store/settings.h"
#include "store/sql.h"
#include "support/file_bytes.h"
#include "window_kit/working.h"

#include <QFile>
#include <QTimer>
#include <QtTest>

using network::OpenUrlOutcome;

namespace {

// Three channels in two groups, News with two and Movies with one. So a load gives 3 Playlist
// rows, 2 groups and 2 channels in News, the group shown first in these tests.
const QByteArray kPlaylist = "#EXTM3U\r\n"
                             "#EXTINF:-1 tvg-id=\"one.tv\" tvg-name=\"One\" "
                             "group-title=\"News\",One\r\n"
                             "http://stream.example/1\r\n"
                             "#EXTINF:-1 tvg-name=\"Two\" group-title=\"News\",Two\r\n"
                             "http://stream.example/2\r\n"
                             "#EXTINF:-1 tvg-name=\"Film\" group-title=\"Movies\",Film\r\n"
                             "http://stream.example/film.mp4\r\n";

using testing_support::fileBytes;

// The table name is pasted into the SQL text. Only fixed names are passed.
qint64 rows(const QString& table) {
    return store::scalar(Funkcije::Main_Database(),
                         QStringLiteral("SELECT COUNT(*) FROM %1").arg(table))
        .toLongLong();
}

// Questions and messages are compared with texts looked up by key, so the checks follow whatever
// the "Main" section holds.
QString mainText(int key) {
    return Language::Text(QStringLiteral("Main"), key);
}

const QString kPrompt = QString::fromLatin1(network::kAddressPrompt);

} // namespace

class TestOpenUrlWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void downloadLoadsIntoTheGrids();
    void secondDownloadTakesTheNextNumber();
    void longFirstLineLoadsThroughTheRewrite();
    void failedDownloadLeavesAUsableWindow_data();
    void failedDownloadLeavesAUsableWindow();
    void refusedAddressKeepsThePlaylist_data();
    void refusedAddressKeepsThePlaylist();
    void emptyAddressKeepsThePlaylist();
    void cancelWhileDownloading();
    void htmlAnswerKeepsThePlaylist();
    void cancelWhileReadingKeepsThePlaylist();
    void closeBoxWhileDownloadingWaitsForTheCommand();

private:
    // The full address of `path` on the local server, on whatever port it took.
    QString address(const QString& path) const { return server_->url(path).toString(); }
    // The window must be usable: no panel, commands enabled, tool frames and grids shown.
    void verifyUsable();
    // Clicks the loading panel's Cancel (or closes the window) once the download has
    // shown some bytes.
    void whenBytesArrive(std::function<void()> action);

    // A new folder, server and window are made for each test in init and dropped in cleanup.
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    std::unique_ptr<LocalHttpServer> server_;
    std::unique_ptr<Glavna> window_;
    // Answers, texts and recorded questions, messages and errors stand in for dialogs. The member
    // is replaced in init, so each test starts with empty lists.
    window_kit::ScriptedPrompter prompter_;
    // Addresses handed to the browser opener, which only records them here.
    QList<QUrl> opened_;
};

void TestOpenUrlWindow::init() {
    folder_ = std::make_unique<testing_support::TempProgramFolder>();
    QVERIFY(folder_->isValid());
    server_ = std::make_unique<LocalHttpServer>();
    QVERIFY(server_->listen());
    LocalHttpServer::Route playlist;
    playlist.body = kPlaylist;
    server_->setRoute(QStringLiteral("/list.m3u"), playlist);
    // The padding alone is 600 characters, so the first line is well over 500.
    LocalHttpServer::Route longHeader; // a first line of more than 500 characters
    longHeader.body = "#EXTM3U x-tvg-url=\"http://epg.example/" + QByteArray(600, 'g') + "\"\r\n" +
                      kPlaylist.mid(kPlaylist.indexOf("#EXTINF"));
    server_->setRoute(QStringLiteral("/long-header.m3u"), longHeader);
    LocalHttpServer::Route missing;
    missing.status = 404;
    missing.reason = "Not Found";
    missing.body = "no such playlist";
    server_->setRoute(QStringLiteral("/missing.m3u"), missing);
    LocalHttpServer::Route stalled;
    // The body is far longer than the stallAfter value, so the transfer is still under way when a
    // test cancels it or closes the window.
    stalled.body = kPlaylist + QByteArray(64 * 1024, '#');
    stalled.stallAfter = 1000;
    server_->setRoute(QStringLiteral("/stalled.m3u"), stalled);
    // With the counter at 41, a first successful download writes 42.m3u and leaves the counter at
    // 42. A failed or cancelled download must leave it at 41.
    QVERIFY(Settings::Write_Download_Counter(41));

    prompter_ = window_kit::ScriptedPrompter();
    opened_.clear();
    window_ = std::make_unique<Glavna>();
    window_->Load();
    // The prompter is set after Load and before any command, so every question of the tested
    // command goes to it.
    window_->setPrompter(&prompter_);
    window_->setUrlTransferTimeout(std::chrono::milliseconds(5000));
    // Returning true reports the address as opened, with no browser started.
    window_->setUrlOpener([this](const QUrl& url) {
        opened_ << url;
        return true;
    });
    window_->show();
}

void TestOpenUrlWindow::cleanup() {
    // The window is dropped first, while the server and folder it may still use still exist.
    window_.reset();
    server_.reset();
    folder_.reset();
}

void TestOpenUrlWindow::verifyUsable() {
    QVERIFY(window_->isEnabled());
    QVERIFY(!window_->Picture1->isVisible());
    QVERIFY(window_->Frame3->isVisible());
    QVERIFY(window_->Frame5->isVisible());
    QVERIFY(window_->mnuFile->menuAction()->isEnabled());
    QVERIFY(window_->mnuHelp->menuAction()->isEnabled());
    QVERIFY(window_->TDBGrid1->isVisible());
    QVERIFY(window_->TDBGrid2->isVisible());
}

void TestOpenUrlWindow::whenBytesArrive(std::function<void()> action) {
    // The timer is parented to the window, so it is deleted with the window if it never fires.
    // Polling every 10 ms waits for the panel to be visible and for a channel name to appear,
    // which is the sign that bytes have come in.
    auto* poll = new QTimer(window_.get());
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, poll, [this, poll, action] {
        if (window_->Picture1->isVisible() && !window_->txtIme_Kanala->text().isEmpty()) {
            // The timer is stopped and released before the action runs, so the action runs once
            // even if it spins the event loop.
            poll->stop();
            poll->deleteLater();
            action();
        }
    });
    poll->start();
}

// The store starts empty, so no save-first question comes before the address question.
void TestOpenUrlWindow::downloadLoadsIntoTheGrids() {
    const QString url = address(QStringLiteral("/list.m3u"));
    prompter_.texts << url;
    QTest::mouseClick(window_->cmdOpenURL, Qt::LeftButton);

    // The empty store asks nothing but the address.
    QCOMPARE(prompter_.questions, QStringList{kPrompt});
    QCOMPARE(fileBytes(folder_->file(QStringLiteral("42.m3u"))), kPlaylist);
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(42));
    QCOMPARE(rows(QStringLiteral("Playlist")), 3);
    // The backup table holds the same 3 rows as the loaded playlist.
    QCOMPARE(rows(QStringLiteral("Playlist_backup")), 3);
    QCOMPARE(window_->Data1->RecordCount(), 2); // the current group's, News
    QCOMPARE(window_->Data2->RecordCount(), 2);
    QCOMPARE(store::playlistName(Funkcije::Main_Database()), url);
    QVERIFY(window_->lblPlaylist->text().endsWith(url));
    // The group menus list the new groups.
    QCOMPARE(window_->groupMenuItems(Glavna::GroupArray::mnuxxx2).size(), 3);
    QVERIFY(prompter_.errors.isEmpty());
    verifyUsable();
}

void TestOpenUrlWindow::secondDownloadTakesTheNextNumber() {
    const QString url = address(QStringLiteral("/list.m3u"));
    // Two addresses are queued for two runs of the command. No answers are queued, so the
    // save-first question of the second run gets No.
    prompter_.texts << url << url;
    window_->menuItem(QStringLiteral("mnuOpen_link"))->trigger();
    QCOMPARE(rows(QStringLiteral("Playlist")), 3);
    // The playlist now has channels: the save-first question comes first (No).
    window_->menuItem(QStringLiteral("mnuOpen_link"))->trigger();
    QCOMPARE(prompter_.questions, (QStringList{kPrompt, mainText(60), kPrompt}));
    // The second download gets the next number, 43, and 42.m3u from the first run is still there.
    QVERIFY(QFile::exists(folder_->file(QStringLiteral("42.m3u"))));
    QCOMPARE(fileBytes(folder_->file(QStringLiteral("43.m3u"))), kPlaylist);
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(43));
    QCOMPARE(window_->Data1->RecordCount(), 2); // the current group's, News
    verifyUsable();
}

void TestOpenUrlWindow::longFirstLineLoadsThroughTheRewrite() {
    prompter_.texts << address(QStringLiteral("/long-header.m3u"));
    window_->menuItem(QStringLiteral("mnuOpen_link"))->trigger();
    // A first line this long makes the load go through temp.m3u. The numbered download still moves
    // the counter to 42.
    QVERIFY(QFile::exists(folder_->file(QStringLiteral("temp.m3u"))));
    QCOMPARE(rows(QStringLiteral("Playlist")), 3);
    QCOMPARE(window_->Data1->RecordCount(), 2); // the current group's, News
    QCOMPARE(window_->Data2->RecordCount(), 2);
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(42));
    QVERIFY(prompter_.errors.isEmpty());
    // The working indicator must be gone once the command returns.
    QVERIFY(window_kit::Working::instance() == nullptr);
    verifyUsable();
}

void TestOpenUrlWindow::failedDownloadLeavesAUsableWindow_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("browserGets"); // "" when nothing is opened

    // SERVER and DEAD stand for the local server and a port nothing listens on; both are
    // known once the test runs.
    const QString notFound = QStringLiteral("http://SERVER/missing.m3u");
    const QString deadPort = QStringLiteral("http://DEAD/list.m3u");
    QTest::newRow("404, Yes opens it") << notFound << true << notFound;
    QTest::newRow("404, No") << notFound << false << QString();
    QTest::newRow("dead port, Yes opens it") << deadPort << true << deadPort;
    // The typed blanks are trimmed away: the browser is handed the bare address.
    QTest::newRow("blanks around the address")
        << QStringLiteral("  ") + deadPort + QStringLiteral(" ") << true << deadPort;
}

void TestOpenUrlWindow::failedDownloadLeavesAUsableWindow() {
    QFETCH(QString, typed);
    QFETCH(bool, yes);
    QFETCH(QString, browserGets);
    const quint16 deadPort = LocalHttpServer::deadPort();
    // The placeholders become real addresses in both the typed text and the expected browser
    // address, since the ports are known only now.
    for (QString* text : {&typed, &browserGets}) {
        text->replace(QStringLiteral("SERVER"),
                      QStringLiteral("127.0.0.1:%1").arg(server_->port()));
        text->replace(QStringLiteral("DEAD"), QStringLiteral("127.0.0.1:%1").arg(deadPort));
    }
    // Two groups of three give 6 Playlist rows. The named playlist gives a state that the failed
    // command must leave untouched.
    playlist_fixture::fillRegular(Funkcije::Main_Database(), 2, 3);
    playlist_fixture::setPlaylistName(Funkcije::Main_Database(), QStringLiteral("/old/list.m3u"));
    window_->Data1->Refresh();
    window_->Data2->Refresh();
    window_->Kreiraj_Meni();
    const int groupItems = int(window_->groupMenuItems(Glavna::GroupArray::mnuxxx2).size());
    // The first answer declines the save-first question. The second answers the failure question,
    // whose Yes hands the address to the browser opener.
    prompter_.answers << false << yes; // keep nothing first; then the failure question
    prompter_.texts << typed;
    window_->menuItem(QStringLiteral("mnuOpen_link"))->trigger();

    // The failure question names the cause below its text.
    QCOMPARE(prompter_.questions.size(), 3);
    QCOMPARE(prompter_.questions.first(2), (QStringList{mainText(60), kPrompt}));
    // The failure text is key 179, then a blank line, then a cause. The size check makes sure the
    // cause is not empty.
    QVERIFY(prompter_.questions.last().startsWith(mainText(179) + QStringLiteral("\n\n")));
    QVERIFY(prompter_.questions.last().size() > mainText(179).size() + 2);
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(41));
    QVERIFY(!QFile::exists(folder_->file(QStringLiteral("42.m3u"))));
    // Neither the numbered file nor its partial download is left behind.
    QVERIFY(!QFile::exists(folder_->file(QStringLiteral("42.m3u.part"))));
    // The open playlist is as it was, and the grids and menus still show it.
    QCOMPARE(rows(QStringLiteral("Playlist")), 6);
    // All 6 channels are shown, not one group's, as the command shows every channel before it
    // asks.
    QCOMPARE(window_->Data1->RecordCount(), 6);
    QCOMPARE(window_->Data2->RecordCount(), 2);
    QCOMPARE(store::playlistName(Funkcije::Main_Database()), QStringLiteral("/old/list.m3u"));
    QCOMPARE(window_->groupMenuItems(Glavna::GroupArray::mnuxxx2).size(), groupItems);
    QVERIFY(prompter_.errors.isEmpty());
    verifyUsable();
    if (browserGets.isEmpty())
        QVERIFY(opened_.isEmpty());
    else
        QCOMPARE(opened_, QList<QUrl>{QUrl(browserGets)});

    // The next download takes the same number again.
    prompter_.texts << address(QStringLiteral("/list.m3u"));
    window_->menuItem(QStringLiteral("mnuOpen_link"))->trigger();
    QCOMPARE(fileBytes(folder_->file(QStringLiteral("42.m3u"))), kPlaylist);
    QCOMPARE(window_->Data1->RecordCount(), 2); // the current group's, News
}

// An address that is never downloaded is refused before the playlist is emptied, and the
// browser question is not asked.
void TestOpenUrlWindow::refusedAddressKeepsThePlaylist_data() {
    // None of these addresses may reach the server: a file address, a script address, an ftp
    // address and one with no scheme.
    QTest::addColumn<QString>("typed");
    QTest::newRow("file address") << QStringLiteral("file:///etc/passwd");
    QTest::newRow("script address") << QStringLiteral("javascript:alert(1)");
    QTest::newRow("ftp address") << QStringLiteral("ftp://127.0.0.1/list.m3u");
    QTest::newRow("no scheme") << QStringLiteral("127.0.0.1/list.m3u");
}

void TestOpenUrlWindow::refusedAddressKeepsThePlaylist() {
    QFETCH(QString, typed);
    playlist_fixture::fillRegular(Funkcije::Main_Database(), 2, 3);
    playlist_fixture::setPlaylistName(Funkcije::Main_Database(), QStringLiteral("/old/list.m3u"));
    QCOMPARE(rows(QStringLiteral("Playlist")), 6);
    window_->Data1->Refresh();
    window_->Data2->Refresh();
    // The second answer would say Yes to the browser question. The checks below show that the
    // command asks no such question and opens nothing.
    prompter_.answers << false << true; // keep nothing first; Yes to any later question
    prompter_.texts << typed;
    window_->menuItem(QStringLiteral("mnuOpen_link"))->trigger();
    QCOMPARE(prompter_.questions, (QStringList{mainText(60), kPrompt}));
    // The refusal is one plain message, not a question.
    QCOMPARE(prompter_.messages, QStringList{mainText(network::kAddressRefusedKey)});
    QVERIFY(opened_.isEmpty());
    QCOMPARE(rows(QStringLiteral("Playlist")), 6);
    QCOMPARE(window_->Data1->RecordCount(), 6);
    QCOMPARE(window_->Data2->RecordCount(), 2);
    QCOMPARE(store::playlistName(Funkcije::Main_Database()), QStringLiteral("/old/list.m3u"));
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(41));
    QVERIFY(server_->requests.isEmpty());
    verifyUsable();
}

void TestOpenUrlWindow::emptyAddressKeepsThePlaylist() {
    playlist_fixture::fillRegular(Funkcije::Main_Database(), 2, 3);
    playlist_fixture::setPlaylistName(Funkcije::Main_Database(), QStringLiteral("/old/list.m3u"));
    prompter_.answers << false;
    // An empty address ends the command after the prompt, with no request sent and nothing
    // changed.
    prompter_.texts << QString();
    window_->menuItem(QStringLiteral("mnuOpen_link"))->trigger();
    QCOMPARE(rows(QStringLiteral("Playlist")), 6);
    QCOMPARE(window_->Data1->RecordCount(), 6); // every channel, as the command shows first
    QCOMPARE(store::playlistName(Funkcije::Main_Database()), QStringLiteral("/old/list.m3u"));
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(41));
    QVERIFY(server_->requests.isEmpty());
    verifyUsable();
}

void TestOpenUrlWindow::cancelWhileDownloading() {
    prompter_.texts << address(QStringLiteral("/stalled.m3u"));
    bool panelShownWithCancel = false;
    bool commandsLocked = false;
    // The captured flags record the state at the moment of the cancel, because after Open_URL
    // returns, the panel and the locks are gone.
    whenBytesArrive([&] {
        panelShownWithCancel = window_->cmdStop_Find->isVisible();
        commandsLocked =
            !window_->mnuFile->menuAction()->isEnabled() && !window_->Frame3->isVisible();
        QTest::mouseClick(window_->cmdStop_Find, Qt::LeftButton);
    });
    // Open_URL is called directly so its outcome can be checked. The server's stall keeps it
    // running until the cancel is clicked.
    const network::OpenUrlResult result = window_->Open_URL();
    QCOMPARE(result.outcome, OpenUrlOutcome::DownloadCancelled);
    QVERIFY(panelShownWithCancel);
    QVERIFY(commandsLocked);
    // A cancel is no failure: nothing is asked, the counter is back, no file is left.
    QCOMPARE(prompter_.questions, QStringList{kPrompt});
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(41));
    QVERIFY(!QFile::exists(folder_->file(QStringLiteral("42.m3u"))));
    QVERIFY(!QFile::exists(folder_->file(QStringLiteral("42.m3u.part"))));
    verifyUsable();
}

// A provider's login page answered with 200: the window says what arrived and still shows
// the open playlist, its name and its group menus; nothing was emptied.
void TestOpenUrlWindow::htmlAnswerKeepsThePlaylist() {
    LocalHttpServer::Route login;
    // The server answers 200 with an HTML page instead of a playlist.
    login.headers = {{"Content-Type", "text/html"}};
    login.body = "<!doctype html><html><body><form>Password</form></body></html>";
    server_->setRoute(QStringLiteral("/login"), login);
    playlist_fixture::fillRegular(Funkcije::Main_Database(), 2, 3);
    playlist_fixture::setPlaylistName(Funkcije::Main_Database(), QStringLiteral("/old/list.m3u"));
    window_->Data1->Refresh();
    window_->Data2->Refresh();
    window_->Kreiraj_Meni();
    const QString label = window_->lblPlaylist->text();
    const int groupItems = int(window_->groupMenuItems(Glavna::GroupArray::mnuxxx2).size());
    prompter_.answers << false;
    prompter_.texts << address(QStringLiteral("/login"));
    window_->menuItem(QStringLiteral("mnuOpen_link"))->trigger();

    // The answer is reported as one error, with no question asked.
    QCOMPARE(prompter_.errors, QStringList{mainText(network::kHtmlAnswerKey)});
    QCOMPARE(rows(QStringLiteral("Playlist")), 6);
    // Only the current group's 3 channels are shown, the same as before the command.
    QCOMPARE(window_->Data1->RecordCount(), 3); // the current group's
    QCOMPARE(window_->Data2->RecordCount(), 2);
    QCOMPARE(store::playlistName(Funkcije::Main_Database()), QStringLiteral("/old/list.m3u"));
    QCOMPARE(window_->lblPlaylist->text(), label);
    QCOMPARE(window_->groupMenuItems(Glavna::GroupArray::mnuxxx2).size(), groupItems);
    verifyUsable();
}

// The loading panel's Cancel while the downloaded file is read: the open playlist is back
// in the store and the grids, and no summary claims a load.
void TestOpenUrlWindow::cancelWhileReadingKeepsThePlaylist() {
    QByteArray body = "#EXTM3U\r\n";
    // 20000 channels at 100 per group make 200 groups, enough that the read is still running when
    // the cancel comes.
    for (int i = 0; i < 20000; ++i)
        body += "#EXTINF:-1 group-title=\"G" + QByteArray::number(i / 100) + "\",Channel " +
                QByteArray::number(i) + "\r\nhttp://new/" + QByteArray::number(i) + "\r\n";
    LocalHttpServer::Route big;
    big.body = body;
    server_->setRoute(QStringLiteral("/big.m3u"), big);
    playlist_fixture::fillRegular(Funkcije::Main_Database(), 2, 3);
    window_->Data1->Refresh();
    window_->Data2->Refresh();
    auto* poll = new QTimer(window_.get());
    // An interval of 0 checks on every pass of the event loop, so the Stop click comes as soon as
    // the reading shows as loading.
    poll->setInterval(0);
    connect(poll, &QTimer::timeout, poll, [this, poll] {
        if (window_->loadingPanel().loading()) {
            poll->stop();
            // The Click signal is emitted as the button's own signal, with no mouse event.
            emit window_->cmdStop_Find->Click();
        }
    });
    poll->start();
    prompter_.answers << false;
    prompter_.texts << address(QStringLiteral("/big.m3u"));
    window_->menuItem(QStringLiteral("mnuOpen_link"))->trigger();

    // The timer stopped, which proves the loading state was seen and the cancel was sent.
    QVERIFY(!poll->isActive());
    QCOMPARE(rows(QStringLiteral("Playlist")), 6);
    // After the cancel, the old 6 rows are back in Playlist and the backup table is empty.
    QCOMPARE(rows(QStringLiteral("Playlist_backup")), 0);
    QCOMPARE(window_->Data1->RecordCount(), 3); // the current group's
    QCOMPARE(window_->Data2->RecordCount(), 2);
    // Key 174 must not appear in the group name box.
    QVERIFY(!window_->txtIme_Grupe->text().contains(mainText(174)));
    QVERIFY(prompter_.errors.isEmpty());
    verifyUsable();
}

void TestOpenUrlWindow::closeBoxWhileDownloadingWaitsForTheCommand() {
    prompter_.texts << address(QStringLiteral("/stalled.m3u"));
    bool stillOpenAfterClose = false;
    whenBytesArrive([&] {
        // The close comes while Open_URL is still running. The window must stay open and not shut
        // down until the command ends.
        window_->close();
        stillOpenAfterClose = window_->isVisible() && !window_->isShutDown();
    });
    const network::OpenUrlResult result = window_->Open_URL();
    // Closing the window ends the download as a cancel.
    QCOMPARE(result.outcome, OpenUrlOutcome::DownloadCancelled);
    QVERIFY(stillOpenAfterClose);
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(41));
    // The close goes through once the command has ended.
    QVERIFY(window_->isShutDown());
    QVERIFY(!window_->isVisible());
}

QTEST_MAIN(TestOpenUrlWindow)
#include "test_open_url_window.moc"
