// The restore dialog: the rows it shows, the slot it preselects, a restore with its
// opener's reload, and the delete buttons with the selection they move.
#include "dialog_support.h"

#include "backups/backup_restore.h"
#include "store/backup_slots.h"
#include "store/load_snapshot.h"

#include <QtTest>

#include <memory>

using namespace slot_support;
using namespace dialog_support;
using backups::Backup_Restore;

// Each test drives one Backup_Restore dialog against the slot tables and checks the rows it shows,
// the slot it chooses, the prompts it raises, and whether the opener reloads.
class TestBackupRestoreDialog : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a new temporary program folder with Test.lng chosen, plus a fresh prompter
    // and caller. Recorded questions, messages, errors and reload counts therefore never carry
    // over between tests.
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        chooseTestLanguage(*folder_);
        prompter_ = window_kit::ScriptedPrompter();
        caller_ = RecordingCaller();
    }
    // The language file name is cleared before the folder is removed, so the chosen language never
    // names a file in a folder that is gone.
    void cleanup() {
        Funkcije::Set_Language_File_Name(QString());
        folder_.reset();
    }

    // The highest filled slot is chosen; with none, slot 1 stays chosen.
    void preselection_data() {
        // "filled" lists slot numbers separated by spaces; an empty string fills no slot.
        QTest::addColumn<QString>("filled");
        QTest::addColumn<int>("chosen");
        QTest::newRow("1, 2 and 4") << "1 2 4" << 4;
        QTest::newRow("none") << "" << 1;
        // Slot 1 being empty here shows that the choice is the highest filled slot, not the first.
        QTest::newRow("only 3 (slot 1 empty)") << "3" << 3;
        QTest::newRow("all") << "1 2 3 4 5" << 5;
    }
    void preselection() {
        QFETCH(QString, filled);
        QFETCH(int, chosen);
        for (int slot : slotList(filled))
            fillSlot(slot);
        Backup_Restore dialog(db(), prompter_, &caller_);
        QCOMPARE(dialog.chosenSlot(), chosen);
        // onlyHighlighted walks all five name labels, so this also fails if any other row is still
        // lit.
        QVERIFY(onlyHighlighted(dialog.lblIme, chosen));
    }

    void rowsShowDateAndName() {
        fillSlot(1, QStringLiteral("first"));
        fillSlot(2, QStringLiteral("second"));
        // Slot 5 holds a group only and carries its own moment, so its date row reads differently
        // from the fixed one: 9.10.2025 (8:7:6), with no zero padding.
        fillSlot(5, QString(), 0, QDateTime(QDate(2025, 10, 9), QTime(8, 7, 6)));
        Backup_Restore dialog(db(), prompter_, &caller_);
        // The title is padded with 43 spaces and stays in English even with Test.lng chosen.
        QCOMPARE(dialog.windowTitle(), QString(43, ' ') + "Restore tools");
        QCOMPARE(dialog.lblDatum[0]->text(), kFixedDateText);
        // The expected name texts carry one leading space on row 1 and two on rows 2 and 5. A
        // filled slot with an empty name still shows its two spaces, while empty slots show no
        // name.
        QCOMPARE(dialog.lblIme[0]->text(), QStringLiteral(" first"));
        QCOMPARE(dialog.lblIme[1]->text(), QStringLiteral("  second"));
        QCOMPARE(dialog.lblDatum[4]->text(), QStringLiteral("9.10.2025   (8:7:6)"));
        QCOMPARE(dialog.lblIme[4]->text(), QStringLiteral("  "));
        for (int slot : {3, 4}) {
            QCOMPARE(dialog.lblDatum[slot - 1]->text(), main(164));
            QCOMPARE(dialog.lblIme[slot - 1]->text(), QString());
        }
        QCOMPARE(dialog.cmdSelect->Caption(), main(122));
        // Each option caption is Main 165, a space, then the slot number.
        QCOMPARE(dialog.Option[2]->text(), main(165) + " 3");
    }

    void nothingToRestore() {
        fillLive();
        const QString before = everything();
        Backup_Restore dialog(db(), prompter_, &caller_);
        dialog.show();
        // With every slot empty, each date row reads Main 164.
        for (int slot = 1; slot <= backups::kSlots; ++slot)
            QCOMPARE(dialog.lblDatum[slot - 1]->text(), main(164));
        // Select on an empty slot only reports Main 166; the tables stay as they were, nothing
        // reloads, and the dialog stays open.
        dialog.cmdSelect_Click();
        QCOMPARE(prompter_.messages, QStringList{main(166)});
        QCOMPARE(everything(), before);
        QCOMPARE(caller_.reloads, 0);
        QVERIFY(dialog.isVisible());
    }

    // The open playlist becomes the slot's copy, the opener reloads after the copy and
    // before the dialog closes, then [Restore] 4; the slot can be restored again.
    void restoreReloadsTheOpener() {
        fillLive();
        // The live playlist is saved into slot 2, then the open playlist is emptied and the Films
        // group removed. A restore must bring all of it back, and the slot's dump is kept to prove
        // the restore leaves the slot itself unchanged.
        QVERIFY(store::backups::save(db(), 2, "kept", fixedMoment()));
        const QString slot = playlist_fixture::dump(db(), store::tables::slot(2));
        QVERIFY(testing_support::mustExecute(db(), "DELETE FROM Playlist"));
        QVERIFY(testing_support::mustExecute(db(), "DELETE FROM Grupa WHERE grupa='Films'"));

        // The second round shows the slot survives the first restore; the UPDATE at the end of
        // each round makes the open playlist differ again first.
        for (int round = 1; round <= 2; ++round) {
            Backup_Restore dialog(db(), prompter_, &caller_);
            dialog.show();
            QCOMPARE(dialog.chosenSlot(), 2);
            // Emitting Click goes through the button's signal connection rather than calling the
            // handler directly.
            emit dialog.cmdSelect->Click();
            QCOMPARE(caller_.reloads, round);
            // channelsAtReload grows by three names per round, so mid(3 * (round - 1)) keeps only
            // this round's; for round 2 that means from index 3. Seeing the restored names there
            // proves the reload ran after the copy.
            QCOMPARE(caller_.channelsAtReload.mid(3 * (round - 1)),
                     (QStringList{"One's \"first\"", "Two", "Film"}));
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(prompter_.messages.size(), round);
            QCOMPARE(prompter_.messages.last(), restore(4));
            QCOMPARE(playlist_fixture::groupNumbers(db()), QStringLiteral("News:1 Films:2"));
            QCOMPARE(playlist_fixture::dump(db(), store::tables::slot(2)), slot);
            QVERIFY(testing_support::mustExecute(db(), "UPDATE Playlist SET name='changed'"));
        }
    }

    // Without a window to call back the tables are still replaced and reported.
    void restoreWithoutACaller() {
        fillSlot(4, "four", 2);
        // With a null caller the restore still replaces the tables, reports Restore 4 and closes.
        Backup_Restore dialog(db(), prompter_, nullptr);
        dialog.show();
        dialog.cmdSelect_Click();
        QCOMPARE(playlist_fixture::channelOrder(db(), "Slot 4"),
                 QStringLiteral("Slot 4 ch 1 Slot 4 ch 2"));
        QCOMPARE(prompter_.messages, QStringList{restore(4)});
        QVERIFY(!dialog.isVisible());
    }

    // A playlist of groups without channels counts as filled and restores as it was.
    void groupsOnlySlot() {
        fillLive();
        // Slot 1 has group "Slot 1" and zero channels. Restoring it replaces News and Films with
        // that single group, leaves no channels, and still reloads the opener once.
        fillSlot(1, QString(), 0);
        Backup_Restore dialog(db(), prompter_, &caller_);
        dialog.show();
        QCOMPARE(dialog.chosenSlot(), 1);
        QCOMPARE(dialog.lblDatum[0]->text(), kFixedDateText);
        dialog.cmdSelect_Click();
        QCOMPARE(playlist_fixture::groupNumbers(db()), QStringLiteral("Slot 1:1"));
        QCOMPARE(playlist_fixture::channelNumbers(db()), QString());
        QCOMPARE(caller_.reloads, 1);
    }

    // A slot whose channel table was lost or emptied beside groups that count channels
    // would leave the playlist without a channel: it is not restored, nothing is reloaded,
    // and the message says why.
    void slotWithoutItsChannelsIsRefused() {
        fillLive();
        fillSlot(2, "two", 3);
        // This leaves slot 2's group row counting 3 channels with no channel rows behind it. The
        // snapshot is taken after the DELETE, so the refused restore must leave that state
        // exactly.
        testing_support::mustExecute(db(), QStringLiteral("DELETE FROM Playlist_backup3"));
        const QString before = everything();
        Backup_Restore dialog(db(), prompter_, &caller_);
        dialog.show();
        QCOMPARE(dialog.chosenSlot(), 2);
        dialog.cmdSelect_Click();
        QCOMPARE(everything(), before);
        QCOMPARE(caller_.reloads, 0);
        // The error joins Main 231 and the store's explanation with a newline; no success message
        // follows.
        QCOMPARE(prompter_.errors,
                 QStringList{main(231) + QStringLiteral("\n") + store::lacksItsChannelsText()});
        QVERIFY(prompter_.messages.isEmpty());
        QVERIFY(dialog.isVisible());
    }

    // A failure half-way leaves the open playlist as it was, reloads nothing and says so,
    // never with the success text.
    void failedRestoreIsReported() {
        fillLive();
        fillSlot(3, "three", 3);
        const QString before = everything();
        Backup_Restore dialog(db(), prompter_, &caller_);
        dialog.show();
        // The trigger is created after the dialog has read its slots, so only the restore's
        // inserts into Playlist fail. Matching the earlier snapshot shows that nothing the restore
        // did before the failing insert remains.
        failOn("INSERT", "Playlist");
        dialog.cmdSelect_Click();
        stopFailing();
        QCOMPARE(everything(), before);
        QCOMPARE(caller_.reloads, 0);
        QCOMPARE(prompter_.errors.size(), 1);
        QVERIFY(prompter_.errors.first().startsWith(main(231)));
        QVERIFY(prompter_.messages.isEmpty());
        QVERIFY(dialog.isVisible());
    }

    // Which slot is chosen after a delete: only the buttons of slots 1 and 2 move it, on
    // to slot 2 or 3 when those are filled.
    void deleteMovesTheSelection_data() {
        QTest::addColumn<QString>("filled");
        QTest::addColumn<int>("chosenFirst");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("chosenAfter");
        // In this row slot 5 is chosen and deleting slot 1 moves the choice to slot 3, since slot
        // 3 is filled. In the next row slot 3 is empty, so the choice moves to slot 2 instead.
        QTest::newRow("slot 1, 2 and 3 filled") << "1 2 3 5" << 5 << 1 << 3;
        QTest::newRow("slot 1, 2 filled, 3 empty") << "1 2 4" << 4 << 1 << 2;
        QTest::newRow("slot 1, nothing after") << "1 4" << 4 << 1 << 4;
        QTest::newRow("slot 2 never moves it") << "1 2 3 4" << 4 << 2 << 4;
        QTest::newRow("slot 3 stays chosen, now empty") << "1 2 3" << 3 << 3 << 3;
        QTest::newRow("slot 5") << "2 3 5" << 2 << 5 << 2;
    }
    void deleteMovesTheSelection() {
        QFETCH(QString, filled);
        QFETCH(int, chosenFirst);
        QFETCH(int, deleted);
        QFETCH(int, chosenAfter);
        for (int slot : slotList(filled))
            fillSlot(slot, QStringLiteral("name %1").arg(slot));
        Backup_Restore dialog(db(), prompter_, &caller_);
        dialog.show();
        // In every row but "slot 5" this matches the preselected highest filled slot; in that row
        // it moves the choice from 5 to 2.
        dialog.selectSlot(chosenFirst);
        // This queues one Yes answer for the delete confirmation.
        prompter_.answers << true;
        emit dialog.cmdDelete[deleted - 1]->Click();
        // The confirmation text is Restore 5 + deleted, so slots 1 to 5 ask Restore 6 to Restore
        // 10.
        QCOMPARE(prompter_.questions, QStringList{restore(5 + deleted)});
        QVERIFY(!store::backups::isFilled(db(), deleted));
        QCOMPARE(dialog.chosenSlot(), chosenAfter);
        QVERIFY(onlyHighlighted(dialog.lblIme, chosenAfter));
        QVERIFY(dialog.isVisible());
        // Its date says so; its name stays until the next opening.
        QCOMPARE(dialog.lblDatum[deleted - 1]->text(), restore(5));
        QCOMPARE(dialog.lblIme[deleted - 1]->text().trimmed(),
                 QStringLiteral("name %1").arg(deleted));

        // Among these rows only "slot 3 stays chosen, now empty" leaves the choice on an emptied
        // slot. Select there reports Main 166 and reloads nothing.
        if (!store::backups::isFilled(db(), dialog.chosenSlot())) {
            dialog.cmdSelect_Click();
            QCOMPARE(prompter_.messages, QStringList{main(166)});
            QCOMPARE(caller_.reloads, 0);
        }
    }

    // The buttons of slots 1 and 2 refresh rows 1 to 3; the others every row.
    void deleteRefreshesTheLabels() {
        fillSlot(1);
        fillSlot(3);
        {
            Backup_Restore dialog(db(), prompter_, &caller_);
            prompter_.answers << true;
            dialog.cmdDelete_Click(1);
            // Refreshed rows label empty slots Restore 5 rather than the opening's Main 164. Rows
            // 4 and 5 keep Main 164 because this button does not refresh them.
            QCOMPARE(dialog.lblDatum[1]->text(), restore(5));
            QCOMPARE(dialog.lblDatum[2]->text(), kFixedDateText);
            QCOMPARE(dialog.lblDatum[3]->text(), main(164));
            QCOMPARE(dialog.lblDatum[4]->text(), main(164));
        }
        Backup_Restore dialog(db(), prompter_, &caller_);
        prompter_.answers << true;
        // Slot 1 was emptied above, so once slot 3 goes every refreshed row reads Restore 5.
        dialog.cmdDelete_Click(3);
        for (int slot = 1; slot <= backups::kSlots; ++slot)
            QCOMPARE(dialog.lblDatum[slot - 1]->text(), restore(5));
    }

    void deleteAskedAndRefused() {
        fillLive();
        fillSlot(2, "two");
        const QString before = everything();
        Backup_Restore dialog(db(), prompter_, &caller_);
        // An empty slot's button does nothing at all.
        dialog.cmdDelete_Click(4);
        QVERIFY(prompter_.questions.isEmpty());
        // Answering No leaves every table and slot 2's date row unchanged; the question text is
        // Restore 7.
        prompter_.answers << false;
        dialog.cmdDelete_Click(2);
        QCOMPARE(prompter_.questions, QStringList{restore(7)});
        QCOMPARE(everything(), before);
        QCOMPARE(dialog.lblDatum[1]->text(), kFixedDateText);
    }

    void failedDeleteIsReported() {
        fillSlot(2, "two", 2);
        const QString before = everything();
        Backup_Restore dialog(db(), prompter_, &caller_);
        prompter_.answers << true;
        // Deletes from Grupa_backup3 fail, so the delete of slot 2 is reported with Main 232, and
        // the snapshot and the date row must still match.
        failOn("DELETE", "Grupa_backup3");
        dialog.cmdDelete_Click(2);
        stopFailing();
        QCOMPARE(everything(), before);
        QCOMPARE(prompter_.errors.size(), 1);
        QVERIFY(prompter_.errors.first().startsWith(main(232)));
        QCOMPARE(dialog.lblDatum[1]->text(), kFixedDateText);
    }

    void cancelChangesNothing() {
        fillLive();
        fillSlot(1);
        const QString before = everything();
        Backup_Restore dialog(db(), prompter_, &caller_);
        dialog.show();
        // Cancel closes the dialog without touching a table, reloading, or showing a message.
        emit dialog.cmdCancel->Click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(everything(), before);
        QCOMPARE(caller_.reloads, 0);
        QVERIFY(prompter_.messages.isEmpty());
    }

    void designCaptionsWithoutALanguage() {
        // With no language file, captions fall back to the design texts; the option caption has
        // two spaces before the number.
        Funkcije::Set_Language_File_Name(QString());
        Backup_Restore dialog(db(), prompter_, &caller_);
        QCOMPARE(dialog.cmdSelect->Caption(), QStringLiteral("Restore"));
        QCOMPARE(dialog.cmdCancel->Caption(), QStringLiteral("Cancel"));
        QCOMPARE(dialog.Option[0]->text(), QStringLiteral("Backup  1"));
    }

private:
    // The folder is held by pointer so that init and cleanup can create and remove one per test.
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    // Answers queued in prompter_.answers are handed to the dialog's questions. Questions,
    // messages and errors are recorded for comparison.
    window_kit::ScriptedPrompter prompter_;
    RecordingCaller caller_;
};

// QTEST_MAIN runs each private slot in turn, with init and cleanup around it and one run per data
// row for the _data functions.
QTEST_MAIN(TestBackupRestoreDialog)
#include "test_backup_restore_dialog.moc"
