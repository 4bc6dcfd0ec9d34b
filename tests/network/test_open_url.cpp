#include "local_http_server.h"
#include "network/open_url.h"
#include "store/database.h"
#include "store/import_observer.h"
#include "store/language.h"
#include "store/playlist_emptying.h"
#include "store/settings.h"
#include "store/sql.h"
#include "support/file_bytes.h"
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QTest>

using network::OpenUrl;
using network::OpenUrlOutcome;
using network::OpenUrlResult;
using testing_support::TempProgramFolder;

Q_DECLARE_METATYPE(network::OpenUrlOutcome)

namespace {

using testing_support::fileBytes;

QByteArray fixturePlaylist() {
    return fileBytes(TempProgramFolder::testData(QStringLiteral("data/playlist.m3u")));
}

qint64 rows(const QString& table) {
    return store::scalar(Funkcije::Main_Database(),
                         QStringLiteral("SELECT COUNT(*) FROM %1").arg(table))
        .toLongLong();
}

// Every table a replaced playlist touches, row by row with each value's type, so that
// "unchanged" means byte-identical.
QString storeDump() {
    static const QStringList tables{
        QStringLiteral("Playlist"),          QStringLiteral("Grupa"),
        QStringLiteral("Playlist_backup"),   QStringLiteral("Grupa_backup"),
        QStringLiteral("Playlist_backup2"),  QStringLiteral("Grupa_backup2"),
        QStringLiteral("Playlist_backup3"),  QStringLiteral("Grupa_backup3"),
        QStringLiteral("Playlist_backup4"),  QStringLiteral("Grupa_backup4"),
        QStringLiteral("Playlist_backup5"),  QStringLiteral("Grupa_backup5"),
        QStringLiteral("Playlist_backup6"),  QStringLiteral("Grupa_backup6"),
        QStringLiteral("Izbrana_Playlista"), QStringLiteral("SS_Epg"),
        QStringLiteral("SS_Epg_backup")};
    return testing_support::typedDump(Funkcije::Main_Database(), tables);
}

QString mainText(int key) {
    return Language::Text(QStringLiteral("Main"), key);
}

// Yes/No answers from a script (No when it runs out); records every question and message.
class ScriptedPrompter : public window_kit::Prompter {
public:
    QList<bool> answers;
    QStringList savePaths;
    QStringList questions;
    QStringList messages;
    QStringList errors;

    QString askSavePath(const window_kit::FileDialog&) override {
        return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
    }
    bool askYesNo(const QString& question) override {
        questions << question;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void showMessage(const QString& text) override { messages << text; }
    void showError(const QString& text) override { errors << text; }
};

// The reading's observer: asks to stop once `stopAfter` progress reports came (never when
// negative), as the loading panel's Cancel does.
class StoppingObserver : public m3u::ImportObserver {
public:
    int stopAfter = -1;
    int reports = 0;
    bool stopRequested() const override { return stopAfter >= 0 && reports > stopAfter; }
    void progress(const m3u::LoadProgress&) override { ++reports; }
};

// The main window's side, recorded in order; the store is looked at when it is replaced.
class RecordingHost : public network::OpenUrlHost {
public:
    QString address;
    QStringList calls;
    qint64 channelsWhenReplaced = -1;
    qint64 slotRowsWhenReplaced = -1;
    OpenUrl* command = nullptr;
    bool cancelWhileDownloading = false;
    StoppingObserver observer;
    QString shownError;

    void showAllChannels() override { calls << "showAllChannels"; }
    QString askAddress(const QString& prompt) override {
        calls << "askAddress:" + prompt;
        return address;
    }
    void playlistReplaced(const QString& name) override {
        calls << "playlistReplaced:" + name;
        channelsWhenReplaced = rows(QStringLiteral("Playlist"));
        slotRowsWhenReplaced = rows(QStringLiteral("Grupa_backup2"));
    }
    void downloadStarted(const QString&) override { calls << "downloadStarted"; }
    void downloadProgress(qint64 received, qint64) override {
        if (cancelWhileDownloading && received > 0)
            command->cancel();
    }
    void downloadEnded() override { calls << "downloadEnded"; }
    m3u::ImportObserver& importObserver() override { return observer; }
    void loadEnded(const m3u::ReadResult& result) override {
        calls << "loadEnded";
        shownError = result.error;
    }
};

} // namespace

class TestOpenUrl : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void downloadsIntoTheNextNumberAndLoads();
    void longFirstLineLoadsThroughTheRewrite();
    void savesFirstThenEmptiesAfterTheDownload();
    void failedSaveEmptiesNothing();
    void cancelledSaveEmptiesNothing();
    void notAPlaylistChangesNothing_data();
    void notAPlaylistChangesNothing();
    void utf16PlaylistIsRefusedWhole();
    void cutDownloadChangesNothing_data();
    void cutDownloadChangesNothing();
    void stopWhileReadingChangesNothing();
    void takenNumberIsNeverReplaced();
    void unwritableCounterIsReported();
    void noAddressChangesNothing_data();
    void noAddressChangesNothing();
    void refusedAddressChangesNothing_data();
    void refusedAddressChangesNothing();
    void failures_data();
    void failures();
    void missingCounterReadsAsZero_data();
    void missingCounterReadsAsZero();
    void cancelDuringTheDownload();
    void addressKeptAsTyped();

private:
    void fillPlaylist();
    OpenUrlResult run(const QString& address);

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<LocalHttpServer> server_;
    ScriptedPrompter prompter_;
    RecordingHost host_;
    QList<QUrl> opened_;
};

