// The main window's openers of the player (the play button and its two hidden menu twins)
// and of the link check: they ask for the window by a signal carrying the channel.
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "main_window/glavna.h"
#include "store/database.h"
#include "window_kit/prompts/window_prompter.h"

#include <QSignalSpy>
#include <QtTest>

namespace fixture = playlist_fixture;

// Each test function and each data row runs between init() and cleanup(), so every case gets a new
// program folder, store, prompter and window.
class TestPlayOpeners : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    std::unique_ptr<Glavna> window_;
    // Window messages come here in place of real dialogs. The openers test compares its messages
    // list with the single refusal text, or with an empty list.
    window_kit::ScriptedPrompter prompter_;

    // Makes the named group current by scanning the group rows. The loop stops at the first row
    // with that name, so duplicate names resolve to the earliest. If no row matches, the final
    // compare fails the test.
    void showGroup(const QString& group) {
        for (int row = 0; row < window_->Data2->RecordCount(); ++row) {
            if (window_->Data2->value(row, QStringLiteral("grupa")).toString() == group) {
                window_->Data2->setAbsolutePosition(row);
                break;
            }
        }
        // Gives queued events a few passes to be handled before the current group is checked.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(window_->Data2->field(QStringLiteral("grupa")).toString(), group);
    }

private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        const QSqlDatabase db = Funkcije::Main_Database();
        // Films and Docs carry VOD in different letter case and Mixed carries Live/VOD. The menu
        // rows below expect the first two refused and Mixed accepted. Empty gets no channel.
        fixture::addGroups(db, QStringLiteral("News:1 Films:2:VOD Mixed:3:Live/VOD Empty:4 "
                                              "Docs:5:vod"));
        fixture::addChannels(db, QStringLiteral("n1:News:1 n2:News:2 f1:Films:3 m1:Mixed:4 "
                                                "d1:Docs:5"));
        // A fresh prompter per case, so messages from an earlier row cannot leak into the
        // comparison at the end of openers().
        prompter_ = window_kit::ScriptedPrompter();
        window_ = std::make_unique<Glavna>();
        window_->Load();
        window_->setPrompter(&prompter_);
        window_->show();
    }
    void cleanup() {
        // The window is released before the temporary folder, in the reverse order of their
        // creation in init().
        window_.reset();
        folder_.reset();
    }

    // The opener hands over the current channel's row id. Only the menu items refuse a
    // group of video on demand (in any letter case); an empty group opens nothing.
    void openers_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("opener");
        // Worked case: "button" selects row 1 of News, which is n2, so exactly one request
        // carrying n2's row id is expected.
        QTest::addColumn<QString>("channel"); // "" when no player may open
        QTest::addColumn<bool>("refused");
        QTest::newRow("button") << "News" << 1 << "cmdPlay"
                                << "n2" << false;
        QTest::newRow("channel popup") << "News" << 0 << "mnuPlayChannel"
                                       << "n1" << false;
        QTest::newRow("channels menu") << "News" << 1 << "mnuPlayChannel2"
                                       << "n2" << false;
        QTest::newRow("VOD by menu") << "Films" << 0 << "mnuPlayChannel"
                                     << "" << true;
        QTest::newRow("vod by menu") << "Docs" << 0 << "mnuPlayChannel2"
                                     << "" << true;
        QTest::newRow("VOD by button") << "Films" << 0 << "cmdPlay"
                                       << "f1" << false;
        QTest::newRow("Live/VOD by menu") << "Mixed" << 0 << "mnuPlayChannel"
                                          << "m1" << false;
        QTest::newRow("empty group") << "Empty" << -1 << "cmdPlay"
                                     << "" << false;
        QTest::newRow("empty group by menu") << "Empty" << -1 << "mnuPlayChannel"
                                             << "" << false;
    }
    void openers() {
        QFETCH(QString, group);
        QFETCH(int, row);
        QFETCH(QString, opener);
        QFETCH(QString, channel);
        QFETCH(bool, refused);
        showGroup(group);
        // Row -1 is used only for the group with no channels. There is nothing to select, and the
        // button's enabled state is not checked.
        if (row >= 0)
            QVERIFY(window_->Data1->setAbsolutePosition(row));
        // The spy is created after the selection, so it counts only requests caused by the opener.
        QSignalSpy requests(window_.get(), &Glavna::playChannelRequested);
        if (opener == QLatin1String("cmdPlay")) {
            if (row >= 0)
                QVERIFY(window_->cmdPlay->Enabled());
            emit window_->cmdPlay->Click();
        } else {
            QAction* item = window_->menuItem(opener);
            QVERIFY(item);
            // A disabled QAction ignores trigger(), so the item is enabled first. This makes the
            // handler's own checks the only thing that decides the outcome.
            item->setEnabled(true);
            item->trigger();
        }
        if (channel.isEmpty()) {
            QCOMPARE(requests.count(), 0);
        } else {
            QCOMPARE(requests.count(), 1);
            // The first argument of the single emission must equal the store row id of the named
            // channel.
            QCOMPARE(requests.first().first().toLongLong(),
                     fixture::channelRowid(Funkcije::Main_Database(), channel));
        }
        QCOMPARE(prompter_.messages,
                 refused ? QStringList({"Player not support video streams !"}) : QStringList());
        // The window must stay shown after opening, refusing or doing nothing.
        QVERIFY(window_->isVisible());
    }

    // The hidden link-check item asks for its window.
    void linkCheckItem() {
        // Connected before the trigger, so the request emitted synchronously by the handler is
        // counted.
        QSignalSpy requests(window_.get(), &Glavna::linkCheckRequested);
        QAction* item = window_->menuItem(QStringLiteral("mnuCheck_broken_channels"));
        QVERIFY(item);
        // Hidden, as the design keeps it; a hidden item is triggered only from code.
        item->setEnabled(true);
        item->trigger();
        QCOMPARE(requests.count(), 1);
    }
};

QTEST_MAIN(TestPlayOpeners)
#include "test_play_openers.moc"
