/*
 * Tests the downloader, which fetches a web address into a target file by way of a part file,
 * along with the web-address check and the functions that open pages in a browser. For each test,
 * init builds a fresh temporary program folder and a local HTTP server that serves the fixture
 * playlist at /list.m3u, and cleanup drops both afterwards. Downloader::run blocks until the
 * transfer ends but emits progress while it runs, so a progress slot can call cancel. Each test
 * then checks the DownloadResult status, HTTP status, error text and byte count, and checks
 * whether the target and the part path exist. Other tests force redirects across a plain and a TLS
 * server, time-outs, deadlines, size limits, a file-size limit and an endless fast body.
 */
#include "local_http_server.h"
#include "network/downloader.h"
#include "network/web_address.h"
#include "network/web_pages.h"
#include "store/settings.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/flood_server.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

using network::Downloader;
using network::DownloadResult;
using Status = network::DownloadResult::Status;
using testing_support::TempProgramFolder;

// Registers Status with Qt's meta-type system so QFETCH can carry it as a data column in
// failures_data.
Q_DECLARE_METATYPE(Status)

KALVENTO_SMALL_ASAN_QUARANTINE

namespace {

using testing_support::fileBytes;

// Reads the fixture's bytes from the test data, so every comparison uses exactly what init serves
// at /list.m3u.
QByteArray fixturePlaylist() {
    return fileBytes(TempProgramFolder::testData(QStringLiteral("data/playlist.m3u")));
}

} // namespace

class TestDownloader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void webAddresses_data();
    void webAddresses();
    void downloadsIntoTheTarget();
    void followsRedirectsBetweenWebAddresses();
    void redirectChains_data();
    void redirectChains();
    void failures_data();
    void failures();
    void failureKeepsAnOlderTarget();
    void cancelStopsTheTransfer();
    void silentServerTimesOut();
    void drippingServerMeetsTheDeadline();
    void oversizedAnswerStops_data();
    void oversizedAnswerStops();
    void fullDiskStopsTheDownload();
    void fastEndlessBodyKeepsMemoryBounded();
    void webPages_data();
    void webPages();

private:
    // Rebuilt in each init, so every test starts with an empty folder.
    std::unique_ptr<TempProgramFolder> folder_;
    // Rebuilt in each init, so every test starts with a fresh server whose request log starts
    // empty.
    std::unique_ptr<LocalHttpServer> server_;
};

// Runs once, before any test, because the redirect tests talk to a TLS server that must already be
// trusted.
void TestDownloader::initTestCase() {
    // The https server's certificate is trusted as a system certificate would be; the
    // downloader's TLS checks stay on.
    QVERIFY(LocalHttpServer::trustLoopbackCertificate());
}

void TestDownloader::init() {
    folder_ = std::make_unique<TempProgramFolder>(false);
    QVERIFY(folder_->isValid());
    server_ = std::make_unique<LocalHttpServer>();
    QVERIFY(server_->listen());
    LocalHttpServer::Route playlist;
    playlist.body = fixturePlaylist();
    // An empty fixture would let the byte comparisons pass without proving anything, so init stops
    // here instead.
    QVERIFY(!playlist.body.isEmpty());
    server_->setRoute(QStringLiteral("/list.m3u"), playlist);
}

// Destroys the server first, then the folder, after every test, so the next init starts from
// nothing.
void TestDownloader::cleanup() {
    server_.reset();
    folder_.reset();
}

