// The channel explorer driven as the user drives it, over a real main window: the panes
// and their navigation, moves and copies between the two groups, deletes, selection
// modes, parental codes and the restore of the load snapshot.
#include "support/playlist_fixture.h"
#include "support/shown_menu.h"
#include "support/temp_program_folder.h"

#include "explorer/channel_explorer.h"
#include "main_window/glavna.h"
#include "store/database.h"
#include "store/language.h"
#include "store/load_snapshot.h"
#include "store/settings.h"
#include "store/sql.h"
#include "window_kit/dialogs/channel_dialogs.h"

#include <QPointer>
#include <QtTest>

namespace {

// Every fixture insert and every check below goes through this one connection.
QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// Looks up caption number key in the Main section of the language file, so message checks hold
// whatever text that file gives.
QString mainText(int key) {
    return Language::Text(QStringLiteral("Main"), key);
}

// Adds a channel numbered broj to group; ticked is passed on as its tick state and type defaults
// to Live, which copyMenusListGroupsByNumber overrides for VOD channels.
void add(const QString& group, const QString& name, qint64 broj, bool ticked = false,
         const QString& type = QStringLiteral("Live")) {
    playlist_fixture::addPlayableChannel(db(), group, name, broj, ticked, type);
}

// News 1-2, Music 3, Sport 4-6; the load snapshot holds it.
void fillPlaylist() {
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Music:2 Sport:3"));
    add("News", "N1", 1);
    add("News", "N2", 2);
    add("Music", "M1", 3);
    add("Sport", "S1", 4);
    add("Sport", "S2", 5);
    add("Sport", "S3", 6);
    // Group counts are recounted after the inserts, so Grupa.count matches the channels before any
    // move changes it (Sport starts at 3).
    playlist_fixture::recountGroups(db());
    // Takes the load snapshot that cmdChannel_undo2 brings back; restore tests compare against the
    // playlist text as it stands here.
    QVERIFY(store::Backup(db()));
}

// Compared before and after a sequence of edits to show that the whole playlist came back
// unchanged.
QString playlistText() {
    return playlist_fixture::playlistText(db(), false);
}

// Reads the name of each row of the pane's data set in row order, so comparisons check both which
// channels show and their order.
QStringList namesOf(ExplorerPane& pane) {
    QStringList names;
    for (int row = 0; row < pane.data()->RecordCount(); ++row)
        names << pane.data()->value(row, QStringLiteral("name")).toString();
    return names;
}

// Runs pending deferred deletions now, so a window that scheduled its own deletion on close is
// gone before the test checks it.
void deleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestChannelExplorer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnTheFirstGroupAndNavigates();
    void moveRightAndBackLeavesThePlaylistAsItWas();
    void sameGroupOnBothSidesIsRefused();
    void tickedMoveTakesTheTickedChannels();
    void movingTheLastChannelOutRemovesItsGroupEverywhere();
    void copyKeepsTheSourceAndCopiesTheTickedInTickMode();
    void deleteTakesTheCurrentOrTheTickedChannels();
    void movesWithinAPane();
    void editSavesThePanesOwnRow();
    void parentalCodes_data();
    void parentalCodes();
    void restoreBringsTheLoadedPlaylistBack();
    void failedRestoreSaysSoFromTheLanguageFile();
    void rowChangesAreRememberedForTheLeftGrid();
    void copyMenusListGroupsByNumber();
    void selectAllMakesTheMoveTakeTheTickedChannels();
    void closingShowsTheMainWindow();
    void mainWindowOpener();
    void gridsTakeTheLanguageFilesCellFont();

private:
    // A fresh program folder for each test; created first in init and dropped last in cleanup,
    // after the windows that use it are gone.
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    // The main window the explorer is opened over; open keeps it hidden while the explorer is up.
    std::unique_ptr<Glavna> main_;
    // A QPointer, so cleanup and closingShowsTheMainWindow can tell when the explorer has deleted
    // itself.
    QPointer<Channel_Explorer> window_;
    // Shared by both windows: texts queues the answers to input prompts, while messages and errors
    // record what was shown; init resets it.
    window_kit::ScriptedPrompter prompter_;

