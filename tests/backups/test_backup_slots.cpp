// The slot store under the dialogs: what a filled slot is, the date text, and save,
// restore and delete as one transaction each.
#include "slot_support.h"

#include "support/temp_program_folder.h"

#include "store/backup_slots.h"

#include <QSqlRecord>
#include <QtTest>

#include <memory>

using namespace slot_support;
namespace slotStore = store::backups;

class TestBackupSlots : public QObject {
    Q_OBJECT

private slots:
    // Each test function, and each data row of a data-driven test, gets a fresh temporary program
    // folder, so no slot or live row leaks from one case into the next; cleanup() drops it again.
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
    }
    void cleanup() { folder_.reset(); }

    void dateText_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no leading zeros") << fixedMoment() << kFixedDateText;
        QTest::newRow("two-digit parts")
            << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)) << "31.12.2026   (23:59:58)";
        QTest::newRow("midnight") << QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0))
                                  << "1.1.2000   (0:0:0)";
        // An invalid moment gives empty text rather than a malformed date.
        QTest::newRow("unreadable") << QDateTime() << "";
    }
    // The expected strings show the format: day.month.year, three spaces, then (h:m:s) in
    // brackets, with no zero padding, so 2000-01-01 00:00:00 reads "1.1.2000   (0:0:0)".
    void dateText() {
        QFETCH(QDateTime, moment);
        QFETCH(QString, expected);
        QCOMPARE(slotStore::dateText(moment), expected);
    }

    // Either table holding a row makes a slot filled, for every command alike.
    void filled_data() {
        QTest::addColumn<bool>("channels");
        QTest::addColumn<bool>("groups");
        QTest::newRow("empty") << false << false;
        QTest::newRow("groups only") << false << true;
        QTest::newRow("channels only") << true << false;
        QTest::newRow("both") << true << true;
    }
    void filled() {
        QFETCH(bool, channels);
        QFETCH(bool, groups);
        // The channel insert gives only a name and the group insert only a grupa, so every other
        // column is left to the table's defaults.
        const store::TablePair slot = store::tables::slot(4);
        if (channels)
            QVERIFY(testing_support::mustExecute(
                db(), QStringLiteral("INSERT INTO %1 (name) VALUES ('c')").arg(slot.channels)));
        if (groups)
            QVERIFY(testing_support::mustExecute(
                db(), QStringLiteral("INSERT INTO %1 (grupa) VALUES ('g')").arg(slot.groups)));
        const bool expected = channels || groups;
        QCOMPARE(slotStore::isFilled(db(), 4), expected);
        QCOMPARE(slotStore::anyFilled(db()), expected);
        QCOMPARE(slotStore::read(db(), 4).value().filled, expected);
        // Slot 3 shares the store with slot 4 but must still read empty; 0 and 6 lie outside the
        // slots the tests use (1 to 5) and report not filled rather than failing.
        QVERIFY(!slotStore::isFilled(db(), 3));
        QVERIFY(!slotStore::isFilled(db(), 0) && !slotStore::isFilled(db(), 6));
    }

    void saveCopiesTheWholePlaylistAndStampsIt() {
        fillLive();
        fillSlot(1, QStringLiteral("kept"));
        // The live dump is taken before saving to prove that save only reads the open playlist.
        const QString live = playlist_fixture::dump(db());
        // The leading and trailing spaces, the apostrophe and the double quotes check that the
        // name is stored verbatim, neither trimmed nor broken by SQL quoting.
        const QString name = QStringLiteral(" It's \"mine\" ");
        QString error;
        QVERIFY2(slotStore::save(db(), 3, name, fixedMoment(), &error), qPrintable(error));

        QCOMPARE(playlist_fixture::dump(db()), live);
        // Every column but the slot's own two is the live row's; those two are stamped on
        // every row.
        const QString columnsBut =
            QStringLiteral("SELECT izberi,grupa,name,tvgname,tvgid,link,logo,broj,type,tvg_country,"
                           "tvg_language,parent_code FROM %1");
        // Slot n is kept in the tables whose suffix is n + 1, so slot 3 writes Playlist_backup4
        // and Grupa_backup4.
        QCOMPARE(rows(columnsBut.arg("Playlist_backup4")), rows(columnsBut.arg("Playlist")));
        QCOMPARE(rows("SELECT izberi,grupa,type,count,broj FROM Grupa_backup4"),
                 rows("SELECT izberi,grupa,type,count,broj FROM Grupa"));
        // The stamp is stored as "yyyy-MM-dd hh:mm:ss" text, and DISTINCT returning a single row
        // shows that every channel row carries the same date and name.
        QCOMPARE(rows("SELECT DISTINCT datum, ime FROM Playlist_backup4"),
                 QStringList{"2024-03-05 09:07:03|" + name});
        QCOMPARE(rows("SELECT DISTINCT datum FROM Grupa_backup4"),
                 QStringList{"2024-03-05 09:07:03"});

        // read() parses the stored text back, so the moment survives to the second and equals
        // fixedMoment() exactly.
        const slotStore::SlotState state = slotStore::read(db(), 3).value();
        QVERIFY(state.filled);
        QCOMPARE(state.saved, fixedMoment());
        QCOMPARE(state.name, name);
        // The other slot is untouched.
        QCOMPARE(slotStore::read(db(), 1).value().name, QStringLiteral("kept"));
    }

    // Names that hold U+FFFE or U+FFFF are kept as the U+FFFD Qt's driver reads for them,
    // beside their look-alikes: the slot gives each group back with its own channels, and
    // the slot's typed name is kept as it is shown.
    void lookAlikeNamesRoundTripThroughASlot() {
        playlist_fixture::fill(db(),
                               {{QStringLiteral(u"\uFFFENews"), "Live", 1, 2},
                                {QStringLiteral(u"\uFEFFNews"), "Live", 2, 1},
                                {QStringLiteral("News"), "Live", 3, 1}},
                               {{QStringLiteral(u"\uFFFENews"), QStringLiteral(u"a\uFFFF"), 1},
                                {QStringLiteral(u"\uFFFDnews"), QStringLiteral("b"), 2},
                                {QStringLiteral(u"\uFEFFNews"), QStringLiteral("c"), 3},
                                {QStringLiteral("News"), QStringLiteral("d"), 4}});
        // The typed name holds U+FFFE and is expected back with U+FFFD in its place.
        QVERIFY(slotStore::save(db(), 4, QStringLiteral(u"mine\uFFFE"), fixedMoment()));
        QCOMPARE(slotStore::read(db(), 4).value().name, QStringLiteral(u"mine\uFFFD"));
        // The live tables are emptied so the restore below can only rebuild them from the slot.
        QVERIFY(testing_support::mustExecute(db(), "DELETE FROM Playlist"));
        QVERIFY(testing_support::mustExecute(db(), "DELETE FROM Grupa"));
        QCOMPARE(slotStore::restore(db(), 4), slotStore::RestoreResult::Restored);
        QStringList shown;
        for (const QString& group : rows("SELECT grupa FROM Grupa ORDER BY broj"))
            shown << group + ":" + playlist_fixture::channelOrder(db(), group);
        // The U+FFFE group comes back as U+FFFD News and holds both a (its U+FFFF also read as
        // U+FFFD) and b, while the U+FEFF and plain look-alikes keep only their own channels c and
        // d.
        QCOMPARE(shown, (QStringList{QStringLiteral(u"\uFFFDNews:a\uFFFD b"),
                                     QStringLiteral(u"\uFEFFNews:c"), QStringLiteral("News:d")}));
    }

    void savingAgainReplacesTheSlot() {
        fillLive();
        QVERIFY(slotStore::save(db(), 2, "first", fixedMoment()));
        // Removing Two between the saves shows that the second save replaces the slot's rows
        // instead of adding to them: only two rows remain, both named second.
        QVERIFY(testing_support::mustExecute(db(), "DELETE FROM Playlist WHERE name='Two'"));
        QVERIFY(slotStore::save(db(), 2, "second", fixedMoment().addSecs(60)));
        // rowid order keeps the live channel order, and slot 2 lives in Playlist_backup3.
        QCOMPARE(rows("SELECT name, ime FROM Playlist_backup3 ORDER BY rowid"),
                 (QStringList{"One's \"first\"|second", "Film|second"}));
        // The stamp follows the second save, one minute later.
        QCOMPARE(slotStore::read(db(), 2).value().saved, fixedMoment().addSecs(60));
    }

    // A playlist of groups without channels is saved, counts as filled and shows the date
    // of its group rows.
    void groupsOnlyPlaylist() {
        // One group and no channel rows: filled and the saved date must come from Grupa_backup6
        // alone.
        playlist_fixture::fill(db(), {{"New group", "Live", 1, 0}}, {});
        QVERIFY(slotStore::save(db(), 5, "groups", fixedMoment()));
        const slotStore::SlotState state = slotStore::read(db(), 5).value();
        QVERIFY(state.filled);
        QCOMPARE(state.saved, fixedMoment());
        // Deleting the group before restoring means it can only come back from the slot.
        QVERIFY(testing_support::mustExecute(db(), "DELETE FROM Grupa"));
        QCOMPARE(slotStore::restore(db(), 5), slotStore::RestoreResult::Restored);
        QCOMPARE(rows("SELECT grupa FROM Grupa"), QStringList{"New group"});
    }

    // The open playlist becomes the slot's copy exactly; the slot keeps it, so it can be
    // restored again; nothing else of the store moves.
    void restoreGivesBackTheSlotExactly() {
        fillLive();
        // The EPG address and playlist name live outside the two live tables, so everything() must
        // show them unchanged after a restore.
        playlist_fixture::setEpgAddress(db(), "guide.xml");
        playlist_fixture::setPlaylistName(db(), "/lists/mine.m3u");
        QVERIFY(slotStore::save(db(), 2, "named", fixedMoment()));
        const QString saved = playlist_fixture::dump(db(), store::tables::slot(2));

        // A second round proves that the slot still holds its copy after it has been restored
        // once.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(testing_support::mustExecute(db(), "DELETE FROM Playlist WHERE broj > 1"));
            QVERIFY(testing_support::mustExecute(db(), "UPDATE Grupa SET grupa='Renamed'"));
            // A row in the unsuffixed Playlist_backup table, which no numbered slot uses, must
            // survive each restore.
            QVERIFY(testing_support::mustExecute(
                db(), "INSERT INTO Playlist_backup (grupa, name) VALUES ('S', 'snapshot')"));
            const QString before = everything();
            QString error;
            QCOMPARE(slotStore::restore(db(), 2, &error), slotStore::RestoreResult::Restored);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            // Table order and every column, the slot's date and name included.
            QCOMPARE(playlist_fixture::dump(db())
                         .replace("Playlist|", "Playlist_backup3|")
                         .replace("Grupa|", "Grupa_backup3|"),
                     saved);
            QCOMPARE(playlist_fixture::dump(db(), store::tables::slot(2)), saved);
            // Only the live section may differ; slots, settings and the stray snapshot row stay as
            // they were.
            QCOMPARE(withoutLive(everything()), withoutLive(before));
        }
        // After two restores the live tables carry exactly the same six indexes as before.
        QCOMPARE(indexes(), kLiveIndexes);
    }

    void restoringAnEmptySlotChangesNothing() {
        fillLive();
        const QString before = everything();
        // Only slot 2 ever got rows in this test's setup, so slot 1 is empty and reports SlotEmpty
        // without writing anything.
        QCOMPARE(slotStore::restore(db(), 1), slotStore::RestoreResult::SlotEmpty);
        QCOMPARE(everything(), before);
    }

    // A statement failing half-way rolls the whole command back and says why.
    void failureLeavesEverythingAsItWas_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("table");
        QTest::newRow("restore, channels") << "restore"
                                           << "INSERT"
                                           << "Playlist";
        QTest::newRow("restore, groups") << "restore"
                                         << "INSERT"
                                         << "Grupa";
        QTest::newRow("save, groups") << "save"
                                      << "INSERT"
                                      << "Grupa_backup3";
        QTest::newRow("save, channels") << "save"
                                        << "INSERT"
                                        << "Playlist_backup3";
        QTest::newRow("delete, groups") << "delete"
                                        << "DELETE"
                                        << "Grupa_backup3";
    }
    void failureLeavesEverythingAsItWas() {
        QFETCH(QString, command);
        QFETCH(QString, action);
        QFETCH(QString, table);
        fillLive();
        // Slot 2 already holds an older copy, so a failed save or delete must leave that copy
        // intact, not half replaced.
        fillSlot(2, QStringLiteral("older"), 4);
        const QString before = everything();
        // From here the chosen write on the chosen table fails with the message "injected
        // failure".
        failOn(action, table);
        QString error;
        bool failed = false;
        if (command == "restore")
            failed = slotStore::restore(db(), 2, &error) == slotStore::RestoreResult::Failed;
        else if (command == "save")
            failed = !slotStore::save(db(), 2, "newer", fixedMoment().addDays(1), &error);
        else
            failed = !slotStore::remove(db(), 2, &error);
        // Failure injection is switched off before any check, since a failing QVERIFY returns at
        // once and would leave it in place.
        stopFailing();
        QVERIFY(failed);
        // The store's error text must carry the failing statement's message through to the caller.
        QVERIFY2(error.contains("injected failure"), qPrintable(error));
        QCOMPARE(everything(), before);
        QCOMPARE(indexes(), kLiveIndexes);
    }

    void deleteEmptiesOneSlot() {
        fillSlot(1);
        fillSlot(2, QString(), 0);
        fillSlot(3);
        // Deleting the middle slot leaves its neighbours 1 and 3 filled.
        QVERIFY(slotStore::remove(db(), 2));
        QVERIFY(slotStore::isFilled(db(), 1) && !slotStore::isFilled(db(), 2) &&
                slotStore::isFilled(db(), 3));
        QVERIFY(slotStore::remove(db(), 2)); // an empty slot stays empty
        // Slot 6 is outside the range, so remove reports failure instead of doing nothing.
        QVERIFY(!slotStore::remove(db(), 6));
    }

private:
    // Each result row becomes its fields joined by '|', each taken through QVariant::toString(),
    // so a Null field shows as empty text.
    static QStringList rows(const QString& sql) {
        QStringList out;
        QSqlQuery query = testing_support::mustRun(db(), sql);
        while (query.next()) {
            QStringList fields;
            for (int c = 0; c < query.record().count(); ++c)
                fields << query.value(c).toString();
            out << fields.join('|');
        }
        return out;
    }
    // The live tables' part of everything(), left out where a restore changes it.
    static QString withoutLive(const QString& all) { return all.section("\n--\n", 1); }
    // Lists the index names on the two live tables, sorted by name to match kLiveIndexes.
    static QStringList indexes() {
        return rows("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name IN "
                    "('Playlist','Grupa') ORDER BY name");
    }
    // Listed in the same name order the query returns, so the lists compare equal only when the
    // sets match.
    inline static const QStringList kLiveIndexes{"Grupa_broj",      "Grupa_grupa",
                                                 "Playlist_broj",   "Playlist_grupa",
                                                 "Playlist_izberi", "Playlist_parent_code"};

    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

QTEST_GUILESS_MAIN(TestBackupSlots)
#include "test_backup_slots.moc"