// Accepted rows are http or https addresses with a host; the scheme may be in capitals and blanks
// may surround the address. Other schemes, text without a scheme, a scheme without a host, local
// paths and empty text are refused.
void TestDownloader::webAddresses_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("web");

    QTest::newRow("http") << "http://provider.example/get.php?u=a&p=b" << true;
    QTest::newRow("https, upper-case scheme") << "HTTPS://provider.example/list.m3u" << true;
    QTest::newRow("blanks around") << "  http://provider.example/list.m3u  " << true;
    QTest::newRow("port") << "http://127.0.0.1:8080/x" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("ftp") << "ftp://provider.example/list.m3u" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("data") << "data:text/plain,#EXTM3U" << false;
    QTest::newRow("no scheme") << "provider.example/list.m3u" << false;
    QTest::newRow("no host") << "http:///list.m3u" << false;
    QTest::newRow("local path") << "/home/user/list.m3u" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDownloader::webAddresses() {
    QFETCH(QString, typed);
    QFETCH(bool, web);
    QCOMPARE(network::webAddress(typed).isEmpty(), !web);

    QList<QUrl> opened;
    // Records the address instead of launching a browser, so the test can count how many times it
    // is called.
    const network::UrlOpener opener = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    // The typed text is trimmed first, so the "blanks around" row reaches openInBrowser as a plain
    // http address.
    QCOMPARE(network::openInBrowser(QUrl(typed.trimmed()), opener), web);
    // A web address is opened exactly once; a refused one never reaches the opener.
    QCOMPARE(opened.size(), web ? 1 : 0);
}

void TestDownloader::downloadsIntoTheTarget() {
    Downloader downloader;
    QSignalSpy progress(&downloader, &Downloader::progress);
    const QString target = folder_->file(QStringLiteral("7.m3u"));
    const DownloadResult result = downloader.run(server_->url(QStringLiteral("/list.m3u")), target);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.httpStatus, 200);
    QCOMPARE(fileBytes(target), fixturePlaylist());
    QCOMPARE(result.bytes, qint64(fixturePlaylist().size()));
    // On success the part file is gone, because its contents have become the target.
    QVERIFY(!QFile::exists(Downloader::partPath(target)));
    QVERIFY(!progress.isEmpty());
    // The first argument of the last progress report is the received byte count, which must reach
    // the full fixture size.
    QCOMPARE(progress.last().at(0).toLongLong(), qint64(fixturePlaylist().size()));
    QVERIFY(!downloader.isRunning());
}

void TestDownloader::followsRedirectsBetweenWebAddresses() {
    server_->setRoute(QStringLiteral("/moved"),
                      LocalHttpServer::redirect(server_->url("/list.m3u").toEncoded()));
    Downloader downloader;
    const QString target = folder_->file(QStringLiteral("8.m3u"));
    const DownloadResult result = downloader.run(server_->url(QStringLiteral("/moved")), target);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(fileBytes(target), fixturePlaylist());
    // The server logs request paths in order: the redirect first, then its target.
    QCOMPARE(server_->requests, (QStringList{"/moved", "/list.m3u"}));
}

void TestDownloader::redirectChains_data() {
    // Each hop is on the plain ("http") or the TLS ("https") server; every hop but the
    // last redirects to the next, the last serves the playlist.
    QTest::addColumn<QStringList>("hops");
    // When true, each Location holds only the next path and is resolved against the server that
    // sent it, which is why only all-http rows use it.
    QTest::addColumn<bool>("relative"); // locations without scheme and host
    QTest::addColumn<int>("requested"); // hops that reached a server
    QTest::addColumn<QString>("failure");

    const QStringList none;
    QTest::newRow("one hop") << QStringList{"http", "http"} << false << 2 << QString();
    QTest::newRow("two hops") << QStringList{"http", "http", "http"} << false << 3 << QString();
    QTest::newRow("three hops") << QStringList{"http", "http", "http", "http"} << false << 4
                                << QString();
    QTest::newRow("three relative hops")
        << QStringList{"http", "http", "http", "http"} << true << 4 << QString();
    QTest::newRow("http to https") << QStringList{"http", "https"} << false << 2 << QString();
    QTest::newRow("https, two hops")
        << QStringList{"https", "https", "https"} << false << 3 << QString();
    // A redirect from https down to http is refused before it is followed, so only the first hop
    // is requested.
    QTest::newRow("https to http") << QStringList{"https", "http"} << false << 1 << "refused";
    QTest::newRow("https to https to http")
        << QStringList{"https", "https", "http"} << false << 2 << "refused";
    QTest::newRow("http to https to http")
        << QStringList{"http", "https", "http"} << false << 2 << "refused";
    // kMaximumRedirects + 1 hops make exactly kMaximumRedirects redirects; adding one more hop
    // goes past the limit, and its last hop is never requested.
    QStringList longest(Downloader::kMaximumRedirects + 1, QStringLiteral("http"));
    QTest::newRow("as many hops as allowed") << longest << false << longest.size() << QString();
    longest << QStringLiteral("http");
    // The expected text names 10, so this row only holds while kMaximumRedirects is 10.
    QTest::newRow("one hop too many")
        << longest << false << longest.size() - 1 << "more than 10 redirects";
}