    void open();
    ExplorerPane& left() { return window_->pane(Channel_Explorer::kLeft); }
    ExplorerPane& right() { return window_->pane(Channel_Explorer::kRight); }
    // Selects the group by its box text, then asks the window to load it into that pane; a name
    // missing from the box gives index -1 and leaves the box with no current item.
    void choose(ExplorerPane& pane, const QString& group) {
        pane.combo->setCurrentIndex(pane.combo->findText(group));
        window_->selectGroup(pane);
    }
    // Moves the pane's data cursor to the first row with that name; a name the pane does not show
    // fails the test.
    void standOn(ExplorerPane& pane, const QString& name) {
        const int row = int(namesOf(pane).indexOf(name));
        QVERIFY(row >= 0);
        pane.data()->setAbsolutePosition(row);
    }
};

// Each test starts in a new temporary program folder, with the language file name cleared and an
// empty prompter, so no state carries over from the test before.
void TestChannelExplorer::init() {
    folder_ = std::make_unique<testing_support::TempProgramFolder>();
    QVERIFY(folder_->isValid());
    Funkcije::Set_Language_File_Name(QString());
    prompter_ = window_kit::ScriptedPrompter();
}

// The explorer is closed and its deferred deletion run before the main window it was built over is
// destroyed; the folder goes last.
void TestChannelExplorer::cleanup() {
    if (window_)
        window_->close();
    deleteClosedWindows();
    main_.reset();
    folder_.reset();
}

// Both windows get the same prompter, so every message lands in one record; processEvents lets
// queued work after show finish before the test acts.
void TestChannelExplorer::open() {
    main_ = std::make_unique<Glavna>();
    main_->Load();
    main_->setPrompter(&prompter_);
    // Kept hidden so closingShowsTheMainWindow can see the explorer's close bring it back.
    main_->hide();
    window_ = new Channel_Explorer(*main_);
    window_->setPrompter(&prompter_);
    window_->Load();
    window_->show();
    QCoreApplication::processEvents();
}

void TestChannelExplorer::opensOnTheFirstGroupAndNavigates() {
    fillPlaylist();
    open();
    for (ExplorerPane* pane : {&left(), &right()}) {
        QCOMPARE(pane->group(), QStringLiteral("News"));
        QCOMPARE(namesOf(*pane), QStringList({"N1", "N2"}));
        // Only the name shows; the footer counts the pane's own rows.
        QVERIFY(pane->grid()->columnVisible(2));
        QVERIFY(!pane->grid()->columnVisible(0));
        QVERIFY(pane->grid()->columnFooter(2).startsWith(QStringLiteral("( 2 )")));
    }
    // Previous at the first group and next at the last change nothing; no wrap-around.
    window_->previousGroup(left());
    QCOMPARE(left().group(), QStringLiteral("News"));
    // Three steps from News: Music, then Sport, then no change at the last group; the left pane
    // stays on News.
    window_->nextGroup(right());
    window_->nextGroup(right());
    window_->nextGroup(right());
    QCOMPARE(right().group(), QStringLiteral("Sport"));
    QCOMPARE(namesOf(right()), QStringList({"S1", "S2", "S3"}));
    QCOMPARE(left().group(), QStringLiteral("News"));

    // Channel navigation stays inside the pane's rows.
    window_->goToChannel(right(), 2);
    QCOMPARE(right().data()->AbsolutePosition(), 2);
    // The offset is relative to the current row: +2 from row 0 reaches Sport's last row 2, +1
    // there stays at 2, -1 gives 1, and -2 from 1 ends on row 0.
    window_->goToChannel(right(), 1);
    QCOMPARE(right().data()->AbsolutePosition(), 2);
    window_->goToChannel(right(), -1);
    QCOMPARE(right().data()->AbsolutePosition(), 1);
    window_->goToChannel(right(), -2);
    QCOMPARE(right().data()->AbsolutePosition(), 0);
}

