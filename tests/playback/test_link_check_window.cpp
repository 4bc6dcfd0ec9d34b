#include "../network/local_http_server.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "playback/link_check_window.h"
#include "store/database.h"
#include "window_kit/prompts/window_prompter.h"
#include "window_kit/texts.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace std::chrono_literals;
namespace fixture = playlist_fixture;

class TestLinkCheckWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    window_kit::ScriptedPrompter prompter_;
    std::unique_ptr<playback::Check_Validate> window_;

    QSqlDatabase db() { return Funkcije::Main_Database(); }
    void open() {
        window_ = std::make_unique<playback::Check_Validate>(prompter_);
        window_->Form_Load();
        window_->show();
    }
    QString shownGroup() { return window_->ComboGroup->currentText(); }
    int groupCount(const QString& group) {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT count FROM Grupa WHERE grupa=?"));
        q.addBindValue(group);
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        window_kit::setLanguageFileName(QString());
        prompter_ = window_kit::ScriptedPrompter();
        // Listed by kind, then number: News (Live, 2) before Films (VOD, 1).
        fixture::addGroup(db(),
                          fixture::Group{QStringLiteral("Films"), QStringLiteral("VOD"), 1, 7});
        fixture::addGroup(db(),
                          fixture::Group{QStringLiteral("News"), QStringLiteral("Live"), 2, 9});
        fixture::addChannels(db(),
                             QStringLiteral("n1:News:1:t n2:News:2 n3:News:3:t f1:Films:4:t"));
    }
    void cleanup() {
        window_.reset();
        folder_.reset();
    }

    // Opening lists the groups by kind, then number, shows the first, and clears every
    // tick of the playlist, also in the groups not shown.
    void openingClearsEveryTick() {
        QCOMPARE(fixture::tickedChannels(db()), 3);
        open();
        QCOMPARE(window_->ComboGroup->count(), 2);
        QCOMPARE(shownGroup(), QStringLiteral("News"));
        QCOMPARE(window_->Data1->RecordCount(), 3);
        QCOMPARE(fixture::tickedChannels(db()), 0);
        QCOMPARE(window_->TDBGrid1->columnFooter(2).left(6), QStringLiteral("( 3 ) "));
        for (int c = 0; c < window_->TDBGrid1->columnCount(); ++c)
            QCOMPARE(window_->TDBGrid1->columnVisible(c), c == 0 || c == 2);
        // A delete right after opening finds nothing to delete.
        prompter_.answers = {true};
        window_->cmdDelete_Broken_Click();
        QCOMPARE(fixture::channelNumbers(db()), QStringLiteral("n1:1 n2:2 n3:3 f1:4"));
    }

    // The walk rests on rows 1, 2 and 3 in turn, shows the end message, and leaves row 1
    // current; the window answers events the whole time.
    void walkVisitsEveryRow() {
        open();
        window_->setWalkInterval(10ms);
        QList<int> visited;
        connect(window_->Data1, &controls::DataSource::positionChanged, this,
                [&visited](int row) { visited << row; });
        // Another timer of the window's thread still fires between the rows the walk visits.
        int ticks = 0;
        QTimer other;
        connect(&other, &QTimer::timeout, this, [this, &ticks] {
            if (window_->isWalking())
                ++ticks;
        });
        other.start(1);
        window_->cmdCheck_Click();
        QVERIFY(window_->isWalking());
        QVERIFY(prompter_.messages.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(prompter_.messages.size(), 1, 5000);
        QCOMPARE(prompter_.messages.first(), window_kit::languageText("Check_Link", 5));
        QVERIFY(!window_->isWalking());
        QCOMPARE(visited.mid(0, 3), QList<int>({0, 1, 2}));
        QCOMPARE(window_->Data1->AbsolutePosition(), 0);
        QVERIFY2(ticks > 0, "the window handled no events while the walk ran");
    }

    // Exit stops a walk: no end message comes later.
    void exitStopsTheWalk() {
        open();
        window_->setWalkInterval(20ms);
        window_->cmdCheck_Click();
        window_->cmdIzlaz_Click();
        QVERIFY(!window_->isVisible());
        QVERIFY(!window_->isWalking());
        QTest::qWait(100);
        QCOMPARE(prompter_.messages, QStringList());
    }

    // A group without channels ends the walk at once.
    void walkOfAnEmptyGroup() {
        fixture::addGroup(db(), fixture::Group{QStringLiteral("Void"), QStringLiteral("Live"), 3});
        open();
        window_->cmdNap_G_Click();
        QCOMPARE(shownGroup(), QStringLiteral("Void"));
        window_->cmdCheck_Click();
        QCOMPARE(prompter_.messages.size(), 1);
        QVERIFY(!window_->isWalking());
    }

    // Previous and next stop at the ends of the group list.
    void previousAndNextGroup() {
        open();
        window_->cmd_Naz_G_Click();
        QCOMPARE(shownGroup(), QStringLiteral("News"));
        window_->cmdNap_G_Click();
        QCOMPARE(shownGroup(), QStringLiteral("Films"));
        QCOMPARE(window_->Data1->RecordCount(), 1);
        window_->cmdNap_G_Click();
        QCOMPARE(shownGroup(), QStringLiteral("Films"));
    }

    // Ticks set in two groups go together after Yes: each group closes its gap and is
    // recounted (the emptied one keeps its row with count 0), and the main window is told
    // to read its lists again. No changes nothing and tells nobody.
    void deleteBrokenChannels_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("left");
        QTest::addColumn<int>("news");
        QTest::addColumn<int>("films");
        QTest::newRow("yes") << true << "n2:1 n3:2" << 2 << 0;
        QTest::newRow("no") << false << "n1:1 n2:2 n3:3 f1:4" << 9 << 7;
    }
    void deleteBrokenChannels() {
        QFETCH(bool, yes);
        QFETCH(QString, left);
        QFETCH(int, news);
        QFETCH(int, films);
        open();
        QSignalSpy changed(window_.get(), &playback::Check_Validate::channelsChanged);
        window_->Data1->setAbsolutePosition(0);
        window_->TDBGrid1->Column_Toggle(0);
        window_->cmdNap_G_Click();
        window_->TDBGrid1->Column_Toggle(0);
        QCOMPARE(fixture::tickedChannels(db()), 2);
        prompter_.answers = {yes};
        window_->cmdDelete_Broken_Click();
        QCOMPARE(prompter_.questions, QStringList({window_kit::languageText("Check_Link", 6)}));
        QCOMPARE(fixture::channelNumbers(db()), left);
        QCOMPARE(groupCount(QStringLiteral("News")), news);
        QCOMPARE(groupCount(QStringLiteral("Films")), films);
        QCOMPARE(window_->Data1->RecordCount(), yes ? 0 : 1);
        QCOMPARE(changed.count(), yes ? 1 : 0);
    }

    // A delete the store refuses changes nothing and says so.
    void deleteThatFailsSaysSo() {
        open();
        window_->Data1->setAbsolutePosition(1);
        emit window_->TDBGrid1->Column_Toggle(0);
        fixture::run(db(), QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Playlist "
                                          "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        prompter_.answers = {true};
        QSignalSpy changed(window_.get(), &playback::Check_Validate::channelsChanged);
        window_->cmdDelete_Broken_Click();
        QCOMPARE(fixture::channelNumbers(db()), QStringLiteral("n1:1 n2:2 n3:3 f1:4"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(prompter_.errors, QStringList({window_kit::languageText("Check_Link", 8)}));
        QCOMPARE(window_->Data1->RecordCount(), 3);
    }

    // The captions: with no language chosen the design texts, else the language file's.
    void captions() {
        open();
        QCOMPARE(window_->windowTitle(),
                 QString(27, QLatin1Char(' ')) + QStringLiteral("Check is channels work"));
        QCOMPARE(window_->cmdCheck->Caption(), QStringLiteral("Check broken links"));
        fixture::writeLanguage(folder_->file(QStringLiteral("Test.lng")),
                               {{"Check_Link/1", "Walk"},
                                {"Check_Link/2", "Check"},
                                {"Check_Link/3", "Drop"},
                                {"Check_Link/4", "Out"}});
        window_kit::setLanguageFileName(QStringLiteral("Test.lng"));
        window_->Prevedi();
        window_kit::setLanguageFileName(QString());
        QCOMPARE(window_->windowTitle(), QString(10, QLatin1Char(' ')) + QStringLiteral("Walk"));
        QCOMPARE(window_->cmdCheck->Caption(), QStringLiteral("Check 1"));
        QCOMPARE(window_->cmdDelete_Broken->Caption(), QStringLiteral("Drop"));
        QCOMPARE(window_->cmdIzlaz->Caption(), QStringLiteral("Out"));
    }

    // What the test request shows of an answer: at most 128 characters, trimmed, marked as
    // an error when "0:" stands anywhere in them.
    void shownAnswer_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QByteArray("  fine  ") << "fine";
        QTest::newRow("error inside")
            << QByteArray("status 500: oops") << "error: status 500: oops";
        QTest::newRow("long") << QByteArray(200, 'x') << QString(128, QLatin1Char('x'));
        QTest::newRow("marker after the cut")
            << QByteArray(130, 'y') + "0:" << QString(128, QLatin1Char('y'));
    }
    void shownAnswer() {
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QCOMPARE(playback::TestRequest::shownAnswer(body), shown);
    }

    // The test request posts an empty form to the first channel of the shown group and
    // shows the server's status line with the beginning of its answer: an empty body and a
    // redirect that is not followed still show their status, and a server that sends a
    // byte now and then is stopped by the total limit, with what it sent.
    void testRequestAnswers_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown"); // a trailing "*": the message starts with it
        QTest::newRow("body") << "body"
                              << "HTTP 200 OK\nerror: HTTP/1.0 400: " + QString(112, 'z');
        QTest::newRow("404 without a body") << "404"
                                            << "HTTP 404 Not Found";
        QTest::newRow("redirect not followed") << "redirect"
                                               << "HTTP 302 Found";
        QTest::newRow("drip") << "drip"
                              << "HTTP 200 OK\nq*";
    }
    void testRequestAnswers() {
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        LocalHttpServer server;
        QVERIFY(server.listen());
        LocalHttpServer::Route route;
        if (kind == QLatin1String("body")) {
            route.body = QByteArray("  HTTP/1.0 400: ") + QByteArray(300, 'z');
        } else if (kind == QLatin1String("404")) {
            route.status = 404;
            route.reason = "Not Found";
        } else if (kind == QLatin1String("redirect")) {
            route = LocalHttpServer::redirect("ftp://127.0.0.1/elsewhere");
        } else {
            // Fifty bytes a fifth of a second apart: each byte comes well within any
            // transfer time-out, the whole never within the limit.
            route.body = QByteArray(50, 'q');
            route.dripIntervalMs = 200;
        }
        server.setRoute(QStringLiteral("/live"), route);
        fixture::run(db(), QStringLiteral("UPDATE Playlist SET link='%1' WHERE name='n1'")
                               .arg(server.url(QStringLiteral("/live")).toString()));
        open();
        window_->testRequest().setTimeout(kind == QLatin1String("drip") ? 600ms : 10s);
        window_->cmdAdd_Click();
        QTRY_COMPARE_WITH_TIMEOUT(prompter_.messages.size(), 1, 5000);
        const QString message = prompter_.messages.first();
        if (shown.endsWith(QLatin1Char('*'))) {
            QVERIFY2(message.startsWith(shown.chopped(1)), qPrintable(message));
            QVERIFY2(message.endsWith(QStringLiteral("\ntimed out")), qPrintable(message));
        } else {
            QCOMPARE(message, shown);
        }
        QCOMPARE(server.requests, QStringList({"/live"}));
        QVERIFY(prompter_.errors.isEmpty());
    }

    // A request that gets no answer says so instead of showing nothing: a dead port, a
    // server that takes the connection and never answers (said as "timed out", not as a
    // cancel), an address that is no web address.
    void testRequestFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // empty: any
        QTest::newRow("dead port") << "dead"
                                   << "";
        QTest::newRow("time-out") << "silent"
                                  << "timed out";
        QTest::newRow("not a web address") << "rtsp"
                                           << "not an http or https address";
    }
    void testRequestFailures() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // Takes connections and never reads nor answers them.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        QString address;
        if (kind == QLatin1String("dead"))
            address = QStringLiteral("http://127.0.0.1:%1/x").arg(LocalHttpServer::deadPort());
        else if (kind == QLatin1String("silent"))
            address = QStringLiteral("http://127.0.0.1:%1/x").arg(silent.serverPort());
        else
            address = QStringLiteral("rtsp://127.0.0.1/x");
        fixture::run(db(),
                     QStringLiteral("UPDATE Playlist SET link='%1' WHERE name='n1'").arg(address));
        open();
        window_->testRequest().setTimeout(300ms);
        window_->cmdAdd_Click();
        QTRY_COMPARE_WITH_TIMEOUT(prompter_.errors.size(), 1, 10000);
        const QString error = prompter_.errors.first();
        const QString lead = window_kit::languageText("Check_Link", 7) + QLatin1Char(' ');
        QVERIFY2(error.startsWith(lead) && error.size() > lead.size(), qPrintable(error));
        if (!reason.isEmpty())
            QCOMPARE(error, lead + reason);
        QVERIFY(prompter_.messages.isEmpty());
    }

    // Escape ends the window as Exit and the close box do: the walk stops with it.
    void escapeStopsTheWalk() {
        open();
        window_->setWalkInterval(20ms);
        window_->cmdCheck_Click();
        QVERIFY(window_->isWalking());
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        QVERIFY(!window_->isVisible());
        QVERIFY(!window_->isWalking());
        QTest::qWait(100);
        QCOMPARE(prompter_.messages, QStringList());
    }
};

QTEST_MAIN(TestLinkCheckWindow)
#include "test_link_check_window.moc"