void TestOpenUrl::init() {
    folder_ = std::make_unique<TempProgramFolder>(true);
    QVERIFY(folder_->isValid());
    server_ = std::make_unique<LocalHttpServer>();
    QVERIFY(server_->listen());
    LocalHttpServer::Route playlist;
    playlist.body = fixturePlaylist();
    QVERIFY(!playlist.body.isEmpty());
    server_->setRoute(QStringLiteral("/list.m3u"), playlist);
    prompter_ = ScriptedPrompter();
    host_.calls.clear();
    host_.cancelWhileDownloading = false;
    host_.channelsWhenReplaced = host_.slotRowsWhenReplaced = -1;
    host_.observer = StoppingObserver();
    host_.shownError.clear();
    opened_.clear();
    QVERIFY(Settings::Write_Download_Counter(41));
}

void TestOpenUrl::cleanup() {
    server_.reset();
    folder_.reset();
}

// A playlist with one channel, a load snapshot, all five backup slots filled, a name and
// a guide address.
void TestOpenUrl::fillPlaylist() {
    const QSqlDatabase db = Funkcije::Main_Database();
    QVERIFY(store::execute(db, "INSERT INTO Grupa (grupa, type, broj) VALUES ('Old', 'Live', 1)"));
    QVERIFY(store::execute(db, "INSERT INTO Playlist (grupa, name, link, type, broj) "
                               "VALUES ('Old', 'Old one', 'http://old/1', 'Live', 1)"));
    for (const QString& suffix : {QString(), QStringLiteral("2"), QStringLiteral("3"),
                                  QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}) {
        QVERIFY(store::execute(
            db, QStringLiteral("INSERT INTO Grupa_backup%1 SELECT * FROM Grupa").arg(suffix)));
        QVERIFY(store::execute(
            db,
            QStringLiteral("INSERT INTO Playlist_backup%1 SELECT * FROM Playlist").arg(suffix)));
    }
    QVERIFY(store::execute(db, "INSERT INTO Izbrana_Playlista (Ime) VALUES ('/old/list.m3u')"));
    QVERIFY(store::execute(db, "INSERT INTO SS_Epg (ssepgurl) VALUES ('http://epg/old')"));
}

OpenUrlResult TestOpenUrl::run(const QString& address) {
    host_.address = address;
    OpenUrl command(prompter_, host_, Funkcije::Main_Database());
    command.setTransferTimeout(std::chrono::milliseconds(2000));
    command.setUrlOpener([this](const QUrl& url) {
        opened_ << url;
        return true;
    });
    host_.command = &command;
    const OpenUrlResult result = command.Open_URL();
    host_.command = nullptr;
    const bool downloads = result.outcome != OpenUrlOutcome::NoAddress &&
                           result.outcome != OpenUrlOutcome::SaveFailed &&
                           result.outcome != OpenUrlOutcome::SaveCancelled &&
                           result.outcome != OpenUrlOutcome::AddressRefused;
    [&] { QCOMPARE(command.Playlist_URL(), downloads ? address : QString()); }();
    return result;
}