void TestChannelExplorer::moveRightAndBackLeavesThePlaylistAsItWas() {
    fillPlaylist();
    open();
    const QString before = playlistText();
    choose(right(), QStringLiteral("Sport"));
    standOn(left(), QStringLiteral("N2"));
    // With News on the left standing on N2 and Sport on the right, the right-move takes the left
    // pane's current channel.
    window_->cmdPremakni_Desno->press();
    QCOMPARE(namesOf(left()), QStringList({"N1"}));
    // From a group before Sport: it lands at Sport's top.
    QCOMPARE(namesOf(right()), QStringList({"N2", "S1", "S2", "S3"}));
    // Sport's stored count follows the move, going from 3 to 4.
    QCOMPARE(
        store::scalar(db(), QStringLiteral("SELECT count FROM Grupa WHERE grupa='Sport'")).toInt(),
        4);

    // N2 is moved back from Sport to News.
    standOn(right(), QStringLiteral("N2"));
    window_->cmdPremakni_Levo->press();
    QCOMPARE(namesOf(left()), QStringList({"N1", "N2"}));
    QCOMPARE(namesOf(right()), QStringList({"S1", "S2", "S3"}));
    // Numbers are restored as well: the whole playlist text equals the one taken before the first
    // move.
    QCOMPARE(playlistText(), before);
    QVERIFY(prompter_.errors.isEmpty());
}

void TestChannelExplorer::sameGroupOnBothSidesIsRefused() {
    fillPlaylist();
    open();
    const QString before = playlistText();
    // Both panes still show News, so each direction is refused with its own message, 145 for right
    // and 146 for left, and nothing is written.
    window_->cmdPremakni_Desno->press();
    window_->cmdPremakni_Levo->press();
    QCOMPARE(prompter_.messages, QStringList({mainText(145), mainText(146)}));
    QCOMPARE(playlistText(), before);
}

void TestChannelExplorer::tickedMoveTakesTheTickedChannels() {
    fillPlaylist();
    open();
    choose(left(), QStringLiteral("Sport"));
    choose(right(), QStringLiteral("Music"));
    // Entering move-to-group mode shows the tick column, changes the caption to text 69 and hides
    // the up button.
    window_->toggleMoveToGroupMode(left());
    QVERIFY(left().grid()->columnVisible(0));
    QCOMPARE(left().moveToGroupMode->text(), mainText(69));
    QVERIFY(!left().up->isVisible());
    // Tick S1 and S3 through the tick column.
    for (const QString& name : {QStringLiteral("S1"), QStringLiteral("S3")}) {
        standOn(left(), name);
        window_->toggleTick(left(), 0);
    }
    window_->toggleTick(left(), 2); // any other column ticks nothing
    // The current row S2 is not ticked, so the move below takes only S1 and S3.
    standOn(left(), QStringLiteral("S2"));
    window_->cmdPremakni_Desno->press();

    QCOMPARE(namesOf(left()), QStringList({"S2"}));
    // From a later group they land at Music's bottom, in their former order.
    QCOMPARE(namesOf(right()), QStringList({"M1", "S1", "S3"}));
    // The moved channels lose their ticks: no row keeps izberi set.
    QCOMPARE(
        store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi")).toInt(),
        0);
    // The mode is over: tick column hidden, buttons back, caption back.
    QVERIFY(!left().grid()->columnVisible(0));
    QVERIFY(left().up->isVisible());
    // Without a language file the caption is back to this literal.
    QCOMPARE(left().moveToGroupMode->text(), QStringLiteral("Multiselect move to group"));
}

void TestChannelExplorer::movingTheLastChannelOutRemovesItsGroupEverywhere() {
    fillPlaylist();
    open();
    choose(left(), QStringLiteral("Music"));
    choose(right(), QStringLiteral("Sport"));
    // Music holds only M1, which is its current row, so this move empties Music.
    window_->cmdPremakni_Desno->press();
    QCOMPARE(store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM Grupa WHERE grupa='Music'"))
                 .toInt(),
             0);
    // Both boxes and both copy menus lose the group; no channel is left without a group.
    for (ExplorerPane* pane : {&left(), &right()}) {
        QCOMPARE(pane->combo->findText(QStringLiteral("Music")), -1);
        for (QAction* item : testing_support::shownItems(pane->copyMenu))
            QVERIFY(item->text() != QStringLiteral("Music"));
    }
    QCOMPARE(right().group(), QStringLiteral("Sport"));
    QCOMPARE(namesOf(right()), QStringList({"M1", "S1", "S2", "S3"}));
    // The remaining groups are numbered without a gap: News stays 1 and Sport goes from 3 to 2.
    QCOMPARE(store::scalar(db(), QStringLiteral("SELECT group_concat(broj) FROM "
                                                "(SELECT broj FROM Grupa ORDER BY broj)"))
                 .toString(),
             QStringLiteral("1,2"));
}

