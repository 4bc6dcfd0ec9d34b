// Start-up of the main window on a stored playlist, and what it shows.
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "main_window/glavna.h"
#include "main_window/shared_state.h"
#include "main_window/startup.h"
#include "store/database.h"
#include "store/ini_handling.h"
#include "store/integrity_check.h"
#include "store/program_folder_lock.h"
#include "store/sql.h"
#include "support/damaged_store.h"
#include "support/folder_holder.h"
#include "support/write_protection.h"
#include "window_kit/texts.h"

#include <QActionGroup>
#include <QMenuBar>
#include <QtTest>

class TestMainWindowStartup : public QObject {
    Q_OBJECT

    // The names in the channel grid, top to bottom.
    static QString shownChannels(Glavna& window) {
        QStringList names;
        for (int row = 0; row < window.Data1->RecordCount(); ++row)
            names << window.Data1->value(row, QStringLiteral("name")).toString();
        return names.join(QLatin1Char(' '));
    }

    // With German chosen, starts the editor on the store as the test left it: the start is
    // refused with one error (given in `error`), no window and no connection, and the store
    // stays byte for byte as it was.
    void startIsRefusedInGerman(QString* error) {
        const QString data = folder_->file(QStringLiteral("data.mdb"));
        store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
        QVERIFY(INIhandling::Write_Ini(QStringLiteral("Jezik"), QStringLiteral("1"),
                                       QStringLiteral("Germany.lng"),
                                       folder_->file(QStringLiteral("Settings.ini"))));
        QFile file(data);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        window_kit::ScriptedPrompter prompter;
        Glavna window;
        window.setPrompter(&prompter);
        store::ProgramFolderLock lock;
        QVERIFY(!main_window::startEditor(window, lock));
        QVERIFY(!window.isVisible());
        QCOMPARE(prompter.errors.size(), 1);
        *error = prompter.errors.at(0);
        QVERIFY(!QSqlDatabase::contains(QString::fromLatin1(Funkcije::kMainConnection)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
    }
    void cleanup() { folder_.reset(); }

    void showsTheStoredPlaylist() {
        const QSqlDatabase db = Funkcije::Main_Database();
        // Groups stored out of order: the grid orders them by type, then number.
        playlist_fixture::fill(db,
                               {{QStringLiteral("Films"), QStringLiteral("VOD"), 1},
                                {QStringLiteral("Sport"), QStringLiteral("Live"), 3},
                                {QStringLiteral("News"), QStringLiteral("Live"), 2}},
                               {{QStringLiteral("Sport"), QStringLiteral("s1"), 30},
                                {QStringLiteral("News"), QStringLiteral("n1"), 10},
                                {QStringLiteral("Films"), QStringLiteral("f1"), 20}});
        QVERIFY(store::execute(db, QStringLiteral("UPDATE Playlist SET izberi=1")));
        QVERIFY(store::execute(db, QStringLiteral("UPDATE Grupa SET izberi=1 WHERE grupa='News'")));
        playlist_fixture::setPlaylistName(db, QStringLiteral("/home/me/tv & radio.m3u"));

        Glavna window;
        window.Load();
        QCOMPARE(window.Data2->RecordCount(), 3);
        QCOMPARE(window.Data2->value(0, QStringLiteral("grupa")).toString(),
                 QStringLiteral("News"));
        QCOMPARE(window.Data2->value(1, QStringLiteral("grupa")).toString(),
                 QStringLiteral("Sport"));
        QCOMPARE(window.Data2->value(2, QStringLiteral("grupa")).toString(),
                 QStringLiteral("Films"));
        // The channel grid shows the first group's channels.
        QCOMPARE(shownChannels(window), QStringLiteral("n1"));
        QCOMPARE(window.lblPlaylist->text(),
                 QStringLiteral("  Playlist : /home/me/tv & radio.m3u"));
        QCOMPARE(store::scalar(Funkcije::Main_Database(),
                               QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi<>0"))
                     .toInt(),
                 0);
        QCOMPARE(store::scalar(Funkcije::Main_Database(),
                               QStringLiteral("SELECT COUNT(*) FROM Grupa WHERE izberi<>0"))
                     .toInt(),
                 0);
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("Kalvento d3u vezova           Version %1.%2.%3")
                     .arg(KALVENTO_VERSION_MAJOR)
                     .arg(KALVENTO_VERSION_MINOR)
                     .arg(KALVENTO_VERSION_PATCH));
        QCOMPARE(Caller_Form, CallerForm::Glavna);
        QVERIFY(window.Picture1->isHidden());
        QVERIFY(!window.TDBGrid1->columnVisible(0));
        QVERIFY(!window.TDBGrid2->columnVisible(0));
    }

    // The channel grid shows the first group's channels as soon as the window has loaded,
    // and the group grid's row change that follows keeps them and takes that group for the
    // window's group. Without a group row it shows no channel, before and after.
    void channelGridStartsOnTheFirstGroup_data() {
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("channels");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("group");
        QTest::newRow("rowid order is not number order")
            << "Films:1:VOD Sport:3 News:2"
            << "s1:Sport:30 n2:News:12 f1:Films:20 n1:News:10"
            << "n1 n2"
            << "News";
        QTest::newRow("a group moved first") << "Bar:2 Cem:3 İzmir:1"
                                             << "b1:Bar:5 c1:Cem:6 i2:İzmir:2 i1:İzmir:1"
                                             << "i1 i2"
                                             << "İzmir";
        QTest::newRow("Live and VOD rows of one name") << "Mix:1 Mix:2:VOD Other:3"
                                                       << "m1:Mix:1 o1:Other:2 m2:Mix:3"
                                                       << "m1 m2"
                                                       << "Mix";
        QTest::newRow("channels without a group row") << ""
                                                      << "x1:Lost:1 x2:Lost:2"
                                                      << ""
                                                      << "";
    }
    void channelGridStartsOnTheFirstGroup() {
        QFETCH(QString, groups);
        QFETCH(QString, channels);
        QFETCH(QString, shown);
        QFETCH(QString, group);
        const QSqlDatabase db = Funkcije::Main_Database();
        playlist_fixture::addGroups(db, groups);
        playlist_fixture::addChannels(db, channels);
        Main_Window_Group.clear();

        Glavna window;
        window.Load();
        QCOMPARE(shownChannels(window), shown);
        QCoreApplication::processEvents();
        QCOMPARE(shownChannels(window), shown);
        QCOMPARE(Main_Window_Group, group);
        QCOMPARE(window.Data1->AbsolutePosition(), shown.isEmpty() ? -1 : 0);
    }

    void emptyStore() {
        Glavna window;
        window.Load();
        QCOMPARE(window.lblPlaylist->text(), QStringLiteral("  Playlist : "));
        QCOMPARE(window.Data1->RecordCount(), 0);
        QCOMPARE(window.Data2->RecordCount(), 0);
        QCOMPARE(window.TDBGrid1->columnFooter(2).left(6), QStringLiteral("( 0 ) "));
        QCOMPARE(window.TDBGrid2->columnFooter(3), QStringLiteral("0"));
    }

    void nullPlaylistNameShowsTheLabelAlone() {
        QVERIFY(store::execute(Funkcije::Main_Database(),
                               QStringLiteral("INSERT INTO Izbrana_Playlista(Ime) VALUES(NULL)")));
        Glavna window;
        window.Load();
        QCOMPARE(window.lblPlaylist->text(), QStringLiteral("  Playlist : "));
    }

    void missingStoreStopsWithoutCreatingIt() {
        store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
        QVERIFY(QFile::remove(folder_->file(QStringLiteral("data.mdb"))));
        Glavna window;
        QVERIFY_THROWS_EXCEPTION(store::DatabaseError, window.Load());
        QVERIFY(!QFile::exists(folder_->file(QStringLiteral("data.mdb"))));
    }

    // One editor per program folder: a second start, while another process holds the
    // folder, says so and ends without touching the store; once that process has ended
    // (even killed, leaving its lock file behind) the editor starts.
    void secondEditorOnTheFolderEnds() {
        testing_support::FolderHolder first;
        QCOMPARE(first.start(folder_->path()), QStringLiteral("ready"));
        // An editor runs for hours: an old lock of a running holder still counts.
        QFile lockFile(store::ProgramFolderLock::path());
        QVERIFY(lockFile.open(QIODevice::ReadWrite));
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-6 * 3600),
                                     QFileDevice::FileModificationTime));
        lockFile.close();
        window_kit::ScriptedPrompter prompter;
        {
            Glavna window;
            window.setPrompter(&prompter);
            store::ProgramFolderLock lock;
            QVERIFY(!main_window::startEditor(window, lock));
            QVERIFY(!lock.isLocked());
            QCOMPARE(lock.holder(), first.processId());
            QVERIFY(!window.isVisible());
            QVERIFY(!window.windowTitle().contains(QStringLiteral("Version"))); // not loaded
            QCOMPARE(prompter.errors.size(), 1);
            QVERIFY(prompter.errors.at(0).startsWith(
                window_kit::languageText(QStringLiteral("Main"), 182)));
            QVERIFY(prompter.errors.at(0).contains(folder_->path()));
            // A running holder of this machine is never offered for taking over.
            QVERIFY(prompter.questions.isEmpty());
            QVERIFY(
                prompter.errors.at(0).contains(QStringLiteral("PID %1 @").arg(first.processId())));
        }