void TestOpenUrl::downloadsIntoTheNextNumberAndLoads() {
    const QString address = server_->url(QStringLiteral("/list.m3u")).toString();
    const OpenUrlResult result = run(address);
    QCOMPARE(result.outcome, OpenUrlOutcome::Loaded);
    QCOMPARE(result.number, 42);
    QCOMPARE(fileBytes(folder_->file(QStringLiteral("42.m3u"))), fixturePlaylist());
    QVERIFY(!QFile::exists(folder_->file(QStringLiteral("42.m3u.part"))));
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(42));
    // Stored with the blank the counter has always been written with.
    QVERIFY(fileBytes(Funkcije::Settings_File()).contains("1= 42\r\n"));
    // The empty store asks nothing; the file is read into the playlist with its snapshot.
    QVERIFY(prompter_.questions.isEmpty());
    QCOMPARE(rows(QStringLiteral("Playlist")), 3);
    QCOMPARE(rows(QStringLiteral("Grupa")), 2);
    QCOMPARE(rows(QStringLiteral("Playlist_backup")), 3);
    QCOMPARE(store::playlistName(Funkcije::Main_Database()), address);
    QCOMPARE(host_.calls, (QStringList{"showAllChannels", "askAddress:Please paste you playlist !",
                                       "downloadStarted", "downloadEnded",
                                       "playlistReplaced:" + address, "loadEnded"}));

    // The next download takes the next number; both files stay.
    QCOMPARE(run(address).outcome, OpenUrlOutcome::Loaded);
    QVERIFY(QFile::exists(folder_->file(QStringLiteral("42.m3u"))));
    QCOMPARE(fileBytes(folder_->file(QStringLiteral("43.m3u"))), fixturePlaylist());
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(43));
    QCOMPARE(rows(QStringLiteral("Playlist")), 3);
}

void TestOpenUrl::longFirstLineLoadsThroughTheRewrite() {
    LocalHttpServer::Route longHeader;
    longHeader.body = "#EXTM3U x-tvg-url=\"" + QByteArray(600, 'a') + "\"\r\n" +
                      fixturePlaylist().mid(fixturePlaylist().indexOf('\n') + 1);
    server_->setRoute(QStringLiteral("/long.m3u"), longHeader);
    const OpenUrlResult result = run(server_->url(QStringLiteral("/long.m3u")).toString());
    QCOMPARE(result.outcome, OpenUrlOutcome::Loaded);
    QCOMPARE(result.read.form, m3u::Form::OneEntryPerLine);
    QVERIFY(QFile::exists(folder_->file(QStringLiteral("temp.m3u"))));
    QCOMPARE(rows(QStringLiteral("Playlist")), 3);
}

void TestOpenUrl::savesFirstThenEmptiesAfterTheDownload() {
    fillPlaylist();
    prompter_.answers = {true};
    prompter_.savePaths = {folder_->file(QStringLiteral("saved.m3u"))};
    const QString address = server_->url(QStringLiteral("/list.m3u")).toString();
    const OpenUrlResult result = run(address);
    QCOMPARE(result.outcome, OpenUrlOutcome::Loaded);
    QCOMPARE(prompter_.questions, QStringList{mainText(network::kSaveFirstQuestionKey)});
    QVERIFY(fileBytes(folder_->file(QStringLiteral("saved.m3u"))).contains("Old one"));
    // Everything of the old playlist went at once, slots too, once the file had been read.
    QVERIFY(server_->requests.contains(QStringLiteral("/list.m3u")));
    QCOMPARE(host_.channelsWhenReplaced, 3);
    QCOMPARE(host_.slotRowsWhenReplaced, 0);
    QCOMPARE(rows(QStringLiteral("Playlist_backup2")), 0);
    QCOMPARE(rows(QStringLiteral("SS_Epg")), 0);
    QCOMPARE(rows(QStringLiteral("Izbrana_Playlista")), 1);
    QCOMPARE(rows(QStringLiteral("Playlist")), 3);
}

void TestOpenUrl::failedSaveEmptiesNothing() {
    fillPlaylist();
    prompter_.answers = {true};
    prompter_.savePaths = {folder_->file(QStringLiteral("no/such/folder/saved.m3u"))};
    const OpenUrlResult result = run(server_->url(QStringLiteral("/list.m3u")).toString());
    QCOMPARE(result.outcome, OpenUrlOutcome::SaveFailed);
    QCOMPARE(prompter_.errors.size(), 1);
    QCOMPARE(rows(QStringLiteral("Playlist")), 1);
    QCOMPARE(rows(QStringLiteral("Playlist_backup2")), 1);
    QCOMPARE(store::playlistName(Funkcije::Main_Database()), QStringLiteral("/old/list.m3u"));
    QCOMPARE(host_.calls, QStringList{"showAllChannels"});
    QVERIFY(server_->requests.isEmpty());
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(41));
}