void TestChannelExplorer::copyKeepsTheSourceAndCopiesTheTickedInTickMode() {
    fillPlaylist();
    // N2 is made VOD so the copy can be seen to carry the type column over.
    store::execute(db(), QStringLiteral("UPDATE Playlist SET type='VOD' WHERE name='N2'"));
    open();
    choose(right(), QStringLiteral("Music"));
    standOn(left(), QStringLiteral("N2"));
    // Finds a shown copy-menu item by its caption, or returns null when none matches.
    const auto copyItem = [](ExplorerPane& pane, const QString& caption) -> QAction* {
        for (QAction* item : testing_support::shownItems(pane.copyMenu))
            if (item->text() == caption)
                return item;
        return nullptr;
    };
    // "..." names no group.
    copyItem(left(), QStringLiteral("..."))->trigger();
    QVERIFY(prompter_.messages.isEmpty());
    // Copying the current N2 to Music shows text 105, and News keeps both of its channels.
    copyItem(left(), QStringLiteral("Music"))->trigger();
    QCOMPARE(prompter_.messages, QStringList({mainText(105)}));
    QCOMPARE(namesOf(left()), QStringList({"N1", "N2"}));
    QCOMPARE(namesOf(right()), QStringList({"M1", "N2"}));
    // The copy keeps every column but the tick.
    QCOMPARE(store::scalar(db(), QStringLiteral("SELECT type FROM Playlist WHERE grupa='Music' "
                                                "AND name='N2'"))
                 .toString(),
             QStringLiteral("VOD"));

    // In tick mode the ticked channels are copied, not the current one.
    choose(left(), QStringLiteral("Sport"));
    window_->toggleMoveToGroupMode(left());
    // S2 is ticked and the cursor then moves to S3; the copy below takes S2, not the current row.
    standOn(left(), QStringLiteral("S2"));
    window_->toggleTick(left(), 0);
    standOn(left(), QStringLiteral("S3"));
    copyItem(left(), QStringLiteral("Music"))->trigger();
    QCOMPARE(namesOf(right()), QStringList({"M1", "N2", "S2"}));
    // The source group stays whole, and the ticked S2 is added after N2 in Music.
    QCOMPARE(namesOf(left()), QStringList({"S1", "S2", "S3"}));
}

void TestChannelExplorer::deleteTakesTheCurrentOrTheTickedChannels() {
    // Sport's numbers 5 to 8 let the check below show that a delete renumbers the rest from the
    // group's first number.
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Sport:2"));
    add("News", "N1", 1);
    add("Sport", "S5", 5);
    add("Sport", "S6", 6);
    add("Sport", "S7", 7);
    add("Sport", "S8", 8);
    open();
    // Ticks left by an earlier mode of the other pane and of this one.
    QVERIFY(store::execute(
        db(), QStringLiteral("UPDATE Playlist SET izberi=1 WHERE name IN ('N1','S5','S6','S7')")));
    choose(left(), QStringLiteral("Sport"));
    // Mode off: exactly the current channel, ticks or not; the next one takes its place.
    standOn(left(), QStringLiteral("S6"));
    left().remove->press();
    QCOMPARE(namesOf(left()), QStringList({"S5", "S7", "S8"}));
    // S7 moves into row 1, where S6 was, and becomes current.
    QCOMPARE(left().data()->AbsolutePosition(), 1);
    QCOMPARE(store::scalar(db(), QStringLiteral("SELECT group_concat(broj) FROM (SELECT broj FROM "
                                                "Playlist WHERE grupa='Sport' ORDER BY broj)"))
                 .toString(),
             QStringLiteral("5,6,7"));

    // Mode on: the ticked channels of the pane's group only.
    window_->toggleDeleteMode(left());
    QCOMPARE(left().deleteMode->text(), mainText(76));
    QVERIFY(!left().toTop->isEnabled());
    // S5 and S7 are the ticked channels left in Sport, so only S8 remains; News keeps N1 even
    // though it is ticked.
    left().remove->press();
    QCOMPARE(namesOf(left()), QStringList({"S8"}));
    QCOMPARE(namesOf(right()), QStringList({"N1"}));
    // The mode ends after the delete, which brings back the caption and the to-top button.
    QCOMPARE(left().deleteMode->text(), QStringLiteral("Multiselect delete channels"));
    QVERIFY(left().toTop->isEnabled());
}

