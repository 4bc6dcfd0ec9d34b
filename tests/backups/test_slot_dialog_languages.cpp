// Every language's captions drawn whole in the two slot dialogs, with filled slots (a date
// in each row) and empty ones ("Empty" in the row).
#include "dialog_support.h"

#include "backups/backup_restore.h"
#include "backups/backup_save.h"
#include "support/cut_captions.h"

using slot_support::db;

class TestSlotDialogLanguages : public QObject {
    Q_OBJECT

private slots:
    void captionsShowWhole_data() { testing_support::addLanguageRows(); }
    void captionsShowWhole() {
        QFETCH(QString, file);
        testing_support::TempProgramFolder folder;
        QVERIFY(folder.isValid());
        slot_support::fillLive();
        // The widest date the rows show: two-digit day, month and every time field.
        const QDateTime late(QDate(2024, 12, 28), QTime(23, 58, 59));
        for (int slot : {1, 3, 5})
            slot_support::fillSlot(slot, QStringLiteral("Mix"), 1, late);
        Funkcije::Set_Language_File_Name(file);
        Funkcije::Update_Language_File();
        window_kit::ScriptedPrompter prompter;

        backups::Backup_Save save(db(), prompter, nullptr, [late] { return late; });
        save.show();
        QStringList cut = testing_support::cutCaptions(&save);
        // Each option names its slot: a caption that lost its number is no choice at all.
        for (int slot = 1; slot <= backups::kSlots; ++slot) {
            if (!save.Option[slot - 1]->text().endsWith(QString::number(slot)))
                cut << save.Option[slot - 1]->text();
        }
        save.close();

        dialog_support::RecordingCaller caller;
        backups::Backup_Restore restore(db(), prompter, &caller);
        restore.show();
        cut += testing_support::cutCaptions(&restore);
        restore.close();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestSlotDialogLanguages)
#include "test_slot_dialog_languages.moc"
