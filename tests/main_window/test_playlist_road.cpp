// The main window's playlist road: open a file (with the loading panel and Cancel), the
// save-first question, create and close, restore the load snapshot, the slot buttons,
// save and the receiver exports from the window.
#include "road_support.h"

#include "main_window/shared_state.h"
#include "window_kit/texts.h"

#include "export/commands.h"
#include "export/export_settings.h"
#include "store/backup_slots.h"
#include "store/m3u_load.h"
#include "store/table_names.h"
#include "support/file_bytes.h"
#include "support/sql_fixture.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using road::count;
using road::rows;
using road::settle;

namespace {

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

using testing_support::fileBytes;

// `entries` channels in groups of 500, one entry line and one address line each.
void writeLargePlaylist(const QString& path, int entries) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray text = "#EXTM3U\r\n";
    for (int i = 1; i <= entries; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray group = "G" + QByteArray::number(i / 500);
        text += "#EXTINF:-1 tvg-id=\"c" + n + "\" tvg-name=\"Channel " + n + "\" group-title=\"" +
                group + "\",Channel " + n + "\r\nhttp://stream.test/" + n + "\r\n";
    }
    file.write(text);
}

void fillSlot(int number) {
    const store::TablePair slot = store::tables::slot(number);
    QVERIFY(store::execute(
        Funkcije::Main_Database(),
        QStringLiteral("INSERT INTO %1 (grupa, broj) VALUES ('Kept', 1)").arg(slot.groups)));
}

// Every table an opened playlist replaces, row by row with each value's type, so that
// "unchanged" means identical.
QString storeDump() {
    QStringList tables{QStringLiteral("Izbrana_Playlista"), QStringLiteral("SS_Epg"),
                       QStringLiteral("SS_Epg_backup")};
    for (const store::TablePair& pair :
         {store::tables::live(), store::tables::loadSnapshot(), store::tables::slot(1),
          store::tables::slot(2), store::tables::slot(3), store::tables::slot(4),
          store::tables::slot(5)})
        tables << pair.channels << pair.groups;
    return testing_support::typedDump(Funkcije::Main_Database(), tables);
}

} // namespace