        first.kill();
        QVERIFY(QFile::exists(store::ProgramFolderLock::path()));
        prompter.errors.clear();
        Glavna window;
        window.setPrompter(&prompter);
        store::ProgramFolderLock lock;
        QVERIFY(main_window::startEditor(window, lock));
        QVERIFY(lock.isLocked());
        QVERIFY(window.isVisible());
        QVERIFY(prompter.errors.isEmpty());
        // And now this one keeps a further editor out.
        testing_support::FolderHolder third;
        QCOMPARE(third.start(folder_->path()), QStringLiteral("locked-out"));
        lock.unlock();
        QVERIFY(!QFile::exists(store::ProgramFolderLock::path()));
        window.hide();
    }

    // A portable folder carried from a machine where the editor crashed: its lock names a
    // process there, which this machine cannot see. The user is asked, with the lock file
    // and the holder named, and may take the folder over.
    void lockFromAnotherMachine_data() {
        QTest::addColumn<bool>("takeOver");
        QTest::newRow("taken over") << true;
        QTest::newRow("left alone") << false;
    }
    void lockFromAnotherMachine() {
        QFETCH(bool, takeOver);
        QFile lockFile(store::ProgramFolderLock::path());
        QVERIFY(lockFile.open(QIODevice::WriteOnly));
        lockFile.write("4242\nkalvento\nfar-away-pc\n\n\n");
        lockFile.close();
        window_kit::ScriptedPrompter prompter;
        prompter.answers = {takeOver};
        Glavna window;
        window.setPrompter(&prompter);
        store::ProgramFolderLock lock;
        QCOMPARE(main_window::startEditor(window, lock), takeOver);
        QCOMPARE(prompter.questions.size(), 1);
        QVERIFY2(prompter.questions.at(0).startsWith(
                     window_kit::languageText(QStringLiteral("Main"), 403)),
                 qPrintable(prompter.questions.at(0) + QStringLiteral(" | ") +
                            window_kit::languageText(QStringLiteral("Main"), 403)));
        for (const QString& shown : prompter.questions + prompter.errors) {
            QVERIFY(shown.contains(store::ProgramFolderLock::path()));
            QVERIFY(shown.contains(QStringLiteral("PID 4242 @ far-away-pc")));
        }
        QCOMPARE(lock.isLocked(), takeOver);
        QCOMPARE(window.isVisible(), takeOver);
        QCOMPARE(prompter.errors.size(), takeOver ? 0 : 1);
        if (!takeOver) {
            QVERIFY(prompter.errors.at(0).startsWith(
                window_kit::languageText(QStringLiteral("Main"), 182)));
            QVERIFY(QFile::exists(store::ProgramFolderLock::path()));
        }
        window.hide();
    }

    // A settings file of megabytes and a binary language file: the editor starts at once
    // with its defaults and its built-in English captions, and names both files.
    void unreadableSettingsAndLanguageAreNamed() {
        const QString settings = folder_->file(QStringLiteral("Settings.ini"));
        const QString english = folder_->file(QStringLiteral("English.lng"));
        {
            QFile file(settings);
            QVERIFY(file.open(QIODevice::Append));
            file.write(QByteArray(INIhandling::kLargestFile, ';'));
            QFile language(english);
            QVERIFY(language.open(QIODevice::WriteOnly | QIODevice::Truncate));
            language.write(QByteArray(4096, '\0'));
        }
        window_kit::ScriptedPrompter prompter;
        Glavna window;
        window.setPrompter(&prompter);
        store::ProgramFolderLock lock;
        QVERIFY(main_window::startEditor(window, lock));
        QVERIFY(window.isVisible());
        QCOMPARE(prompter.errors.size(), 2);
        QVERIFY(prompter.errors.at(0).contains(QLatin1String("larger than 1 MiB")));
        QVERIFY(prompter.errors.at(0).endsWith(settings));
        QVERIFY(prompter.errors.at(1).contains(QLatin1String("not a text file")));
        QVERIFY(prompter.errors.at(1).endsWith(english));
        QCOMPARE(window_kit::languageText(QStringLiteral("Main"), 117), QStringLiteral("Channels"));
        window.hide();
    }

    // SQLite opens a write-protected file read-only without a word, and every change fails
    // later with a puzzling error: start-up says so at once, naming the file.
    void writeProtectedStoreIsNamedAtStartUp() {
        const QString data = folder_->file(QStringLiteral("data.mdb"));
        store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
        testing_support::WriteProtection protection(data);
        if (!protection.active())
            QSKIP("this user can write any file, and files cannot be made immutable here");
        window_kit::ScriptedPrompter prompter;
        Glavna window;
        window.setPrompter(&prompter);
        store::ProgramFolderLock lock;
        QVERIFY(main_window::startEditor(window, lock));
        QVERIFY(window.isVisible());
        QCOMPARE(prompter.errors.size(), 1);
        QVERIFY(prompter.errors.at(0).startsWith(
            window_kit::languageText(QStringLiteral("Main"), 183)));
        QVERIFY(prompter.errors.at(0).contains(data));
        window.hide();
        store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
    }

    // A store a newer editor wrote is refused at start-up with a message in the chosen
    // language naming the file, and is left byte for byte as it was.
    void newerStoreIsRefusedByName() {
        const QString data = folder_->file(QStringLiteral("data.mdb"));
        QVERIFY(store::execute(Funkcije::Main_Database(),
                               QStringLiteral("PRAGMA user_version = 1000")));
        QString error;
        startIsRefusedInGerman(&error);
        if (QTest::currentTestFailed())
            return;
        const QString refusal = window_kit::languageText(QStringLiteral("Main"), 420);
        QVERIFY(refusal.contains(QStringLiteral("Datenbank")));
        QVERIFY(error.startsWith(refusal));
        QVERIFY(error.contains(data));
    }

    // A store whose table lacks a column before others would fail Restore and slot saves
    // one by one: it is refused at start-up with a message naming the table, the column and
    // the file, in the chosen language, and is left byte for byte as it was.
    void storeLackingAMiddleColumnIsRefusedByName() {
        const QString data = folder_->file(QStringLiteral("data.mdb"));
        QVERIFY(store::execute(Funkcije::Main_Database(),
                               QStringLiteral("INSERT INTO Playlist (grupa, name, broj) "
                                              "VALUES ('News', 'One', 1)")));
        QVERIFY(store::execute(Funkcije::Main_Database(),
                               QStringLiteral("ALTER TABLE Playlist DROP COLUMN tvgid")));
        QString error;
        startIsRefusedInGerman(&error);
        if (QTest::currentTestFailed())
            return;
        const QString refusal = window_kit::languageText(QStringLiteral("Main"), 498);
        QVERIFY(refusal.contains(QStringLiteral("Datenbank")));
        QVERIFY(error.startsWith(refusal));
        QVERIFY(error.contains(QStringLiteral("Playlist, tvgid")));
        QVERIFY(error.contains(data));
    }

    void writableStoreStartsWithoutAWord() {
        window_kit::ScriptedPrompter prompter;
        Glavna window;
        window.setPrompter(&prompter);
        store::ProgramFolderLock lock;
        QVERIFY(main_window::startEditor(window, lock));
        auto* check = window.findChild<store::BackgroundQuickCheck*>();
        QVERIFY(check);
        QTRY_VERIFY(!check->isRunning());
        QVERIFY(prompter.errors.isEmpty());
        window.hide();
    }

    // Damaged data pages do not stop the store from opening; the check that runs beside
    // the shown window names the file and what to do, once.
    void damagedStoreIsNamedAfterStartUp() {
        const QString data = folder_->file(QStringLiteral("data.mdb"));
        QVERIFY(testing_support::fillWithChannels(Funkcije::Main_Database(), 20000));
        store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
        QVERIFY(testing_support::damageDataPages(data));
        window_kit::ScriptedPrompter prompter;
        Glavna window;
        window.setPrompter(&prompter);
        store::ProgramFolderLock lock;
        QVERIFY(main_window::startEditor(window, lock));
        QVERIFY(window.isVisible());
        QTRY_COMPARE(prompter.errors.size(), 1);
        QVERIFY(prompter.errors.at(0).startsWith(
            window_kit::languageText(QStringLiteral("Main"), 402)));
        QVERIFY(prompter.errors.at(0).contains(data));
        QTest::qWait(50);
        QCOMPARE(prompter.errors.size(), 1);
        window.hide();
        store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
    }

    void menusAndPopups() {
        Glavna window;
        window.Load();
        // Eight menus on the bar; the two popups are not among them.
        QStringList bar;
        for (QAction* action : window.menuBar()->actions())
            bar << action->objectName();
        QCOMPARE(bar, QStringList({"mnuFile", "mnuGroups", "mnuChannels", "mnuExtra", "mnuLogo",
                                   "mnuTools", "mnuLanguage", "mnuHelp"}));
        QVERIFY(!bar.contains(QStringLiteral("mnuGroups_hide")));
        // Hidden at design, and only those.
        for (const char* name :
             {"mnuSelect_all_delete_group2", "mnuSelect_all_delete2", "mnuPlayChannel2",
              "mnuSearch_channel", "mnuSelect_all2", "mnuEPG_editor", "mnuCheck_broken_channels",
              "mnuSelect_all_delete_group", "mnuSelect_all_delete", "mnuPlayChannel",
              "mnuSelect_all", "mnuMoveChannelUp2", "mnuMoveChannelDown2",
              "mnuMultiselect_move_to_group"})
            QVERIFY2(!window.menuItem(QString::fromLatin1(name))->isVisible(), name);
        for (const char* name : {"mnuIzhod", "mnuConvert", "mnuCopy_to_group2", "mnuMoveToGroup",
                                 "mnuMulitiselect_move_to_group", "mnuSelectLanguage"})
            QVERIFY2(window.menuItem(QString::fromLatin1(name))->isVisible(), name);
        QCOMPARE(window.menuItem(QStringLiteral("mnuMove_Channel_to_bottom2"))->text(),
                 QStringLiteral("Move the channel to the bottom"));
        // No menu item has a keyboard shortcut.
        for (const QString& name : window.menuItemNames())
            QVERIFY(window.menuItem(name)->shortcut().isEmpty());
        QCOMPARE(window.mChannel->title(), QStringLiteral("Channel_hide"));
        QCOMPARE(window.mnuSearch_channelMenu->actions().size(), 1);
        QVERIFY(window.mnuSearch_channelMenu->actions().at(0)->isSeparator());
    }

    void resizeScalesControlsAndCentresTheLoadingPanel() {
        Glavna window;
        window.Load();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect frameBefore = window.Frame7->geometry();
        window.resize(window.width() * 3 / 2, window.height() * 3 / 2);
        QTRY_VERIFY(window.Frame7->geometry().width() > frameBefore.width());
        const QRect panel = window.Picture1->geometry();
        const QRect area = window.centralWidget()->rect();
        QVERIFY(qAbs(panel.center().x() - area.center().x()) <= 2);
        QVERIFY(qAbs(panel.center().y() - area.center().y()) <= 2);
        QVERIFY(area.contains(panel));
        window.hide();
    }

    void longWriteShowsTheLoadingPanel() {
        Glavna window;
        window.Load();
        window.show();
        window_kit::WindowPrompter* prompter = window.prompter();
        prompter->beginBusy(QStringLiteral("Please wait. Saving playlist !"));
        QVERIFY(window.Picture1->isVisible());
        QCOMPARE(window.Label1->text(), QStringLiteral("Please wait. Saving playlist !"));
        QVERIFY(!window.LabelStevec->isVisible());
        QVERIFY(!window.Frame5->isVisible());
        QVERIFY(!window.menuItem(QStringLiteral("mnuFile"))->isEnabled());
        prompter->keepResponsive();
        prompter->endBusy();
        QVERIFY(window.Picture1->isHidden());
        QVERIFY(window.Frame5->isVisible());
        QVERIFY(window.menuItem(QStringLiteral("mnuFile"))->isEnabled());
        window.hide();
    }

    void enablingSets() {
        // Hidden items always read as disabled, so the checks use visible ones.
        Glavna window;
        window.Load();
        // What the sets decide for the commands not built yet shows once they are built.
        window.unbuiltCommandGroup()->setEnabled(true);
        auto enabled = [&](const char* name) {
            return window.menuItem(QString::fromLatin1(name))->isEnabled();
        };
        window.Isklopi_Funkcije(2);
        QVERIFY(!enabled("mnuUp") && !enabled("mnuMoveChannelUp2") &&
                !enabled("mnuSearch_channel"));
        QVERIFY(enabled("mnuMoveToGroup"));
        window.Isklopi_Funkcije(3); // no effect
        QVERIFY(!enabled("mnuUp"));
        window.Isklopi_Funkcije(1);
        QVERIFY(enabled("mnuUp") && enabled("mnuMove_Channel_to_top2"));

        window.menuItem(QStringLiteral("mnuSelect_all_delete"))->setVisible(true);
        window.Isklopi_Funkcije_Delete(2);
        QVERIFY(enabled("mnuDeleteChannel")); // the ticked channels still get deleted
        QVERIFY(enabled("mnuDelete_channel2"));
        QVERIFY(!enabled("mnuEdit_all_channels") && !enabled("mnuMoveToGroup"));
        window.menuItem(QStringLiteral("mnuDeleteChannel"))->setEnabled(false);
        window.Isklopi_Funkcije_Delete(1);
        QVERIFY(enabled("mnuDeleteChannel") && enabled("mnuEdit_all_channels"));
        QVERIFY(!window.menuItem(QStringLiteral("mnuSelect_all_delete"))->isVisible());

        window.Isklopi_Funkcije_Delete_Grupa(2);
        QVERIFY(!enabled("mnuEdit_all_groups") && !enabled("mnuMove_group_bottom"));
        QVERIFY(enabled("mnuDelete_group2"));
        window.Isklopi_Funkcije_Delete_Grupa(1);
        QVERIFY(enabled("mnuEdit_all_groups"));

        window.show();
        window.Isklopi_Sve();
        QVERIFY(!window.Frame3->isVisible() && !window.Frame5->isVisible() &&
                !window.Frame7->isVisible() && !window.Frame8->isVisible());
        QVERIFY(!enabled("mnuFile") && !enabled("mnuHelp") && !enabled("mnuLanguage"));
        QVERIFY(window.isEnabled());
        QVERIFY(window.TDBGrid1->isEnabled());
        window.setEnabled(false); // a caller disabled it for a progress window
        window.Uklopi_Sve();
        QVERIFY(window.isEnabled());
        QVERIFY(window.Frame3->isVisible() && window.Frame8->isVisible());
        QVERIFY(enabled("mnuFile") && enabled("mnuTools"));
    }

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

QTEST_MAIN(TestMainWindowStartup)
#include "test_main_window_startup.moc"