void TestDownloader::redirectChains() {
    QFETCH(QStringList, hops);
    QFETCH(bool, relative);
    QFETCH(int, requested);
    QFETCH(QString, failure);

    LocalHttpServer tls;
    QVERIFY(tls.listenTls());
    // Hops marked "https" live on the local TLS server and all others on the shared plain server,
    // so one chain can cross between them.
    const auto serverOf = [&](int hop) -> LocalHttpServer& {
        return hops.at(hop) == QLatin1String("https") ? tls : *server_;
    };
    const auto path = [](int hop) { return QStringLiteral("/hop%1").arg(hop); };
    // Every hop except the last gets a redirect to the next hop's path. For example,
    // {"http","https"} makes /hop0 on the plain server point to /hop1 on the TLS server.
    for (int hop = 0; hop + 1 < hops.size(); ++hop) {
        const QUrl next = serverOf(hop + 1).url(path(hop + 1));
        serverOf(hop).setRoute(
            path(hop),
            LocalHttpServer::redirect(relative ? path(hop + 1).toUtf8() : next.toEncoded()));
    }
    LocalHttpServer::Route playlist;
    playlist.body = fixturePlaylist();
    serverOf(hops.size() - 1).setRoute(path(hops.size() - 1), playlist);

    Downloader downloader;
    const QString target = folder_->file(QStringLiteral("20.m3u"));
    const DownloadResult result = downloader.run(serverOf(0).url(path(0)), target);

    // Each request is tagged with its server's scheme. Both lists are sorted because requests
    // logged on two servers have no common order.
    QStringList expected;
    for (int hop = 0; hop < requested; ++hop)
        expected << hops.at(hop) + path(hop);
    QStringList got;
    for (const QString& request : server_->requests)
        got << QStringLiteral("http") + request;
    for (const QString& request : tls.requests)
        got << QStringLiteral("https") + request;
    got.sort();
    expected.sort();
    QCOMPARE(got, expected);

    if (failure.isEmpty()) {
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.httpStatus, 200);
        QCOMPARE(fileBytes(target), fixturePlaylist());
    } else {
        QCOMPARE(result.status, Status::Failed);
        QVERIFY2(result.error.contains(failure), qPrintable(result.error));
        // A refused chain never creates the target.
        QVERIFY(!QFile::exists(target));
    }
    // The part file is removed in both cases, success and refusal.
    QVERIFY(!QFile::exists(Downloader::partPath(target)));
}

// Refused rows are never sent, so their HTTP status is 0; "dead" stands for a closed local port
// and also gives 0.
void TestDownloader::failures_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<Status>("status");
    QTest::addColumn<int>("httpStatus");

    QTest::newRow("404") << "/missing.m3u" << Status::Failed << 404;
    QTest::newRow("500") << "/error" << Status::Failed << 500;
    QTest::newRow("301 without a target") << "/bare-301" << Status::Failed << 301;
    QTest::newRow("redirect to a local file") << "/to-file" << Status::Failed << 302;
    QTest::newRow("dead port") << "dead" << Status::Failed << 0;
    QTest::newRow("file address") << "file:///etc/hostname" << Status::Refused << 0;
    QTest::newRow("ftp address") << "ftp://127.0.0.1/list.m3u" << Status::Refused << 0;
    QTest::newRow("empty address") << "" << Status::Refused << 0;
}