void TestChannelExplorer::movesWithinAPane() {
    fillPlaylist();
    open();
    choose(left(), QStringLiteral("Sport"));
    choose(right(), QStringLiteral("Sport"));
    // One step: the pane's own current row moves, whatever the other pane stands on.
    standOn(left(), QStringLiteral("S3"));
    standOn(right(), QStringLiteral("S1"));
    // S3 at row 2 moves up to row 1 and stays current.
    left().up->press();
    QCOMPARE(namesOf(left()), QStringList({"S1", "S3", "S2"}));
    QCOMPARE(left().data()->field(QStringLiteral("name")).toString(), QStringLiteral("S3"));
    // The second press reaches the top; the third changes nothing.
    left().up->press();
    left().up->press(); // at the top already
    QCOMPARE(namesOf(left()), QStringList({"S3", "S1", "S2"}));
    // To-bottom puts S3 back after S1 and S2.
    left().toBottom->trigger();
    QCOMPARE(namesOf(left()), QStringList({"S1", "S2", "S3"}));
    // Sport keeps its own numbers.
    QCOMPARE(store::scalar(db(), QStringLiteral("SELECT group_concat(broj) FROM (SELECT broj FROM "
                                                "Playlist WHERE grupa='Sport' ORDER BY broj)"))
                 .toString(),
             QStringLiteral("4,5,6"));

    // With channels ticked the down button moves the ticked ones; the ticks stay.
    window_->toggleMoveToGroupMode(left());
    standOn(left(), QStringLiteral("S1"));
    window_->toggleTick(left(), 0);
    standOn(left(), QStringLiteral("S3"));
    // S1 is ticked and S3 is current: the down button moves S1 one step past S2 and leaves S3
    // where it is.
    left().down->press();
    QCOMPARE(namesOf(left()), QStringList({"S2", "S1", "S3"}));
    // The tick column is still shown, so the mode stays on after this move.
    QVERIFY(left().grid()->columnVisible(0));
    // To the top: the ticked block, then every tick is gone.
    left().tickedToTop->trigger();
    QCOMPARE(namesOf(left()), QStringList({"S1", "S2", "S3"}));
    // S1 is back on top, and no row keeps izberi set.
    QCOMPARE(
        store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi")).toInt(),
        0);
}

void TestChannelExplorer::editSavesThePanesOwnRow() {
    fillPlaylist();
    open();
    choose(right(), QStringLiteral("Sport"));
    standOn(right(), QStringLiteral("S2"));
    standOn(left(), QStringLiteral("N1")); // the row that became current last
    // The edit button belongs to the right pane, so the dialog opens on S2 even though N1 became
    // current last.
    right().edit->press();
    const QList<window_kit::Edit_Channel*> dialogs =
        window_->findChildren<window_kit::Edit_Channel*>();
    QCOMPARE(dialogs.size(), 1);
    window_kit::Edit_Channel* dialog = dialogs.first();
    QCOMPARE(dialog->Frame1->txtChannel->text(), QStringLiteral("S2"));
    dialog->Frame1->txtChannel->setText(QStringLiteral("S2 HD"));
    // Saving renames the row in place and keeps the right pane on row 1, while the left pane is
    // unchanged.
    dialog->cmdSave->press();
    QCOMPARE(namesOf(right()), QStringList({"S1", "S2 HD", "S3"}));
    QCOMPARE(right().data()->AbsolutePosition(), 1);
    QCOMPARE(namesOf(left()), QStringList({"N1", "N2"}));

    // An empty pane opens no dialog.
    store::execute(db(), QStringLiteral("DELETE FROM Playlist WHERE grupa='News'"));
    // Reloads the left pane so it now shows no rows.
    window_->selectGroup(left());
    // Counting RecordDialog children before and after shows that neither edit nor add opens a
    // dialog on an empty pane.
    const qsizetype before = window_->findChildren<window_kit::RecordDialog*>().size();
    left().edit->press();
    left().add->press();
    QCOMPARE(window_->findChildren<window_kit::RecordDialog*>().size(), before);
}

