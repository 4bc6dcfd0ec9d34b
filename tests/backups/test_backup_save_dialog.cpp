// The save dialog: the rows it shows, the slot it preselects, the overwrite questions, what
// a save writes and what it reports.
#include "dialog_support.h"

#include "backups/backup_save.h"
#include "store/backup_slots.h"

#include <QAccessible>
#include <QApplication>
#include <QtTest>

#include <memory>

using namespace slot_support;
using namespace dialog_support;
using backups::Backup_Save;

namespace {

backups::Clock fixedClock() {
    return [] { return fixedMoment(); };
}

} // namespace

class TestBackupSaveDialog : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        chooseTestLanguage(*folder_);
        prompter_ = window_kit::ScriptedPrompter();
    }
    void cleanup() {
        Funkcije::Set_Language_File_Name(QString());
        folder_.reset();
    }

    // The first empty slot is chosen and its box has the focus; with every slot filled,
    // slot 1 stays chosen.
    void preselection_data() {
        QTest::addColumn<QString>("filled");
        QTest::addColumn<QString>("groupsOnly");
        QTest::addColumn<int>("chosen");
        QTest::newRow("all empty") << ""
                                   << "" << 1;
        QTest::newRow("1 and 2 filled, later ones too") << "1 2 4 5"
                                                        << "" << 3;
        QTest::newRow("all filled") << "1 2 3 4 5"
                                    << "" << 1;
        QTest::newRow("a groups-only slot is filled") << ""
                                                      << "1" << 2;
    }
    void preselection() {
        QFETCH(QString, filled);
        QFETCH(QString, groupsOnly);
        QFETCH(int, chosen);
        for (int slot : slotList(filled))
            fillSlot(slot, QStringLiteral("name %1").arg(slot));
        for (int slot : slotList(groupsOnly))
            fillSlot(slot, QString(), 0);
        Backup_Save dialog(db(), prompter_, nullptr, fixedClock());
        QCOMPARE(dialog.chosenSlot(), chosen);
        QCOMPARE(dialog.focusWidget(), dialog.txtBackup[chosen - 1]);
        QVERIFY(onlyHighlighted(dialog.txtBackup, chosen));
    }

    void rowsShowDateAndName() {
        fillSlot(2, QStringLiteral("Sunday's list"));
        fillSlot(4, QString(), 0, QDateTime(QDate(2026, 11, 30), QTime(18, 5, 0)));
        Backup_Save dialog(db(), prompter_, nullptr, fixedClock());
        QCOMPARE(dialog.lblDatum[1]->text(), kFixedDateText);
        QCOMPARE(dialog.lblDatum[3]->text(), QStringLiteral("30.11.2026   (18:5:0)"));
        for (int slot : {1, 3, 5}) {
            QCOMPARE(dialog.lblDatum[slot - 1]->text(), main(164));
            QCOMPARE(dialog.txtBackup[slot - 1]->text(), QString());
        }
        // The stored name as it is: saving over the slot again keeps it unchanged.
        QCOMPARE(dialog.txtBackup[1]->text(), QStringLiteral("Sunday's list"));
        QCOMPARE(dialog.txtBackup[3]->text(), QString());

        fillLive();
        prompter_.answers << true;
        dialog.selectSlot(2);
        dialog.cmdSave_Click();
        QCOMPARE(store::backups::read(db(), 2).value().name, QStringLiteral("Sunday's list"));
    }

    // The typed name is stored exactly, a leading U+FEFF too.
    void aNameStartingWithAByteOrderMarkIsKept() {
        fillLive();
        const QString name = QStringLiteral(u"\uFEFFSunday");
        QVERIFY(store::backups::save(db(), 3, name, fixedMoment()));
        QCOMPARE(store::backups::read(db(), 3).value().name, name);
    }

    // A name longer than its box shows from its start, as in the restore dialog, whether
    // or not its box has the focus.
    void aLongNameShowsFromItsStart() {
        const QString name =
            QStringLiteral(" Sport İstanbul Straße ") + QString(120, u'Ж') + QStringLiteral(" end");
        for (int slot = 1; slot <= 5; ++slot)
            fillSlot(slot, slot == 1 || slot == 3 ? name : QStringLiteral("short"));
        Backup_Save dialog(db(), prompter_, nullptr, fixedClock());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.focusWidget(), dialog.txtBackup[0]);
        for (int slot : {1, 3}) {
            QCOMPARE(dialog.txtBackup[slot - 1]->text(), name);
            QCOMPARE(dialog.txtBackup[slot - 1]->cursorPosition(), 0);
        }
        // Reached by Tab, the whole name is marked for typing over, its start in sight.
        dialog.txtBackup[2]->setFocus(Qt::TabFocusReason);
        QCOMPARE(dialog.txtBackup[2]->selectedText(), name);
        QCOMPARE(dialog.txtBackup[2]->cursorPosition(), 0);
    }

    void optionClickMovesTheHighlight() {
        Backup_Save dialog(db(), prompter_, nullptr, fixedClock());
        dialog.show();
        QTest::mouseClick(dialog.Option[3], Qt::LeftButton);
        QCOMPARE(dialog.chosenSlot(), 4);
        QVERIFY(onlyHighlighted(dialog.txtBackup, 4));
    }

    // A filled slot is overwritten only after Yes; slots 3 to 5 share one question.
    void overwriteQuestion_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("question");
        QTest::newRow("slot 1") << 1 << 161;
        QTest::newRow("slot 2") << 2 << 162;
        QTest::newRow("slot 3") << 3 << 163;
        QTest::newRow("slot 4") << 4 << 163;
        QTest::newRow("slot 5") << 5 << 163;
    }
    void overwriteQuestion() {
        QFETCH(int, slot);
        QFETCH(int, question);
        fillLive();
        fillSlot(slot, QStringLiteral("old"));
        const QString before = everything();
        Backup_Save dialog(db(), prompter_, nullptr, fixedClock());
        dialog.show();
        dialog.selectSlot(slot);
        dialog.txtBackup[slot - 1]->setText(QStringLiteral("new"));

        prompter_.answers << false;
        dialog.cmdSave_Click();
        QCOMPARE(prompter_.questions, QStringList{main(question)});
        QCOMPARE(everything(), before);
        QVERIFY(dialog.isVisible());
        QVERIFY(prompter_.messages.isEmpty());

        prompter_.answers << true;
        dialog.cmdSave_Click();
        QCOMPARE(prompter_.questions.size(), 2);
        QCOMPARE(store::backups::read(db(), slot).value().name, QStringLiteral("new"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(prompter_.messages, QStringList{QStringLiteral("%1. ").arg(slot) + main(108)});
    }

    // An empty slot is written without a question; the name is stored exactly as typed,
    // stamped with the clock's moment; the live playlist is untouched.
    void saveIntoAnEmptySlot() {
        fillLive();
        const QString live = playlist_fixture::dump(db());
        Backup_Save dialog(db(), prompter_, nullptr, fixedClock());
        dialog.show();
        QCOMPARE(dialog.chosenSlot(), 1);
        dialog.txtBackup[0]->setText(QStringLiteral("  Mum's \"best\""));
        dialog.cmdSave_Click();
        QVERIFY(prompter_.questions.isEmpty());
        QCOMPARE(prompter_.messages, QStringList{"1. " + main(108)});
        const store::backups::SlotState state = store::backups::read(db(), 1).value();
        QCOMPARE(state.name, QStringLiteral("  Mum's \"best\""));
        QCOMPARE(state.saved, fixedMoment());
        QCOMPARE(playlist_fixture::dump(db()), live);

        // The next opening shows it and moves on to slot 2.
        Backup_Save again(db(), prompter_, nullptr, fixedClock());
        QCOMPARE(again.lblDatum[0]->text(), kFixedDateText);
        QCOMPARE(again.chosenSlot(), 2);
    }

    // A failed save says so, never with the success text; the slot keeps what it held and
    // the dialog stays open.
    void failedSaveIsReported() {
        fillLive();
        fillSlot(3, QStringLiteral("old"), 2);
        const QString before = everything();
        Backup_Save dialog(db(), prompter_, nullptr, fixedClock());
        dialog.show();
        dialog.selectSlot(3);
        prompter_.answers << true;
        failOn("INSERT", "Grupa_backup4");
        dialog.cmdSave_Click();
        stopFailing();
        QCOMPARE(prompter_.errors.size(), 1);
        QVERIFY(prompter_.errors.first().startsWith(main(230)));
        QVERIFY(prompter_.messages.isEmpty());
        QCOMPARE(everything(), before);
        QVERIFY(dialog.isVisible());
    }

    void cancelChangesNothing() {
        fillLive();
        const QString before = everything();
        Backup_Save dialog(db(), prompter_, nullptr, fixedClock());
        dialog.show();
        emit dialog.cmdCancel->Click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(everything(), before);
        QVERIFY(prompter_.messages.isEmpty() && prompter_.questions.isEmpty());
    }

    void captions() {
        {
            Backup_Save dialog(db(), prompter_, nullptr, fixedClock());
            QCOMPARE(dialog.windowTitle(), QString(51, ' ') + "Save backup");
            QCOMPARE(dialog.cmdSave->Caption(), QStringLiteral("Channel 2"));
            QCOMPARE(dialog.cmdCancel->Caption(), QStringLiteral("Channel 3"));
            for (int slot = 1; slot <= backups::kSlots; ++slot)
                QCOMPARE(dialog.Option[slot - 1]->text(), main(165) + ' ' + QString::number(slot));
        }
        Funkcije::Set_Language_File_Name(QString());
        Backup_Save dialog(db(), prompter_, nullptr, fixedClock());
        QCOMPARE(dialog.cmdSave->Caption(), QStringLiteral("Save"));
        QCOMPARE(dialog.cmdCancel->Caption(), QStringLiteral("Cancel"));
        QCOMPARE(dialog.Option[4]->text(), QStringLiteral("Backup  5"));
    }

    // A screen reader names each name box by the row it stands in, as the row reads, in
    // the language shown; without one, by the design's caption.
    void nameBoxesAreNamedByTheirRow_data() {
        QTest::addColumn<bool>("translated");
        QTest::newRow("language file") << true;
        QTest::newRow("design captions") << false;
    }
    void nameBoxesAreNamedByTheirRow() {
        QFETCH(bool, translated);
        if (!translated)
            Funkcije::Set_Language_File_Name(QString());
        fillSlot(2, QStringLiteral("İstanbul Straße"));
        Backup_Save dialog(db(), prompter_, nullptr, fixedClock());
        for (int slot = 1; slot <= backups::kSlots; ++slot) {
            QAccessibleInterface* box =
                QAccessible::queryAccessibleInterface(dialog.txtBackup[slot - 1]);
            QVERIFY(box);
            QCOMPARE(box->role(), QAccessible::EditableText);
            QCOMPARE(box->text(QAccessible::Name),
                     (translated ? main(165) : QStringLiteral("Backup")) + ' ' +
                         QString::number(slot));
        }
    }

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    window_kit::ScriptedPrompter prompter_;
};

QTEST_MAIN(TestBackupSaveDialog)
#include "test_backup_save_dialog.moc"