void TestDownloader::failures() {
    QFETCH(QString, address);
    QFETCH(Status, status);
    QFETCH(int, httpStatus);

    LocalHttpServer::Route error;
    error.status = 500;
    error.reason = "Internal Server Error";
    // The 500 answer carries a body that looks like a playlist, so a failed status is judged by
    // the code, not by the content.
    error.body = "#EXTM3U\r\n#EXTINF:-1,Error page\r\nhttp://x/\r\n";
    server_->setRoute(QStringLiteral("/error"), error);
    LocalHttpServer::Route bare301;
    bare301.status = 301;
    bare301.reason = "Moved Permanently";
    server_->setRoute(QStringLiteral("/bare-301"), bare301);
    server_->setRoute(QStringLiteral("/to-file"),
                      LocalHttpServer::redirect("file:///etc/hostname"));

    // Maps the row's address: "dead" to a closed port, a path to the local server, anything else
    // as written.
    QUrl url;
    if (address == QLatin1String("dead"))
        url = QUrl(QStringLiteral("http://127.0.0.1:%1/list.m3u").arg(LocalHttpServer::deadPort()));
    else if (address.startsWith(QLatin1Char('/')))
        url = server_->url(address);
    else
        url = QUrl(address);

    Downloader downloader;
    const QString target = folder_->file(QStringLiteral("9.m3u"));
    const DownloadResult result = downloader.run(url, target);
    QCOMPARE(result.status, status);
    QCOMPARE(result.httpStatus, httpStatus);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(!QFile::exists(target));
    QVERIFY(!QFile::exists(Downloader::partPath(target)));
    QVERIFY(!downloader.isRunning());
    // Refused means the check happened before any connection, so the server logged nothing.
    if (status == Status::Refused)
        QVERIFY(server_->requests.isEmpty());
}

// An existing target survives a failed download untouched, because failures only ever touch the
// part file.
void TestDownloader::failureKeepsAnOlderTarget() {
    const QString target = folder_->file(QStringLiteral("10.m3u"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("older download");
    old.close();
    Downloader downloader;
    QVERIFY(!downloader.run(server_->url(QStringLiteral("/missing")), target).ok());
    QCOMPARE(fileBytes(target), QByteArray("older download"));
    // A complete download replaces it.
    QVERIFY(downloader.run(server_->url(QStringLiteral("/list.m3u")), target).ok());
    QCOMPARE(fileBytes(target), fixturePlaylist());
}

// A 100000-byte body that is set to stall after its first bytes, so the transfer is still open
// when the first progress report arrives.
void TestDownloader::cancelStopsTheTransfer() {
    LocalHttpServer::Route slow;
    slow.body = QByteArray(100000, 'x');
    slow.stallAfter = 1000;
    server_->setRoute(QStringLiteral("/slow"), slow);

    Downloader downloader;
    // Cancels as soon as any byte has arrived. The connection is kept so that it can be removed
    // before the downloader is reused.
    const QMetaObject::Connection canceller =
        connect(&downloader, &Downloader::progress, &downloader, [&](qint64 received, qint64) {
            if (received > 0)
                downloader.cancel();
        });
    const QString target = folder_->file(QStringLiteral("11.m3u"));
    const DownloadResult result = downloader.run(server_->url(QStringLiteral("/slow")), target);
    QCOMPARE(result.status, Status::Cancelled);
    QVERIFY(!QFile::exists(target));
    QVERIFY(!QFile::exists(Downloader::partPath(target)));
    // The downloader can be used again.
    disconnect(canceller);
    const DownloadResult again = downloader.run(server_->url(QStringLiteral("/list.m3u")), target);
    QVERIFY2(again.ok(), qPrintable(again.error));
}

void TestDownloader::silentServerTimesOut() {
    LocalHttpServer::Route silent;
    silent.body = QByteArray(5000, 'x');
    silent.stallAfter = 10;
    server_->setRoute(QStringLiteral("/silent"), silent);

    Downloader downloader;
    // With a 200 ms transfer time-out, the error reports it as "0.2 seconds".
    downloader.setTransferTimeout(std::chrono::milliseconds(200));
    const QString target = folder_->file(QStringLiteral("12.m3u"));
    const DownloadResult result = downloader.run(server_->url(QStringLiteral("/silent")), target);
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.contains(QLatin1String("sent nothing for 0.2 seconds")),
             qPrintable(result.error));
    QVERIFY(!QFile::exists(target));
    QVERIFY(!QFile::exists(Downloader::partPath(target)));
}

void TestDownloader::drippingServerMeetsTheDeadline() {
    // A byte every 50 ms never lets the no-data time-out run out; only the deadline for the
    // whole download stops it (the body alone would take three seconds).
    LocalHttpServer::Route dripping;
    // 60 bytes at one every 50 ms take 3 seconds, far past the 600 ms deadline, while the 5000 ms
    // transfer time-out is never reached.
    dripping.body = QByteArray(60, 'x');
    dripping.dripIntervalMs = 50;
    server_->setRoute(QStringLiteral("/drip"), dripping);

    Downloader downloader;
    downloader.setTransferTimeout(std::chrono::milliseconds(5000));
    downloader.setDeadline(std::chrono::milliseconds(600));
    QSignalSpy progress(&downloader, &Downloader::progress);
    const QString target = folder_->file(QStringLiteral("13.m3u"));
    const DownloadResult result = downloader.run(server_->url(QStringLiteral("/drip")), target);
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.contains(QLatin1String("did not finish within 0.6 seconds")),
             qPrintable(result.error));
    QVERIFY(!progress.isEmpty()); // bytes did arrive before the deadline
    QVERIFY(!QFile::exists(target));
    QVERIFY(!QFile::exists(Downloader::partPath(target)));
}