void TestChannelExplorer::parentalCodes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("messageKey"); // 0: no message
    QTest::addColumn<QString>("stored");
    // A four-digit code is stored on every Sport channel and text 20 is shown; each refused entry
    // shows its own text and leaves the codes at 0.
    QTest::newRow("four digits") << "1234" << 20 << "1234";
    QTest::newRow("too long") << "12345" << 89 << "0";
    QTest::newRow("too short") << "12" << 90 << "0";
    QTest::newRow("not digits") << "ab 1" << 93 << "0";
    // An empty answer gives no message and no change.
    QTest::newRow("cancelled") << "" << 0 << "0";
}

void TestChannelExplorer::parentalCodes() {
    QFETCH(QString, typed);
    QFETCH(int, messageKey);
    QFETCH(QString, stored);
    fillPlaylist();
    open();
    choose(right(), QStringLiteral("Sport"));
    // The scripted prompter answers the code prompt with this row's typed text.
    prompter_.texts = {typed};
    right().addCode->trigger();
    QCOMPARE(prompter_.messages,
             messageKey == 0 ? QStringList() : QStringList({mainText(messageKey)}));
    const auto codes = [](const QString& group) {
        return store::scalar(db(),
                             QStringLiteral("SELECT group_concat(parent_code) FROM Playlist "
                                            "WHERE grupa=?"),
                             {group})
            .toString();
    };
    // Sport has three channels, so the expected value is the stored code three times, joined by
    // commas, e.g. 1234,1234,1234.
    QCOMPARE(codes(QStringLiteral("Sport")), QStringList(3, stored).join(QLatin1Char(',')));
    // The right pane's code never reaches News.
    QCOMPARE(codes(QStringLiteral("News")), QStringLiteral("0,0"));

    if (stored != QStringLiteral("0")) {
        // Removing clears only the pane's own group.
        prompter_.messages.clear();
        // The left pane shows News, so its remove leaves Sport's codes alone, yet it also shows
        // text 20, as the right pane's remove does.
        left().removeCode->trigger();
        QCOMPARE(codes(QStringLiteral("Sport")), QStringList(3, stored).join(QLatin1Char(',')));
        right().removeCode->trigger();
        QCOMPARE(codes(QStringLiteral("Sport")), QStringLiteral("0,0,0"));
        QCOMPARE(prompter_.messages, QStringList({mainText(20), mainText(20)}));
    }
}

void TestChannelExplorer::restoreBringsTheLoadedPlaylistBack() {
    fillPlaylist();
    // Taken before open, so it is the state held in the load snapshot.
    const QString loaded = playlistText();
    open();
    choose(left(), QStringLiteral("Music"));
    choose(right(), QStringLiteral("Sport"));
    window_->cmdPremakni_Desno->press(); // Music is emptied and removed
    standOn(right(), QStringLiteral("S3"));
    right().remove->press();
    QVERIFY(playlistText() != loaded);

    // Restore puts back the snapshot, both channels and groups, and shows text 64.
    window_->cmdChannel_undo2->press();
    QCOMPARE(playlistText(), loaded);
    QCOMPARE(prompter_.messages, QStringList({mainText(64)}));
    // The group lists are rebuilt: Music is back in both boxes and menus.
    QVERIFY(left().combo->findText(QStringLiteral("Music")) >= 0);
    QCOMPARE(namesOf(right()), QStringList({"S1", "S2", "S3"}));
    // The snapshot is not used up.
    window_->cmdChannel_undo2->press();
    QCOMPARE(playlistText(), loaded);

    // Without a snapshot nothing changes and the window says so.
    store::execute(db(), QStringLiteral("DELETE FROM Grupa_backup"));
    store::execute(db(), QStringLiteral("DELETE FROM Playlist_backup"));
    // Makes an edit after the snapshot is gone, so there is something a restore could change.
    right().remove->press();
    const QString edited = playlistText();
    prompter_.messages.clear();
    window_->cmdChannel_undo2->press();
    QCOMPARE(prompter_.messages, QStringList({mainText(21)}));
    QCOMPARE(playlistText(), edited);
}