// Yes to saving first, then Cancel in the save dialog: the user has not agreed to lose
// the playlist, so nothing is asked, downloaded or emptied.
void TestOpenUrl::cancelledSaveEmptiesNothing() {
    fillPlaylist();
    const QString before = storeDump();
    prompter_.answers = {true}; // no save path scripted: the dialog is cancelled
    const OpenUrlResult result = run(server_->url(QStringLiteral("/list.m3u")).toString());
    QCOMPARE(result.outcome, OpenUrlOutcome::SaveCancelled);
    QCOMPARE(storeDump(), before);
    QCOMPARE(host_.calls, QStringList{"showAllChannels"});
    QVERIFY(server_->requests.isEmpty());
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(41));
}

// What an address answers with 200 that is no playlist to replace the open one with: the
// download is kept as 42.m3u, but every table, slot and the guide address stay byte for
// byte, and the message says what arrived.
void TestOpenUrl::notAPlaylistChangesNothing_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("messageKey");
    const QByteArray entry = "#EXTINF:-1 group-title=\"New\",New one\r\nhttp://new/1\r\n";
    QTest::newRow("HTML login page")
        << QByteArray("<!DOCTYPE html>\r\n<html><head><title>Sign in</title></head>\r\n"
                      "<body><a href=\"http://provider.example/login\">Sign in</a></body>"
                      "</html>\r\n")
        << QByteArray("text/html") << network::kHtmlAnswerKey;
    QTest::newRow("HTML error page, blanks first")
        << QByteArray("\r\n  <HTML><BODY>503 Service Unavailable</BODY></HTML>")
        << QByteArray("text/html; charset=utf-8") << network::kHtmlAnswerKey;
    QTest::newRow("empty body") << QByteArray() << QByteArray("audio/x-mpegurl")
                                << network::kEmptyAnswerKey;
    QTest::newRow("blank lines only")
        << QByteArray("\r\n\r\n") << QByteArray("text/plain") << network::kEmptyAnswerKey;
    QTest::newRow("header without a channel")
        << QByteArray("#EXTM3U\r\n") << QByteArray("audio/x-mpegurl")
        << network::kNoChannelAnswerKey;
    // The test makes the reader's limit 1,000 bytes; the channel before the long line was
    // read and goes with the rest of the load.
    QTest::newRow("line over the limit")
        << QByteArray("#EXTM3U\r\n" + entry + "#EXTINF:-1," + QByteArray(1200, 'x') + "\r\n" +
                      entry)
        << QByteArray("audio/x-mpegurl") << network::kLineTooLongAnswerKey;
    QTest::newRow("UTF-16 without a byte-order mark")
        << QByteArray("#\0E\0X\0T\0M\0\x33\0U\0\r\0\n\0", 18) << QByteArray("audio/x-mpegurl")
        << network::kUtf16AnswerKey;
}

void TestOpenUrl::notAPlaylistChangesNothing() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(int, messageKey);
    LocalHttpServer::Route answer;
    answer.body = body;
    answer.headers = {{"Content-Type", contentType}};
    server_->setRoute(QStringLiteral("/answer"), answer);
    fillPlaylist();
    QVERIFY(store::execute(Funkcije::Main_Database(),
                           "INSERT INTO SS_Epg_backup (ssepgurl) VALUES ('http://epg/old')"));
    const QString before = storeDump();
    const QString address = server_->url(QStringLiteral("/answer")).toString();

    host_.address = address;
    OpenUrl command(prompter_, host_, Funkcije::Main_Database());
    command.setTransferTimeout(std::chrono::milliseconds(2000));
    command.setLongestLine(1000);
    const OpenUrlResult result = command.Open_URL();

    QCOMPARE(result.outcome, OpenUrlOutcome::NotAPlaylist);
    QCOMPARE(storeDump(), before);
    QVERIFY(!mainText(messageKey).isEmpty());
    QCOMPARE(result.error, mainText(messageKey));
    QCOMPARE(host_.shownError, result.error); // the window shows it
    QVERIFY(result.read.undone);
    QVERIFY(!host_.calls.contains("playlistReplaced:" + address));
    QCOMPARE(host_.calls.last(), QStringLiteral("loadEnded"));
    // The answer itself is kept as the download it was, under its own number.
    QCOMPARE(fileBytes(folder_->file(QStringLiteral("42.m3u"))), body);
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(42));
    QVERIFY(prompter_.errors.isEmpty()); // the counter was written
}