// The test sets the limit to 4096 bytes: 4096 passes and 4097 fails, both with a declared
// Content-Length and without one.
void TestDownloader::oversizedAnswerStops_data() {
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("declared");
    QTest::addColumn<bool>("ok");

    QTest::newRow("declared larger than the limit") << qsizetype(100000) << true << false;
    QTest::newRow("undeclared, larger than the limit") << qsizetype(100000) << false << false;
    QTest::newRow("declared, one byte over") << qsizetype(4097) << true << false;
    QTest::newRow("undeclared, one byte over") << qsizetype(4097) << false << false;
    QTest::newRow("exactly the limit") << qsizetype(4096) << true << true;
    QTest::newRow("exactly the limit, undeclared") << qsizetype(4096) << false << true;
}

void TestDownloader::oversizedAnswerStops() {
    QFETCH(qsizetype, size);
    QFETCH(bool, declared);
    QFETCH(bool, ok);

    LocalHttpServer::Route large;
    large.body = QByteArray(size, 'x');
    // Without a declared length, the limit can only be enforced while bytes arrive, not from the
    // headers.
    large.undeclaredLength = !declared;
    server_->setRoute(QStringLiteral("/large"), large);

    Downloader downloader;
    downloader.setMaximumSize(4096);
    const QString target = folder_->file(QStringLiteral("14.m3u"));
    const DownloadResult result = downloader.run(server_->url(QStringLiteral("/large")), target);
    if (ok) {
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(fileBytes(target), large.body);
        return;
    }
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.contains(QLatin1String("larger than 4096 bytes")),
             qPrintable(result.error));
    QVERIFY(!QFile::exists(target));
    QVERIFY(!QFile::exists(Downloader::partPath(target)));
}

void TestDownloader::fullDiskStopsTheDownload() {
    LocalHttpServer::Route large;
    large.body = QByteArray(200000, 'x');
    server_->setRoute(QStringLiteral("/large"), large);

    Downloader downloader;
    const QString target = folder_->file(QStringLiteral("15.m3u"));
    // Declared outside the scope so the result outlives the file-size limit.
    DownloadResult result;
    {
        // The limit applies only inside this block, so the retry below has room again.
        const testing_support::FileSizeLimit full(1000);
        QVERIFY(full.isActive());
        result = downloader.run(server_->url(QStringLiteral("/large")), target);
    }
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.contains(testing_support::FileSizeLimit::faultText()),
             qPrintable(result.error));
    QVERIFY(!QFile::exists(target));
    QVERIFY(!QFile::exists(Downloader::partPath(target)));
    // With room again the same download goes through.
    QVERIFY(downloader.run(server_->url(QStringLiteral("/large")), target).ok());
    QCOMPARE(fileBytes(target), large.body);
}