void TestChannelExplorer::failedRestoreSaysSoFromTheLanguageFile() {
    fillPlaylist();
    open();
    store::execute(db(), QStringLiteral("DELETE FROM Playlist WHERE name='S3'"));
    const QString edited = playlistText();
    // A temporary trigger aborts every insert into main.Playlist, so the restore's inserts fail.
    QVERIFY(store::execute(db(), QStringLiteral("CREATE TEMP TRIGGER injected_failure BEFORE "
                                                "INSERT ON main.Playlist BEGIN SELECT "
                                                "RAISE(ABORT, 'injected failure'); END")));
    window_->cmdChannel_undo2->press();
    // Dropped right away, so the checks below and cleanup run without it.
    QVERIFY(store::execute(db(), QStringLiteral("DROP TRIGGER temp.injected_failure")));
    // Exactly one error is shown, beginning with text 281; the success text 64 is absent and the
    // edited playlist is kept as it was.
    QCOMPARE(prompter_.errors.size(), 1);
    QVERIFY(prompter_.errors.first().startsWith(mainText(281)));
    QVERIFY(!prompter_.messages.contains(mainText(64)));
    QCOMPARE(playlistText(), edited);
}

void TestChannelExplorer::rowChangesAreRememberedForTheLeftGrid() {
    fillPlaylist();
    open();
    choose(right(), QStringLiteral("Sport"));
    // Each emission carries broj, the row and the group, in the order the checks read them.
    QSignalSpy noted(window_.data(), &Channel_Explorer::channelRowChanged);
    // Either grid's row change writes the shared screen row and names the row.
    standOn(right(), QStringLiteral("S3"));
    // QTRY waits, as the setting and the signal may follow the row change through the event loop;
    // S3 is row 2 of Sport and has number 6.
    QTRY_COMPARE(Settings::Position(QString::fromLatin1(Settings::Section::PozicijaK)),
                 std::optional<int>(2));
    QTRY_VERIFY(!noted.isEmpty());
    QCOMPARE(noted.last().at(0).toInt(), 6);
    QCOMPARE(noted.last().at(1).toInt(), 2);
    QCOMPARE(noted.last().at(2).toString(), QStringLiteral("Sport"));

    // The left grid, not the right, is put back on that screen row.
    choose(left(), QStringLiteral("Sport"));
    standOn(right(), QStringLiteral("S1"));
    QCoreApplication::processEvents();
    // Writing row 1 and then calling Postavi_Poziciju_Kanala moves only the left grid; the right
    // one stays on S1 at row 0.
    Settings::Write_Position(QString::fromLatin1(Settings::Section::PozicijaK), 1);
    window_->Postavi_Poziciju_Kanala();
    QCOMPARE(left().data()->AbsolutePosition(), 1);
    QCOMPARE(right().data()->AbsolutePosition(), 0);
    // A screen row past the last row leaves the grid where it is.
    Settings::Write_Position(QString::fromLatin1(Settings::Section::PozicijaK), 7);
    window_->Postavi_Poziciju_Kanala();
    QCOMPARE(left().data()->AbsolutePosition(), 1);

    // A copy ends with the left grid on the remembered row.
    choose(left(), QStringLiteral("News"));
    choose(right(), QStringLiteral("Sport"));
    standOn(right(), QStringLiteral("S2"));
    QCoreApplication::processEvents();
    // After S2 is copied to Music, the left grid on News must stand on the remembered row 1.
    Settings::Write_Position(QString::fromLatin1(Settings::Section::PozicijaK), 1);
    for (QAction* item : testing_support::shownItems(right().copyMenu))
        if (item->text() == QStringLiteral("Music"))
            item->trigger();
    QCOMPARE(left().data()->AbsolutePosition(), 1);
}

void TestChannelExplorer::copyMenusListGroupsByNumber() {
    // The boxes list by kind, then number; the copy menus by number alone.
    playlist_fixture::addGroups(db(), QStringLiteral("Films:1 News:2 Series:3"));
    // Films and Series become VOD and News becomes Live, so ordering by kind puts News first in
    // the boxes, while the menus follow numbers; there "..." comes first and names no group.
    store::execute(db(), QStringLiteral("UPDATE Grupa SET type='VOD' WHERE grupa<>'News'"));
    store::execute(db(), QStringLiteral("UPDATE Grupa SET type='Live' WHERE grupa='News'"));
    add("Films", "F1", 1, false, QStringLiteral("VOD"));
    add("News", "N1", 2);
    add("Series", "E1", 3, false, QStringLiteral("VOD"));
    open();
    QStringList boxed;
    for (int index = 0; index < left().combo->count(); ++index)
        boxed << left().combo->itemText(index);
    QCOMPARE(boxed, QStringList({"News", "Films", "Series"}));
    for (ExplorerPane* pane : {&left(), &right()}) {
        QStringList listed;
        for (QAction* item : testing_support::shownItems(pane->copyMenu))
            listed << item->text();
        QCOMPARE(listed, QStringList({"...", "Films", "News", "Series"}));
    }
}