// A UTF-16 playlist with its byte-order mark and real channels is refused whole: the reader
// reads UTF-8, and a half-read playlist must not replace the open one.
void TestOpenUrl::utf16PlaylistIsRefusedWhole() {
    const QString text = QStringLiteral("#EXTM3U\r\n#EXTINF:-1 group-title=\"Новости\",Первый "
                                        "İstanbul ß\r\nhttp://new/1\r\n");
    QByteArray body = "\xFF\xFE";
    for (const QChar c : text) {
        body += char(c.unicode() & 0xFF);
        body += char(c.unicode() >> 8);
    }
    LocalHttpServer::Route answer;
    answer.body = body;
    server_->setRoute(QStringLiteral("/utf16.m3u"), answer);
    fillPlaylist();
    const QString before = storeDump();
    const OpenUrlResult result = run(server_->url(QStringLiteral("/utf16.m3u")).toString());
    QCOMPARE(result.outcome, OpenUrlOutcome::NotAPlaylist);
    QCOMPARE(result.error, mainText(network::kUtf16AnswerKey));
    QCOMPARE(storeDump(), before);
}

// An answer that ends inside an entry was cut short, whether the server declared no length
// and closed the connection there or declared the length of what it sent: the open playlist,
// its snapshot, every slot, its name and guide address stay byte for byte, and the message
// says the download ended inside an entry: inside or right after an entry line, right after
// a directive, inside the last address or in zero-byte padding. A whole playlist whose last
// line has no line end, or whose last entry has an address of a scheme the reader does not
// take, still loads.
void TestOpenUrl::cutDownloadChangesNothing_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("undeclaredLength");
    QTest::addColumn<bool>("cut");
    QByteArray whole = "#EXTM3U x-tvg-url=\"http://epg/new.xml\"\r\n";
    for (int i = 1; i <= 50; ++i)
        whole += "#EXTINF:-1 tvg-name=\"Канал " + QByteArray::number(i) +
                 "\" group-title=\"İzmir\",Kanal " + QByteArray::number(i) + "\r\nhttp://new/" +
                 QByteArray::number(i) + "\r\n";
    const QByteArray lastEntry = "#EXTINF:-1 tvg-name=\"Straße\" group-title=\"News\",Straße\r\n";
    const QByteArray inEntryLine = "#EXTINF:-1 tvg-name=\"Stra";
    // Read one entry per line: a first line longer than 500 characters.
    const QByteArray longHeader = "#EXTM3U x-tvg-url=\"" + QByteArray(600, 'a') + "\"\r\n" +
                                  whole.mid(whole.indexOf('\n') + 1);
    QTest::newRow("no length, closed after an entry line") << whole + lastEntry << true << true;
    QTest::newRow("no length, closed inside an entry line") << whole + inEntryLine << true << true;
    QTest::newRow("no length, closed before the entry's line end")
        << whole + lastEntry.chopped(2) << true << true;
    QTest::newRow("right length, ends after an entry line") << whole + lastEntry << false << true;
    QTest::newRow("right length, ends inside an entry line")
        << whole + inEntryLine << false << true;
    QTest::newRow("one entry per line, ends after an entry line")
        << longHeader + lastEntry << false << true;
    QTest::newRow("no length, closed inside the address")
        << whole + lastEntry + "htt" << true << true;
    QTest::newRow("right length, ends after a directive")
        << whole + lastEntry + "#EXTVLCOPT:http-user-agent=Kalvento\r\n"
        << false << true;
    QTest::newRow("right length, zero-byte padding after an entry line")
        << whole + lastEntry + QByteArray(512, '\0') << false << true;
    QTest::newRow("one entry per line, closed inside the address")
        << longHeader + lastEntry + "http:/" << true << true;
    QTest::newRow("whole, no length") << whole << true << false;
    // A last address the reader does not take closes its entry all the same: the playlist
    // is whole, and that entry is dropped.
    QTest::newRow("whole, last address rtsp:") << whole + lastEntry + "rtsp://cam.example/51\r\n"
                                               << true << false;
    QTest::newRow("whole, last address after a blank") << whole + lastEntry + " http://new/51\r\n"
                                                       << false << false;
    QTest::newRow("one entry per line, whole, last address rtmp:")
        << longHeader + lastEntry + "rtmp://live.example/51\r\n"
        << false << false;
    QTest::newRow("whole, last address mms:") << whole + lastEntry + "mms://media.example/51\r\n"
                                              << false << false;
    QTest::newRow("whole, last address RTMP: in capitals")
        << whole + lastEntry + "RTMP://LIVE.EXAMPLE/51" << true << false;
    QTest::newRow("whole, without the last line end") << whole.chopped(2) << false << false;
}