void TestDownloader::fastEndlessBodyKeepsMemoryBounded() {
    // The body would go on for a gigabyte; the deadline ends the download first.
    testing_support::FloodServer flood(qint64(1) << 30);
    QVERIFY(flood.isListening());
    Downloader downloader;
    downloader.setDeadline(std::chrono::milliseconds(2500));
    // A slow disk: the window's thread is busy now and then while the network goes on.
    QTimer slowDisk;
    connect(&slowDisk, &QTimer::timeout, [] { QThread::msleep(30); });
    slowDisk.start(10);
    // Resident memory is sampled every 5 ms and its peak kept. Growth must stay under 64 MiB,
    // while the flood must have sent more than 4 MiB, so the bound cannot be met by receiving
    // little.
    const qint64 before = testing_support::residentBytes();
    QVERIFY(before > 0);
    qint64 peak = before;
    QTimer sampler;
    connect(&sampler, &QTimer::timeout,
            [&peak] { peak = std::max(peak, testing_support::residentBytes()); });
    sampler.start(5);
    const QString target = folder_->file(QStringLiteral("16.m3u"));
    const DownloadResult result = downloader.run(flood.url(), target);
    sampler.stop();
    slowDisk.stop();
    const qint64 grown = peak - before;
    QVERIFY2(grown < (qint64(64) << 20),
             qPrintable(QStringLiteral("memory grew by %1 MiB while %2 MiB were sent")
                            .arg(grown >> 20)
                            .arg(flood.sent() >> 20)));
    // The flood never ends on its own, so only the 2500 ms deadline stops it, as a failure.
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.contains(QLatin1String("did not finish")), qPrintable(result.error));
    QVERIFY(flood.sent() > (qint64(4) << 20));
    QVERIFY(!QFile::exists(Downloader::partPath(target)));
}

// The home page is the site plus orvenna.aspx, and the update page adds the version to
// software.aspx. A folder in the site address is kept, and a site that is not a web address opens
// nothing.
void TestDownloader::webPages_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("update");

    QTest::newRow("no site set") << QString() << QString() << QString();
    QTest::newRow("site") << "https://site.example"
                          << "https://site.example/orvenna.aspx"
                          << "https://site.example/software.aspx?soft=orvenna,2.0.49";
    QTest::newRow("site with a folder")
        << "http://site.example/kalvento/"
        << "http://site.example/kalvento/orvenna.aspx"
        << "http://site.example/kalvento/software.aspx?soft=orvenna,"
           "2.0.49";
    QTest::newRow("not a web site") << "file:///tmp" << QString() << QString();
}

void TestDownloader::webPages() {
    QFETCH(QString, site);
    QFETCH(QString, home);
    QFETCH(QString, update);

    // Only a null site skips writing the setting.
    if (!site.isNull())
        QVERIFY(Settings::Write(QString::fromLatin1(network::kWebSiteSection), 1, site));
    QList<QUrl> opened;
    const network::UrlOpener opener = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    QCOMPARE(network::openHomePage(opener), !home.isEmpty());
    QCOMPARE(network::openUpdatePage(QStringLiteral("2.0.49"), opener), !update.isEmpty());
    QStringList expected;
    // When pages open at all, the home page comes first and then the update page, in call order.
    if (!home.isEmpty())
        expected << home << update;
    QStringList got;
    for (const QUrl& url : opened)
        got << url.toString(QUrl::FullyEncoded);
    QCOMPARE(got, expected);
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestDownloader)
#include "test_downloader.moc"