void TestChannelExplorer::selectAllMakesTheMoveTakeTheTickedChannels() {
    fillPlaylist();
    open();
    choose(left(), QStringLiteral("Sport"));
    choose(right(), QStringLiteral("Music"));
    // Select all shows the tick column without a mode; the move then takes the ticked.
    window_->selectAll(left());
    QVERIFY(left().grid()->columnVisible(0));
    // No mode is set, yet the move below takes every ticked Sport channel rather than only the
    // current S2.
    QCOMPARE(left().mode, ExplorerPane::Mode::None);
    standOn(left(), QStringLiteral("S2"));
    window_->cmdPremakni_Desno->press();
    QCOMPARE(namesOf(right()), QStringList({"M1", "S1", "S2", "S3"}));
    QVERIFY(prompter_.errors.isEmpty());
    // Music's count becomes 4: M1 plus the three moved channels.
    QCOMPARE(
        store::scalar(db(), QStringLiteral("SELECT count FROM Grupa WHERE grupa='Music'")).toInt(),
        4);
    // The tick column is hidden again after the move.
    QVERIFY(!left().grid()->columnVisible(0));
}

void TestChannelExplorer::closingShowsTheMainWindow() {
    fillPlaylist();
    open();
    QSignalSpy closed(window_.data(), &Channel_Explorer::closed);
    // After the exit item and the deferred deletions, the QPointer is null, the hidden main window
    // is visible again and closed was emitted once.
    window_->mnuExit->trigger();
    deleteClosedWindows();
    QVERIFY(!window_);
    QVERIFY(main_->isVisible());
    QCOMPARE(closed.count(), 1);
}

void TestChannelExplorer::mainWindowOpener() {
    main_ = std::make_unique<Glavna>();
    main_->Load();
    main_->show();
    QSignalSpy requested(main_.get(), &Glavna::channelExplorerRequested);
    // Without groups the button does nothing.
    main_->cmdChannel_Explorer->press();
    QCOMPARE(requested.count(), 0);
    QVERIFY(main_->isVisible());
    main_.reset();

    // The main window is built again after the playlist is filled, so Load sees groups and enables
    // the button.
    fillPlaylist();
    main_ = std::make_unique<Glavna>();
    main_->Load();
    main_->show();
    QSignalSpy requestedNow(main_.get(), &Glavna::channelExplorerRequested);
    QVERIFY(main_->cmdChannel_Explorer->isEnabled());
    main_->cmdChannel_Explorer->press();
    QCOMPARE(requestedNow.count(), 1);
    // With groups, one press requests the explorer and hides the main window.
    QVERIFY(!main_->isVisible());
}

// The language file's grid font: the name column in it, the link column at 10 points.
void TestChannelExplorer::gridsTakeTheLanguageFilesCellFont() {
    fillPlaylist();
    // The language file sets the grid font family and size under Fonts 1 and 2, and is then named
    // as the current language so that open picks it up.
    playlist_fixture::writeLanguage(
        folder_->file(QStringLiteral("Test.lng")),
        {{"Main/30", "Ime"}, {"Fonts/1", "DejaVu Serif"}, {"Fonts/2", "14"}});
    QVERIFY(Settings::Write_Language_Name(QStringLiteral("Test.lng")));
    open();
    for (ExplorerPane* pane : {&left(), &right()}) {
        QCOMPARE(pane->grid()->columnFont(2).family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(pane->grid()->columnFont(2).pointSizeF(), 14.0);
        QCOMPARE(pane->grid()->columnFont(6).pointSizeF(), 10.0);
    }
}

QTEST_MAIN(TestChannelExplorer)
#include "test_channel_explorer.moc"
