// The slot dialogs opened over the real main window: a save leaves it as it was, a restore
// brings its grids and group menus to the restored playlist.
#include "dialog_support.h"
#include "main_window/road_support.h"

#include "backups/backup_restore.h"
#include "backups/backup_save.h"
#include "main_window/shared_state.h"
#include "window_kit/texts.h"

#include <QtTest>

#include <memory>

using namespace slot_support;
using namespace dialog_support;

namespace {

// Collects the captions of the group menu items, in menu order, so tests can ask whether a group
// is offered.
QStringList menuGroups(Glavna& window) {
    QStringList names;
    for (QAction* item : window.groupMenuItems(Glavna::GroupArray::mnuxxx))
        names << item->text();
    return names;
}

} // namespace

class TestSlotsOverMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        // The global New_Playlist flag is cleared so every test starts from the same program
        // state.
        New_Playlist = false;
    }
    void cleanup() { folder_.reset(); }

    void restoreReloadsGridsAndMenus() {
        fillLive();
        road::Window window;
        Glavna& w = window.glavna;
        // The filled playlist has two groups, one of them Films.
        QCOMPARE(w.Data2->RecordCount(), 2);
        {
            // The save dialog sits in its own scope so it is closed and destroyed before editing
            // begins; its default choice writes slot 1.
            backups::Backup_Save save(db(), window.prompter, &w, [] { return fixedMoment(); });
            save.cmdSave_Click();
        }
        QVERIFY(menuGroups(w).contains(QStringLiteral("Films")));

        // The user goes on editing: one group goes, the window shows it.
        QVERIFY(testing_support::mustExecute(db(), "DELETE FROM Playlist WHERE grupa='Films'"));
        QVERIFY(testing_support::mustExecute(db(), "DELETE FROM Grupa WHERE grupa='Films'"));
        // After writing straight to the store, the grids and group menus are rebuilt and events
        // are settled so the window shows the deletion.
        w.refreshLists();
        w.Kreiraj_Meni();
        road::settle();
        QCOMPARE(w.Data2->RecordCount(), 1);
        QVERIFY(!menuGroups(w).contains(QStringLiteral("Films")));

        backups::Backup_Restore restore(db(), window.prompter, &w, &w);
        // Slot 1, the only filled one, is already chosen when the dialog opens.
        QCOMPARE(restore.chosenSlot(), 1);
        // Emitting the button's Click runs the restore just as a user's press would.
        emit restore.cmdSelect->Click();
        road::settle();
        QCOMPARE(w.Data2->RecordCount(), 2);
        QVERIFY(menuGroups(w).contains(QStringLiteral("Films")));
        // The live channels must equal slot 1's copy, which lives in Playlist_backup2.
        QVERIFY(road::sameRows("Playlist", "Playlist_backup2"));
        // The last message the user sees is the language text with key 4 from the Restore section.
        QCOMPARE(window.prompter.messages.last(), window_kit::languageText("Restore", 4));
    }

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

QTEST_MAIN(TestSlotsOverMainWindow)
#include "test_slots_over_main_window.moc"