void TestOpenUrl::cutDownloadChangesNothing() {
    QFETCH(QByteArray, body);
    QFETCH(bool, undeclaredLength);
    QFETCH(bool, cut);
    LocalHttpServer::Route answer;
    answer.body = body;
    answer.undeclaredLength = undeclaredLength;
    server_->setRoute(QStringLiteral("/cut.m3u"), answer);
    fillPlaylist();
    QVERIFY(store::execute(Funkcije::Main_Database(),
                           "INSERT INTO SS_Epg_backup (ssepgurl) VALUES ('http://epg/old')"));
    const QString before = storeDump();
    const OpenUrlResult result = run(server_->url(QStringLiteral("/cut.m3u")).toString());
    // The answer arrived whole as the server sent it; it is kept under its number.
    QCOMPARE(fileBytes(folder_->file(QStringLiteral("42.m3u"))), body);
    if (!cut) {
        QCOMPARE(result.outcome, OpenUrlOutcome::Loaded);
        QCOMPARE(rows(QStringLiteral("Playlist")), 50);
        QCOMPARE(rows(QStringLiteral("Playlist_backup2")), 0);
        return;
    }
    QCOMPARE(result.outcome, OpenUrlOutcome::CutShort);
    QCOMPARE(storeDump(), before);
    QVERIFY(!mainText(network::kCutAnswerKey).isEmpty());
    QCOMPARE(result.error, mainText(network::kCutAnswerKey));
    QCOMPARE(host_.shownError, result.error);
    QVERIFY(result.read.undone);
    QCOMPARE(result.read.unreadable, m3u::Unreadable::CutInsideEntry);
}

// Cancel on the loading panel while the downloaded file is read cancels the whole command:
// the open playlist is back, with its slots, not the rows read so far.
void TestOpenUrl::stopWhileReadingChangesNothing() {
    QByteArray body = "#EXTM3U\r\n";
    for (int i = 0; i < 20000; ++i)
        body += "#EXTINF:-1 group-title=\"G" + QByteArray::number(i / 100) + "\",Channel " +
                QByteArray::number(i) + "\r\nhttp://new/" + QByteArray::number(i) + "\r\n";
    LocalHttpServer::Route big;
    big.body = body;
    server_->setRoute(QStringLiteral("/big.m3u"), big);
    fillPlaylist();
    const QString before = storeDump();
    host_.observer.stopAfter = 0; // at the first report
    const OpenUrlResult result = run(server_->url(QStringLiteral("/big.m3u")).toString());
    QCOMPARE(result.outcome, OpenUrlOutcome::LoadStopped);
    QVERIFY(result.read.undone);
    QCOMPARE(storeDump(), before);
    QVERIFY(prompter_.errors.isEmpty());
}

// A numbered file that is there already (a counter set back by hand, a copied folder) is
// never replaced: the download takes the next free number.
void TestOpenUrl::takenNumberIsNeverReplaced() {
    for (const char* name : {"42.m3u", "43.m3u"}) {
        QFile taken(folder_->file(QString::fromLatin1(name)));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write(QByteArray("earlier download ") + name);
    }
    const OpenUrlResult result = run(server_->url(QStringLiteral("/list.m3u")).toString());
    QCOMPARE(result.outcome, OpenUrlOutcome::Loaded);
    QCOMPARE(result.number, 44);
    QCOMPARE(fileBytes(folder_->file(QStringLiteral("42.m3u"))),
             QByteArray("earlier download 42.m3u"));
    QCOMPARE(fileBytes(folder_->file(QStringLiteral("43.m3u"))),
             QByteArray("earlier download 43.m3u"));
    QCOMPARE(fileBytes(folder_->file(QStringLiteral("44.m3u"))), fixturePlaylist());
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(44));

    // A failed download sets the counter back to what it held, not below the files.
    const OpenUrlResult failed = run(server_->url(QStringLiteral("/missing")).toString());
    QCOMPARE(failed.outcome, OpenUrlOutcome::DownloadFailed);
    QCOMPARE(failed.number, 45);
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(44));
}

// A settings file that refuses the counter (a folder stands in its place): each download
// still takes a number of its own, and the user is told the counter was not stored.
void TestOpenUrl::unwritableCounterIsReported() {
    const QString settings = Funkcije::Settings_File();
    QVERIFY(QFile::remove(settings));
    QVERIFY(QDir().mkdir(settings));
    QVERIFY(!Settings::Write_Download_Counter(1));
    const QString address = server_->url(QStringLiteral("/list.m3u")).toString();
    for (int number : {1, 2}) {
        prompter_ = ScriptedPrompter();
        prompter_.answers = {false}; // not saved first
        const OpenUrlResult result = run(address);
        QCOMPARE(result.outcome, OpenUrlOutcome::Loaded);
        QCOMPARE(result.number, number);
        QVERIFY(!result.counterWritten);
        QCOMPARE(prompter_.errors, QStringList{mainText(network::kCounterNotWrittenKey)});
        QCOMPARE(rows(QStringLiteral("Playlist")), 3);
    }
    QCOMPARE(fileBytes(folder_->file(QStringLiteral("1.m3u"))), fixturePlaylist());
    QCOMPARE(fileBytes(folder_->file(QStringLiteral("2.m3u"))), fixturePlaylist());
    QVERIFY(QDir().rmdir(settings));
}