class TestPlaylistRoad : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        New_Playlist = false;
    }
    void cleanup() { folder_.reset(); }

    void openShowsTheFileAndTakesTheSnapshot() {
        road::Window window;
        fillSlot(2);
        const QString path = road::fixture(QStringLiteral("road.m3u"));
        road::openFromMenu(window, path);
        Glavna& w = window.glavna;

        QVERIFY(window.prompter.questions.isEmpty()); // an empty store asks nothing
        QCOMPARE(rows("Playlist"), 9);
        QCOMPARE(w.Data2->RecordCount(), 4);
        // Live groups by number, then the VOD group.
        QCOMPARE(w.Data2->value(0, QStringLiteral("grupa")).toString(), QStringLiteral("News"));
        QCOMPARE(w.Data2->value(3, QStringLiteral("grupa")).toString(), QStringLiteral("Films"));
        QCOMPARE(w.Data2->value(0, QStringLiteral("count")).toInt(), 4);
        // The channel grid follows the current group.
        QCOMPARE(w.Data1->RecordCount(), 4);
        QCOMPARE(w.Data1->value(1, QStringLiteral("name")).toString(), QStringLiteral("News Two"));
        QCOMPARE(w.lblPlaylist->text(), QStringLiteral("  Playlist name  :  ") + path);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Izbrana_Playlista")), 1);
        QCOMPARE(store::scalar(Funkcije::Main_Database(),
                               QStringLiteral("SELECT Ime FROM Izbrana_Playlista"))
                     .toString(),
                 path);
        QVERIFY(road::sameRows(QStringLiteral("Playlist"), QStringLiteral("Playlist_backup")));
        QVERIFY(road::sameRows(QStringLiteral("Grupa"), QStringLiteral("Grupa_backup")));
        QCOMPARE(rows("Grupa_backup3"), 0); // the slots go with the old playlist
        // The window is usable again, the panel ready for the next load.
        QVERIFY(w.Picture1->isHidden());
        QVERIFY(!w.TDBGrid1->isHidden() && !w.TDBGrid2->isHidden());
        QVERIFY(w.mnuFile->menuAction()->isEnabled());
        QVERIFY(!w.Frame5->isHidden());
        QVERIFY(!w.txtIme_Grupe->isHidden() && !w.cmdStop_Find->isHidden());
        QVERIFY(!New_Playlist);
        // The group menus list the new groups.
        QCOMPARE(w.groupMenuItems(Glavna::GroupArray::mnuxxx).size(), 5);
    }

    void cancelKeepsTheRowsReadSoFar() {
        road::Window window;
        Glavna& w = window.glavna;
        const QString path = folder_->file(QStringLiteral("large.m3u"));
        const int entries = 100000;
        writeLargePlaylist(path, entries);

        // On screen, so that what is shown is what the user sees; before the load the panel
        // is away and the window usable, so each check below can fail.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.Picture1->isVisible());
        QVERIFY(w.TDBGrid1->isVisible());
        QVERIFY(w.mnuFile->menuAction()->isEnabled());

        // Cancel once the panel shows that rows are coming in.
        bool panelShown = false;
        bool cancelShown = false;
        bool commandsLocked = false;
        QTimer watcher;
        watcher.setInterval(0);
        connect(&watcher, &QTimer::timeout, this, [&] {
            if (w.LabelStevec->text().toInt() > 2000) {
                panelShown = w.Picture1->isVisible();
                cancelShown = w.cmdStop_Find->isVisible();
                commandsLocked = !w.mnuFile->menuAction()->isEnabled() && !w.TDBGrid1->isVisible();
                watcher.stop();
                emit w.cmdStop_Find->Click();
            }
        });
        watcher.start();
        road::openFromMenu(window, path);

        QVERIFY(panelShown);
        QVERIFY(cancelShown);
        QVERIFY(commandsLocked);
        const int stored = rows("Playlist");
        QVERIFY2(stored > 2000 && stored < entries, qPrintable(QString::number(stored)));
        QCOMPARE(rows("Playlist_backup"), 0); // no snapshot of a stopped load
        QCOMPARE(rows("Grupa_backup"), 0);
        QVERIFY(!w.Picture1->isVisible());
        QVERIFY(w.mnuFile->menuAction()->isEnabled());
        QVERIFY(w.TDBGrid1->isVisible() && w.TDBGrid2->isVisible());
        QVERIFY(w.Data2->RecordCount() > 0);
        QVERIFY(w.Data1->RecordCount() > 0);
        // Counts are written for what was read.
        const QString first = w.Data2->value(0, QStringLiteral("grupa")).toString();
        QCOMPARE(w.Data2->value(0, QStringLiteral("count")).toInt(),
                 store::scalar(Funkcije::Main_Database(),
                               QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE grupa=?"),
                               {first})
                     .toInt());
        // Restoring finds no snapshot.
        emit w.cmdChannel_undo2->Click();
        QCOMPARE(window.prompter.messages.last(), mainText(21));
        QCOMPARE(rows("Playlist"), stored);
    }

    // Once the lines are read, storing them (indexes, counts, snapshot, commit) cannot be
    // stopped: the panel then offers no Cancel and says what it is doing instead.
    void lastStepsOfALoadOfferNoCancel() {
        road::Window window;
        Glavna& w = window.glavna;
        const QString path = folder_->file(QStringLiteral("large.m3u"));
        const int entries = 20000;
        writeLargePlaylist(path, entries);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        const QString reading = window_kit::languageText(QStringLiteral("Work"), 2);
        const QString storing = window_kit::languageText(QStringLiteral("Work"), 3);
        QVERIFY(!storing.isEmpty() && storing != reading);
        QStringList seen; // each state of the panel while it was shown, in order
        bool cancelledLate = false;
        QTimer watcher;
        watcher.setInterval(0);
        connect(&watcher, &QTimer::timeout, this, [&] {
            if (!w.Picture1->isVisible())
                return;
            const QString state =
                w.Label1->text() + (w.cmdStop_Find->isVisible() ? QStringLiteral(" +Cancel")
                                                                : QStringLiteral(" -Cancel"));
            if (seen.isEmpty() || seen.last() != state)
                seen << state;
            if (w.Label1->text() == storing && !cancelledLate) {
                // Too late to stop: a click that still reached the command changes nothing.
                cancelledLate = true;
                emit w.cmdStop_Find->Click();
            }
        });
        watcher.start();
        road::openFromMenu(window, path);
        watcher.stop();

        QVERIFY2(seen.contains(reading + QStringLiteral(" +Cancel")), qPrintable(seen.join('|')));
        QVERIFY2(seen.contains(storing + QStringLiteral(" -Cancel")), qPrintable(seen.join('|')));
        // Cancel is offered only while the lines are read.
        for (const QString& state : seen)
            QVERIFY2(!state.endsWith(QStringLiteral(" +Cancel")) ||
                         state == reading + QStringLiteral(" +Cancel"),
                     qPrintable(seen.join('|')));
        QVERIFY(cancelledLate);
        QCOMPARE(rows("Playlist"), entries);
        QCOMPARE(rows("Playlist_backup"), entries);
        QVERIFY(!w.Picture1->isVisible());
        QVERIFY(w.cmdStop_Find->isVisibleTo(w.Picture1)); // ready for the next load
    }

    // The close box during a load stops it; the window closes once the rows read so far
    // are stored, never while the load holds the store.
    void closeBoxDuringALoad() {
        road::Window window;
        Glavna& w = window.glavna;
        const QString path = folder_->file(QStringLiteral("large.m3u"));
        writeLargePlaylist(path, 100000);
        QTimer watcher;
        watcher.setInterval(0);
        connect(&watcher, &QTimer::timeout, this, [&] {
            if (w.LabelStevec->text().toInt() > 2000) {
                watcher.stop();
                w.close();
                QVERIFY(!w.isShutDown());
            }
        });
        watcher.start();
        road::openFromMenu(window, path);
        QVERIFY(w.isShutDown());
        QTRY_VERIFY(w.isHidden());
        Funkcije::Open_Database(); // shut-down compacted and let go of the store
        QVERIFY(rows("Playlist") > 2000 && rows("Playlist") < 100000);
    }

    // The question comes whenever the playlist has channels, even while the current group
    // has none; a save that fails or is cancelled keeps the playlist and its slots: Yes and
    // then Cancel is no agreement to lose them.
    void saveFirstQuestion_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("save"); // 0: No, 1: Yes and cancel, 2: Yes and a failed save
        QTest::addColumn<bool>("emptied");
        for (const char* command : {"open", "new", "close"}) {
            QTest::addRow("%s, No", command) << QString::fromLatin1(command) << 0 << true;
            QTest::addRow("%s, save cancelled", command)
                << QString::fromLatin1(command) << 1 << false;
            QTest::addRow("%s, save failed", command) << QString::fromLatin1(command) << 2 << false;
        }
    }
    void saveFirstQuestion() {
        QFETCH(QString, command);
        QFETCH(int, save);
        QFETCH(bool, emptied);
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        // A group without channels is current.
        QVERIFY(store::execute(
            Funkcije::Main_Database(),
            QStringLiteral("INSERT INTO Grupa (grupa, type, broj) VALUES ('Empty', '', 9)")));
        w.Data2->Refresh();
        settle();
        QVERIFY(road::selectGroup(w, QStringLiteral("Empty")));
        QCOMPARE(w.Data1->RecordCount(), 0);
        fillSlot(2);
        const QString label = w.lblPlaylist->text();

        window.prompter.answers << (save != 0);
        if (save == 2)
            window.prompter.savePaths << folder_->file(QStringLiteral("no-such-folder/x.m3u"));
        const QString other = folder_->file(QStringLiteral("other.m3u"));
        QFile::copy(road::fixture(QStringLiteral("road.m3u")), other);
        if (command == QLatin1String("open")) {
            window.prompter.openPaths << other;
            w.menuItem(QStringLiteral("mnuOdpriPlaylisto"))->trigger();
        } else if (command == QLatin1String("new")) {
            emit w.cmdNew->Click();
        } else {
            w.menuItem(QStringLiteral("mnuClose_playlist"))->trigger();
        }
        settle();

        QCOMPARE(window.prompter.questions.value(0), mainText(60));
        if (!emptied) {
            QCOMPARE(rows("Playlist"), 9);
            QCOMPARE(rows("Grupa"), 5);
            QCOMPARE(rows("Playlist_backup"), 9);
            QCOMPARE(rows("Grupa_backup3"), 1);
            QCOMPARE(rows("Izbrana_Playlista"), 1);
            QCOMPARE(w.lblPlaylist->text(), label);
            QVERIFY(!New_Playlist);
            // A failure is told; a Cancel is the user's own and needs no word.
            QCOMPARE(window.prompter.errors.isEmpty(), save == 1);
            QCOMPARE(window.prompter.openPaths.size(), command == QLatin1String("open") ? 1 : 0);
            return;
        }
        if (command == QLatin1String("open")) {
            QCOMPARE(rows("Playlist"), 9);
            QCOMPARE(rows("Grupa"), 4);
            QCOMPARE(w.lblPlaylist->text(), QStringLiteral("  Playlist name  :  ") + other);
        } else if (command == QLatin1String("new")) {
            QCOMPARE(rows("Playlist"), 0);
            QCOMPARE(rows("Grupa"), 1);
            QVERIFY(New_Playlist);
        } else {
            QCOMPARE(rows("Playlist"), 0);
            QCOMPARE(rows("Grupa"), 0);
            QCOMPARE(rows("Playlist_backup"), 0);
            QCOMPARE(rows("Izbrana_Playlista"), 0);
            QCOMPARE(w.lblPlaylist->text(), QStringLiteral("  Playlist name  :  "));
        }
    }

    // A file that reads as no channel is read before anything goes: the playlist open (an
    // edited one), its load snapshot, its five slots, its name and guide address stay as
    // they were, and the message says what the file is.
    void openWrongFileChangesNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("messageKey");
        QTest::newRow("HTML page")
            << QByteArray("<!DOCTYPE html>\r\n<html><head><title>Sign in</title></head>\r\n"
                          "<body><a href=\"http://provider.test/login\">Sign in</a></body>"
                          "</html>\r\n")
            << m3u::kFileTexts.html;
        QTest::newRow("empty file") << QByteArray() << m3u::kFileTexts.empty;
        const QString text = QStringLiteral("#EXTM3U\r\n#EXTINF:-1 group-title=\"Новости\",Первый "
                                            "İstanbul ß\r\nhttp://new/1\r\n");
        QByteArray utf16 = "\xFF\xFE";
        for (const QChar c : text) {
            utf16 += char(c.unicode() & 0xFF);
            utf16 += char(c.unicode() >> 8);
        }
        QTest::newRow("UTF-16 text") << utf16 << m3u::kFileTexts.utf16;
        QByteArray binary = "\x89PNG\r\n\x1a\n";
        for (int i = 0; i < 4096; ++i)
            binary += char((i * 37) & 0xFF);
        QTest::newRow("binary") << binary << m3u::kFileTexts.noChannel;
    }
    void openWrongFileChangesNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, messageKey);
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        const QSqlDatabase db = Funkcije::Main_Database();
        // Edited as a user does: a channel deleted in the grid, a VOD group row named like a
        // Live one with a long non-ASCII channel numbered before others, the last group moved
        // first, a guide address, the five slots saved.
        w.Data1->setAbsolutePosition(1);
        settle();
        emit w.TDBGrid1->Key_Down(Qt::Key_Delete, Qt::NoModifier);
        settle();
        QVERIFY(store::execute(db, QStringLiteral("INSERT INTO Grupa (grupa, type, count, broj) "
                                                  "VALUES ('News', 'VOD', 1, 5)")));
        QVERIFY(store::execute(
            db,
            QStringLiteral("INSERT INTO Playlist (grupa, name, tvgname, link, type, broj) "
                           "VALUES ('News', ?, ?, 'http://vod.test/x.mkv', 'VOD', 2)"),
            {QString(200, QChar(0x0130)) + QStringLiteral(" Straße Новости"),
             QStringLiteral("İz")}));
        QVERIFY(store::execute(db, QStringLiteral("UPDATE Grupa SET broj = broj + 1")));
        QVERIFY(store::execute(db, QStringLiteral("UPDATE Grupa SET broj = 1 WHERE grupa = "
                                                  "'Music'")));
        QVERIFY(store::execute(
            db, QStringLiteral("INSERT INTO SS_Epg (ssepgurl) VALUES ('http://epg.test/g.xml')")));
        for (int slot = 1; slot <= store::tables::kSlotCount; ++slot)
            QVERIFY(store::backups::save(db, slot, QStringLiteral("Slot ") + QString::number(slot),
                                         QDateTime::currentDateTime()));
        w.Data2->Refresh();
        settle();
        const int groups = w.Data2->RecordCount();
        const QString label = w.lblPlaylist->text();
        const QString before = storeDump();
        QCOMPARE(rows("Playlist"), 9);

        const QString path = folder_->file(QStringLiteral("wrong.m3u"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        window.prompter.answers << false; // not saved first
        road::openFromMenu(window, path);

        QCOMPARE(window.prompter.questions, QStringList{mainText(60)});
        QCOMPARE(storeDump(), before);
        QVERIFY(!mainText(messageKey).isEmpty());
        QCOMPARE(window.prompter.errors, QStringList{mainText(messageKey)});
        QCOMPARE(w.lblPlaylist->text(), label);
        QVERIFY(!New_Playlist);
        // The window is usable again and shows the playlist it kept.
        QVERIFY(w.Picture1->isHidden());
        QVERIFY(!w.TDBGrid1->isHidden() && !w.TDBGrid2->isHidden());
        QVERIFY(w.mnuFile->menuAction()->isEnabled());
        QCOMPARE(w.Data2->RecordCount(), groups);
    }

    void openCancelledLeavesThePlaylist() {
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        fillSlot(1);
        const QString label = w.lblPlaylist->text();
        window.prompter.answers << false;
        emit w.cmdOpen->Click(); // no path scripted: the dialog is cancelled
        settle();
        QCOMPARE(window.prompter.questions, QStringList{mainText(60)});
        QCOMPARE(rows("Playlist"), 9);
        QCOMPARE(rows("Grupa_backup2"), 1);
        QCOMPARE(w.lblPlaylist->text(), label);
    }

    void newPlaylist() {
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        fillSlot(1);
        const QString title = w.windowTitle();
        const QString label = w.lblPlaylist->text();
        window.prompter.answers << false;
        w.menuItem(QStringLiteral("mnuNew_playlist"))->trigger();
        settle();
        QCOMPARE(w.Data2->RecordCount(), 1);
        QCOMPARE(w.Data2->value(0, QStringLiteral("grupa")).toString(),
                 QStringLiteral("New group"));
        QCOMPARE(w.Data2->value(0, QStringLiteral("broj")).toInt(), 1);
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(w.lblPlaylist->text(), label);
        QCOMPARE(window.prompter.messages.last(), mainText(66));
        QCOMPARE(rows("Grupa_backup2"), 1); // slots stay
        QCOMPARE(rows("Playlist_backup"), 0);
        QVERIFY(New_Playlist);
        QCOMPARE(w.groupMenuItems(Glavna::GroupArray::mnuxxx).size(), 2);

        // Again: nothing to ask or empty, a second "New group".
        emit w.cmdNew->Click();
        settle();
        QCOMPARE(window.prompter.questions.size(), 1);
        QCOMPARE(rows("Grupa"), 2);
        // The restore command has no snapshot to go back to.
        emit w.cmdChannel_undo2->Click();
        QCOMPARE(window.prompter.messages.last(), mainText(21));
    }

    void newPlaylistAfterYesResetsCaptionAndLabel() {
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        const QString saved = folder_->file(QStringLiteral("saved.m3u"));
        window.prompter.answers << true;
        window.prompter.savePaths << saved;
        emit w.cmdNew->Click();
        settle();
        QVERIFY(QFile::exists(saved));
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("Kalvento  d3u vezova   Version ")));
        QCOMPARE(w.lblPlaylist->text(), QStringLiteral("  Playlist name  :  "));
        QCOMPARE(rows("Grupa"), 1);
    }

    void restoreGivesBackTheLoadedTables_data() {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("button") << false;
        QTest::newRow("menu") << true;
    }
    void restoreGivesBackTheLoadedTables() {
        QFETCH(bool, fromMenu);
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        // Delete a channel and a group, rename one, add an EPG address.
        w.Data1->setAbsolutePosition(2);
        settle();
        emit w.TDBGrid1->Key_Down(Qt::Key_Delete, Qt::NoModifier);
        settle();
        QVERIFY(road::selectGroup(w, QStringLiteral("Sport")));
        emit w.TDBGrid2->Key_Down(Qt::Key_Delete, Qt::NoModifier);
        settle();
        QVERIFY(store::execute(
            Funkcije::Main_Database(),
            QStringLiteral("UPDATE Playlist SET name='Renamed' WHERE name='Radio X'")));
        QVERIFY(store::execute(
            Funkcije::Main_Database(),
            QStringLiteral("INSERT INTO SS_Epg (ssepgurl) VALUES ('http://epg.test')")));
        QVERIFY(!road::sameRows(QStringLiteral("Playlist"), QStringLiteral("Playlist_backup")));
        QVERIFY(road::selectGroup(w, QStringLiteral("Music")));

        for (int round = 0; round < 2; ++round) {
            if (fromMenu)
                w.menuItem(QStringLiteral("mnuRestore_Orginal"))->trigger();
            else
                emit w.cmdChannel_undo2->Click();
            settle();
            QVERIFY(road::sameRows(QStringLiteral("Playlist"), QStringLiteral("Playlist_backup")));
            QVERIFY(road::sameRows(QStringLiteral("Grupa"), QStringLiteral("Grupa_backup")));
            QCOMPARE(rows("Playlist"), 9);
            QCOMPARE(rows("SS_Epg"), 0);
            QCOMPARE(window.prompter.messages.last(), mainText(64));
            QVERIFY(!w.TDBGrid1->isHidden() && !w.TDBGrid2->isHidden());
            QVERIFY(w.isEnabled());
            QCOMPARE(w.Data2->RecordCount(), 4);
            QCOMPARE(w.groupMenuItems(Glavna::GroupArray::mnuxxx).size(), 5);
        }
    }

    // A load snapshot whose channel half was lost would leave every group without a
    // channel: the command says so, changes nothing and leaves the window usable.
    void restoreRefusesASnapshotWithoutItsChannels() {
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        QVERIFY(store::execute(Funkcije::Main_Database(),
                               QStringLiteral("UPDATE Playlist SET name = 'Straße' WHERE "
                                              "name = 'Radio X'")));
        QVERIFY(store::execute(Funkcije::Main_Database(),
                               QStringLiteral("DELETE FROM Playlist_backup")));
        const QString before = storeDump();
        w.menuItem(QStringLiteral("mnuRestore_Orginal"))->trigger();
        settle();
        QCOMPARE(storeDump(), before);
        QCOMPARE(window.prompter.errors,
                 QStringList{mainText(281) + QStringLiteral("\n") + mainText(497)});
        QVERIFY(!mainText(497).isEmpty());
        QVERIFY(!window.prompter.messages.contains(mainText(64)));
        QVERIFY(!w.TDBGrid1->isHidden() && !w.TDBGrid2->isHidden());
        QVERIFY(w.isEnabled());
    }

    // The menu command hides the grids before it looks at the snapshot; an empty snapshot
    // must not leave them hidden.
    void restoreWithoutSnapshotShowsTheGridsAgain() {
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        QVERIFY(
            store::execute(Funkcije::Main_Database(), QStringLiteral("DELETE FROM Grupa_backup")));
        QVERIFY(store::execute(Funkcije::Main_Database(),
                               QStringLiteral("DELETE FROM Playlist_backup")));
        w.menuItem(QStringLiteral("mnuRestore_Orginal"))->trigger();
        settle();
        QCOMPARE(window.prompter.messages.last(), mainText(21));
        QVERIFY(!w.TDBGrid1->isHidden() && !w.TDBGrid2->isHidden());
        QVERIFY(w.isEnabled());
        QCOMPARE(rows("Playlist"), 9);
    }

    // Every group deleted, one by one with the Delete key: the load snapshot and the slots
    // are still the way back, so both restores (and the merge window, which offers them)
    // work on the emptied playlist.
    void restoresAfterEveryGroupWasDeleted_data() {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("button") << false;
        QTest::newRow("menu") << true;
    }
    void restoresAfterEveryGroupWasDeleted() {
        QFETCH(bool, fromMenu);
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        fillSlot(3);
        QSignalSpy slotRestore(&w, &Glavna::slotRestoreRequested);
        QSignalSpy merge(&w, &Glavna::mergeRequested);
        for (int guard = 0; w.Data2->RecordCount() > 0 && guard < 10; ++guard) {
            w.Data2->setAbsolutePosition(0);
            settle();
            emit w.TDBGrid2->Key_Down(Qt::Key_Delete, Qt::NoModifier);
            settle();
        }
        QCOMPARE(rows("Grupa"), 0);
        QCOMPARE(w.Data2->RecordCount(), 0);
        const int messages = int(window.prompter.messages.size());

        emit w.cmdLast_undo->Click();
        QCOMPARE(slotRestore.size(), 1);
        emit w.cmdMerge->Click();
        QCOMPARE(merge.size(), 1);
        w.show();

        if (fromMenu)
            w.menuItem(QStringLiteral("mnuRestore_Orginal"))->trigger();
        else
            emit w.cmdChannel_undo2->Click();
        settle();
        QCOMPARE(int(window.prompter.messages.size()), messages + 1);
        QCOMPARE(window.prompter.messages.last(), mainText(64));
        QVERIFY(road::sameRows(QStringLiteral("Playlist"), QStringLiteral("Playlist_backup")));
        QVERIFY(road::sameRows(QStringLiteral("Grupa"), QStringLiteral("Grupa_backup")));
        QCOMPARE(rows("Playlist"), 9);
        QCOMPARE(w.Data2->RecordCount(), 4);
        QVERIFY(!w.TDBGrid1->isHidden() && !w.TDBGrid2->isHidden());
        QCOMPARE(w.groupMenuItems(Glavna::GroupArray::mnuxxx).size(), 5);
    }

    void closedPlaylistHasNothingToRestore() {
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        window.prompter.answers << false;
        w.menuItem(QStringLiteral("mnuClose_playlist"))->trigger();
        settle();
        const int shown = int(window.prompter.messages.size());
        emit w.cmdChannel_undo2->Click();
        QCOMPARE(int(window.prompter.messages.size()), shown); // nothing at all
        QCOMPARE(rows("Grupa"), 0);
    }

    void slotButtons() {
        road::Window window;
        Glavna& w = window.glavna;
        QSignalSpy restore(&w, &Glavna::slotRestoreRequested);
        QSignalSpy save(&w, &Glavna::slotSaveRequested);

        // No playlist: the save button does nothing; no slot: the restore says so.
        emit w.cmdSave2->Click();
        emit w.cmdLast_undo->Click();
        QCOMPARE(save.size(), 0);
        QCOMPARE(window.prompter.messages, QStringList{mainText(21)});

        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        emit w.cmdSave2->Click();
        QCOMPARE(save.size(), 1);
        // Slot 1 empty, slot 3 holding a playlist: the dialog opens.
        fillSlot(3);
        emit w.cmdLast_undo->Click();
        QCOMPARE(restore.size(), 1);
        QCOMPARE(Caller_Form, CallerForm::Glavna);
    }

    void restoreBackupReloadsTheGrids() {
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        QVERIFY(store::execute(Funkcije::Main_Database(),
                               QStringLiteral("DELETE FROM Grupa WHERE grupa='Films'")));
        w.Restore_Backup();
        settle();
        QCOMPARE(w.Data2->RecordCount(), 3);
        QCOMPARE(w.groupMenuItems(Glavna::GroupArray::mnuxxx).size(), 4);
    }

    // Save and every export from the window write what the export functions write.
    void saveAndExportsMatchTheFunctions_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("format");
        QTest::newRow("Save button") << QStringLiteral("cmdSave") << int(exports::Format::M3U);
        QTest::newRow("Save item")
            << QStringLiteral("mnuSave_playlist") << int(exports::Format::M3U);
        QTest::newRow("Enigma2") << QStringLiteral("mnuConvert_enigma_2")
                                 << int(exports::Format::Enigma2);
        QTest::newRow("Azbox") << QStringLiteral("mnuConvert_azbox") << int(exports::Format::Azbox);
        QTest::newRow("Openbox") << QStringLiteral("mnuConvert_openbox")
                                 << int(exports::Format::Openbox);
        QTest::newRow("Openbox X5")
            << QStringLiteral("mnuConvert_openbox_x5") << int(exports::Format::OpenboxX5);
        QTest::newRow("Opticum HD")
            << QStringLiteral("mnuConvert_opticum_hd") << int(exports::Format::OpticumHD);
        QTest::newRow("LG") << QStringLiteral("mnuConvert_lg") << int(exports::Format::LG);
        QTest::newRow("Samsung") << QStringLiteral("mnuConvert_samsung")
                                 << int(exports::Format::Samsung);
    }
    void saveAndExportsMatchTheFunctions() {
        QFETCH(QString, item);
        QFETCH(int, format);
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        const QString fromWindow = folder_->file(QStringLiteral("window.out"));
        window.prompter.savePaths << fromWindow;
        if (item == QLatin1String("cmdSave"))
            emit w.cmdSave->Click();
        else
            w.menuItem(item)->trigger();
        settle();
        QCOMPARE(window.prompter.messages.last(), mainText(53));

        window_kit::ScriptedPrompter direct;
        const QString fromFunction = folder_->file(QStringLiteral("function.out"));
        direct.savePaths << fromFunction;
        const exports::CommandResult result =
            exports::Format(format) == exports::Format::M3U
                ? exports::Save_Playlist(direct, Funkcije::Main_Database())
                : exports::runExport(exports::Format(format), direct, Funkcije::Main_Database(),
                                     exports::readExportSettings());
        QCOMPARE(int(result.outcome), int(exports::Outcome::Saved));
        const QByteArray written = fileBytes(fromWindow);
        QVERIFY(!written.isEmpty());
        QCOMPARE(written, fileBytes(fromFunction));
        // Both grids are usable after a save.
        QCOMPARE(w.Data2->RecordCount(), 4);
        QVERIFY(w.Data1->RecordCount() > 0);
    }

    void saveOnAnEmptyPlaylistDoesNothing() {
        road::Window window;
        window.prompter.savePaths << folder_->file(QStringLiteral("x.m3u"));
        emit window.glavna.cmdSave->Click();
        window.glavna.menuItem(QStringLiteral("mnuConvert_enigma_2"))->trigger();
        QCOMPARE(window.prompter.savePaths.size(), 1); // no dialog was shown
        QVERIFY(window.prompter.messages.isEmpty());
    }

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

QTEST_MAIN(TestPlaylistRoad)
#include "test_playlist_road.moc"