void TestOpenUrl::noAddressChangesNothing_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("cancelled") << QString();
    QTest::newRow("blanks only") << "   ";
}

void TestOpenUrl::noAddressChangesNothing() {
    QFETCH(QString, address);
    fillPlaylist();
    prompter_.answers = {false};
    const OpenUrlResult result = run(address);
    QCOMPARE(result.outcome, OpenUrlOutcome::NoAddress);
    // The playlist, its slots and its name are as they were; nothing was downloaded.
    QCOMPARE(rows(QStringLiteral("Playlist")), 1);
    QCOMPARE(rows(QStringLiteral("Grupa")), 1);
    QCOMPARE(rows(QStringLiteral("Playlist_backup2")), 1);
    QCOMPARE(rows(QStringLiteral("SS_Epg")), 1);
    QCOMPARE(store::playlistName(Funkcije::Main_Database()), QStringLiteral("/old/list.m3u"));
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(41));
    QVERIFY(server_->requests.isEmpty());
    QVERIFY(!host_.calls.contains("downloadStarted"));
}

// Addresses that are never downloaded are refused before anything is emptied; the browser
// question, which could not open them either, is not asked.
void TestOpenUrl::refusedAddressChangesNothing_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("no scheme") << "example.com/list.m3u";
    QTest::newRow("file path") << "/home/user/list.m3u";
    QTest::newRow("file address") << "file:///etc/hostname";
    QTest::newRow("ftp address") << "ftp://127.0.0.1/list.m3u";
    QTest::newRow("javascript") << "javascript:alert(1)";
    QTest::newRow("http without a host") << "http:///list.m3u";
}

void TestOpenUrl::refusedAddressChangesNothing() {
    QFETCH(QString, address);
    fillPlaylist();
    prompter_.answers = {false, true}; // No to saving first; Yes to any later question
    const OpenUrlResult result = run(address);
    QCOMPARE(result.outcome, OpenUrlOutcome::AddressRefused);
    QCOMPARE(prompter_.questions, QStringList{mainText(network::kSaveFirstQuestionKey)});
    QCOMPARE(prompter_.messages, QStringList{mainText(network::kAddressRefusedKey)});
    QVERIFY(!prompter_.messages.first().isEmpty());
    QVERIFY(opened_.isEmpty());
    // The playlist, its snapshot, its slots, its name and guide address are as they were.
    QCOMPARE(rows(QStringLiteral("Playlist")), 1);
    QCOMPARE(rows(QStringLiteral("Grupa")), 1);
    QCOMPARE(rows(QStringLiteral("Playlist_backup")), 1);
    QCOMPARE(rows(QStringLiteral("Playlist_backup2")), 1);
    QCOMPARE(rows(QStringLiteral("Grupa_backup2")), 1);
    QCOMPARE(rows(QStringLiteral("SS_Epg")), 1);
    QCOMPARE(store::playlistName(Funkcije::Main_Database()), QStringLiteral("/old/list.m3u"));
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(41));
    QVERIFY(server_->requests.isEmpty());
    QCOMPARE(host_.calls,
             (QStringList{"showAllChannels", "askAddress:Please paste you playlist !"}));
}

void TestOpenUrl::failures_data() {
    QTest::addColumn<QString>("address"); // a path of the local server, "dead" or a full address
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("opens");

    QTest::newRow("404, No") << "/missing.m3u" << false << false;
    QTest::newRow("404, Yes") << "/missing.m3u" << true << true;
    QTest::newRow("dead port, Yes") << "dead" << true << true;
}

void TestOpenUrl::failures() {
    QFETCH(QString, address);
    QFETCH(bool, answer);
    QFETCH(bool, opens);

    if (address == QLatin1String("dead"))
        address = QStringLiteral("http://127.0.0.1:%1/list.m3u").arg(LocalHttpServer::deadPort());
    else if (address.startsWith(QLatin1Char('/')))
        address = server_->url(address).toString();
    fillPlaylist();
    const QString before = storeDump();
    prompter_.answers = {false, answer}; // not saved first; the failure question
    const OpenUrlResult result = run(address);

    QCOMPARE(result.outcome, OpenUrlOutcome::DownloadFailed);
    // The question names the cause below the language text.
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(prompter_.questions, (QStringList{mainText(network::kSaveFirstQuestionKey),
                                               mainText(network::kDownloadFailedQuestionKey) +
                                                   QStringLiteral("\n\n") + result.error}));
    QVERIFY(!mainText(network::kDownloadFailedQuestionKey).isEmpty());
    // The counter is back, no file was made, the window left the download state.
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(41));
    QVERIFY(!QFile::exists(folder_->file(QStringLiteral("42.m3u"))));
    QVERIFY(!QFile::exists(folder_->file(QStringLiteral("42.m3u.part"))));
    QCOMPARE(host_.calls.last(), QStringLiteral("downloadEnded"));
    // The playlist, its snapshot, every slot, its name and guide address are untouched.
    QCOMPARE(storeDump(), before);
    QCOMPARE(rows(QStringLiteral("Playlist")), 1);
    QVERIFY(!host_.calls.contains("playlistReplaced:" + address));
    // Yes opens the address in the browser, but only a web address.
    QCOMPARE(result.browserOpened, opens);
    QCOMPARE(opened_.size(), opens ? 1 : 0);
    if (opens)
        QCOMPARE(opened_.first(), QUrl(address));
}

void TestOpenUrl::missingCounterReadsAsZero_data() {
    QTest::addColumn<QString>("stored"); // null: the key is missing
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("after");

    QTest::newRow("missing, loads") << QString() << false << "1.m3u" << 1;
    QTest::newRow("missing, fails") << QString() << true << "1.m3u" << 0;
    QTest::newRow("not a number") << "abc" << false << "1.m3u" << 1;
    QTest::newRow("16-bit top") << "32767" << false << "32768.m3u" << 32768;
    QTest::newRow("negative") << "-5" << false << "-4.m3u" << -4;
}

void TestOpenUrl::missingCounterReadsAsZero() {
    QFETCH(QString, stored);
    QFETCH(bool, fails);
    QFETCH(QString, file);
    QFETCH(int, after);

    if (stored.isNull()) {
        // A settings file without the URL section.
        QFile settings(Funkcije::Settings_File());
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[Jezik]\r\n1=\r\n");
        settings.close();
    } else {
        QVERIFY(Settings::Write(QStringLiteral("URL"), 1, stored));
    }
    const OpenUrlResult result = run(
        server_->url(fails ? QStringLiteral("/missing") : QStringLiteral("/list.m3u")).toString());
    QCOMPARE(result.outcome, fails ? OpenUrlOutcome::DownloadFailed : OpenUrlOutcome::Loaded);
    QCOMPARE(QFile::exists(folder_->file(file)), !fails);
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(after));
}

void TestOpenUrl::cancelDuringTheDownload() {
    LocalHttpServer::Route slow;
    slow.body = QByteArray(100000, 'x');
    slow.stallAfter = 2000;
    server_->setRoute(QStringLiteral("/slow"), slow);
    host_.cancelWhileDownloading = true;
    fillPlaylist();
    const QString before = storeDump();
    const OpenUrlResult result = run(server_->url(QStringLiteral("/slow")).toString());
    QCOMPARE(result.outcome, OpenUrlOutcome::DownloadCancelled);
    QCOMPARE(storeDump(), before);
    // Cancel is no failure to ask about: no question but saving first, no browser, the
    // counter is back.
    QCOMPARE(prompter_.questions, QStringList{mainText(network::kSaveFirstQuestionKey)});
    QVERIFY(opened_.isEmpty());
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(41));
    QVERIFY(!QFile::exists(folder_->file(QStringLiteral("42.m3u"))));
    QVERIFY(!QFile::exists(folder_->file(QStringLiteral("42.m3u.part"))));
    QCOMPARE(host_.calls.last(), QStringLiteral("downloadEnded"));
}

void TestOpenUrl::addressKeptAsTyped() {
    const QString typed = "  " + server_->url(QStringLiteral("/list.m3u")).toString() + " ";
    QCOMPARE(run(typed).outcome, OpenUrlOutcome::Loaded);
    QCOMPARE(store::playlistName(Funkcije::Main_Database()), typed);
    QCOMPARE(server_->requests, QStringList{"/list.m3u"});
}

QTEST_GUILESS_MAIN(TestOpenUrl)
#include "test_open_url.moc"
