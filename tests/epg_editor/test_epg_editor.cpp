// The EPG archive editor and its merge dialog driven as the user drives them, over a real
// main window: opening on the main window's group, the exports and the import of the
// whole archive, the deletes and ticks of the archive side, and the per-channel merges.
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "epg_editor/epg_editor.h"
#include "epg_editor/epg_merge_dialog.h"
#include "main_window/glavna.h"
#include "main_window/shared_state.h"
#include "store/database.h"
#include "store/exact_text.h"
#include "store/language.h"
#include "store/sql.h"

#include <QActionGroup>
#include <QPointer>
#include <QTableView>
#include <QtTest>

namespace {

using playlist_fixture::Channel;

// Every helper and check reads and writes through this one connection, and the editor's changes
// show up in it. Rows written here before the main window loads are what the windows show, and
// `archiveRows`/`playlistRows` see the editor's writes through it.
QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// Adds one playlist channel whose tvgname equals its name; `type` defaults to "Live". The expected
// rows below depend on this: `add("Sport", "Arena", "a1", 2)` reads back from the archive after an
// export as "Sport/Arena/Arena/a1". `broj` is the channel's number and is also what the merge
// dialog's `Label_OROG[0]` shows in the later tests.
void add(const QString& group, const QString& name, const QVariant& tvgid, qint64 broj,
         const QString& type = QStringLiteral("Live")) {
    Channel channel;
    channel.grupa = group;
    channel.name = name;
    channel.tvgname = name;
    channel.tvgid = tvgid;
    channel.broj = broj;
    channel.type = type;
    playlist_fixture::addChannel(db(), channel);
}

// Inserts one EPG archive row with all four values bound as parameters. `QString::arg` replaces
// every `%1`, so the same `store::kExactText` placeholder fills all four VALUES slots. Each value
// is wrapped by `store::exactText` before binding.
void archive(const QString& group, const QString& name, const QString& tvgname,
             const QString& tvgid) {
    QVERIFY(store::execute(db(),
                           QStringLiteral("INSERT INTO EPG (Grupa, Name, TVGname, tvgid) "
                                          "VALUES (%1, %1, %1, %1)")
                               .arg(QLatin1String(store::kExactText)),
                           {store::exactText(group), store::exactText(name),
                            store::exactText(tvgname), store::exactText(tvgid)}));
}

// The archive as "group/name/tvgname/tvgid" lines in table order.
QStringList archiveRows() {
    QStringList rows;
    QSqlQuery query = store::select(
        db(), QStringLiteral("SELECT Grupa, Name, TVGname, tvgid FROM EPG ORDER BY rowid"));
    // A NULL or empty column becomes an empty segment. So an exported channel without an id reads
    // "Sport/Empty/Empty/", and a row without a name reads "Sport//Nameless/nl".
    while (query.next())
        rows << QStringList{query.value(0).toString(), query.value(1).toString(),
                            query.value(2).toString(), query.value(3).toString()}
                    .join(QLatin1Char('/'));
    return rows;
}

// The playlist's channels as "name/tvgname/tvgid" lines in table order.
QStringList playlistRows() {
    QStringList rows;
    QSqlQuery query = store::select(
        db(), QStringLiteral("SELECT name, tvgname, tvgid FROM Playlist ORDER BY rowid"));
    // Ordering by rowid keeps insertion order, so two channels with the same name, as in the
    // case-insensitive import test, are told apart by their position.
    while (query.next())
        rows << QStringList{query.value(0).toString(), query.value(1).toString(),
                            query.value(2).toString()}
                    .join(QLatin1Char('/'));
    return rows;
}

// Expected texts are looked up by key under the "Main" section rather than written out, so the
// checks compare against whatever that lookup returns for key 20, 30, 51 or 330.
QString mainText(int key) {
    return Language::Text(QStringLiteral("Main"), key);
}

// The merge dialog's success message, compared literally; the leading space is part of the
// expected text.
const QString kSaved = QStringLiteral(" Import successful !");

// Runs pending `deleteLater` deletions at once. After a window closes, its `QPointer` (`window_`,
// or what `dialog()` returns) reads null here. The tests use that to prove a window really went
// away.
void deleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Item texts in combo order, including an empty first entry, so a list can be compared whole, e.g.
// {"", "Other", "Sport"}.
QStringList entries(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

// Each test slot runs between `init` and `cleanup` on a fresh temporary program folder. It builds
// its own main window through `openFromMenu`, so no database rows or windows carry over from one
// test to the next.
class TestEpgEditor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnTheMainWindowsGroupAndTheArchiveFollows();
    void openerNeedsGroups();
    void groupNavigation();
    void exportsFillTheArchive();
    void importAllMatchesWithoutRegardToCase();
    void importAllNeedsArchiveRowsOnTheRight();
    void deletes();
    void tickCommands();
    void exportInTheDialogUpdatesOrAdds_data();
    void exportInTheDialogUpdatesOrAdds();
    void importChannelRenamesTheTarget();
    void archiveChoicePrefersTheOwnGroup();
    void aGroupStartingWithAByteOrderMarkIsItsOwn();
    void cancelAndCloseBoxWriteNothing_data();
    void cancelAndCloseBoxWriteNothing();
    void importWithoutTargetIsNotReportedAsSuccess();
    void emptyArchiveEntryLoadsNothing_data();
    void emptyArchiveEntryLoadsNothing();

private:
    // Temporary program folder made new in `init`. It is reset last in `cleanup`, after both
    // windows are gone.
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    std::unique_ptr<Glavna> main_;
    // A `QPointer` because the editor is deleted when closed; it turns null then instead of
    // dangling.
    QPointer<EPG_Editor> window_;
    // Recorded messages and questions plus a queue of scripted answers. The main window and the
    // editor share it, and `init` replaces it with an empty one.
    window_kit::ScriptedPrompter prompter_;

    // Starts the main window with its group grid on `group` and opens the editor through
    // the hidden "&EPG" item.
    void openFromMenu(const QString& group);
    void click(controls::Gumb* button) { button->press(); }
    void chooseArchiveGroup(const QString& group) {
        const int index = window_->ComboGroup2->findText(group);
        QVERIFY(index >= 0);
        window_->ComboGroup2->setCurrentIndex(index);
        window_->ComboGroup2_Click();
    }
    // Fails when the row is out of range, since `setAbsolutePosition` then returns false.
    void choosePlaylistRow(int row) { QVERIFY(window_->Data1->setAbsolutePosition(row)); }
    // The editor's open merge dialog, read through the editor each time. It is null once the
    // dialog has closed and been deleted.
    Zdruzi_Kanal_EPG* dialog() const { return window_->mergeDialog(); }
};

// Stops the test when the editor did not open.
#define OPEN_FROM_MENU(group)                                                                      \
    do {                                                                                           \
        openFromMenu(group);                                                                       \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// A new temporary folder per test, so the database starts without the rows of earlier tests.
void TestEpgEditor::init() {
    folder_ = std::make_unique<testing_support::TempProgramFolder>();
    QVERIFY(folder_->isValid());
    // The language file name is reset for every test, so no test depends on a name set by another.
    Funkcije::Set_Language_File_Name(QString());
    // Clears recorded messages, questions and leftover answers. Checks such as
    // `messages.isEmpty()` rely on this.
    prompter_ = window_kit::ScriptedPrompter();
}

// Teardown runs in dependency order. The editor is closed and its deletion flushed first, because
// it was built over `*main_`. Then the main window goes, then the folder. `window_` is already
// null when a test closed the editor itself.
void TestEpgEditor::cleanup() {
    if (window_)
        window_->close();
    deleteClosedWindows();
    main_.reset();
    folder_.reset();
}

// The main window loads and gets the scripted prompter before it is shown, so any message it
// raises while opening is recorded.
void TestEpgEditor::openFromMenu(const QString& group) {
    main_ = std::make_unique<Glavna>();
    main_->Load();
    main_->setPrompter(&prompter_);
    main_->show();
    // Selects the group grid row whose `grupa` equals `group` exactly. When no row matches, the
    // grid keeps its current row; `groupNavigation` relies on that and finds the editor on its
    // first group.
    for (int row = 0; row < main_->Data2->RecordCount(); ++row) {
        if (main_->Data2->value(row, QStringLiteral("grupa")).toString() == group)
            main_->Data2->setAbsolutePosition(row);
    }
    // Lets events from showing the window and moving the grid row run before the menu item is
    // used.
    QCoreApplication::processEvents();
    // What the program's window wiring does with the request.
    connect(main_.get(), &Glavna::epgEditorRequested, this, [this] {
        window_ = new EPG_Editor(*main_);
        window_->setPrompter(&prompter_);
        window_->Load(Selected_Group);
        window_->show();
    });
    QAction* item = main_->menuItem(QStringLiteral("mnuEPG_editor"));
    QVERIFY(item);
    // The item is hidden, so it is only reached through `trigger`, never by clicking a visible
    // menu.
    QVERIFY(!item->isVisible());
    // Built: no longer among the commands kept disabled.
    QVERIFY(!item->actionGroup() || item->actionGroup()->isEnabled());
    // `trigger` runs the connection at once, so `window_` is already set when the next check runs.
    item->trigger();
    QVERIFY(window_);
    QVERIFY(window_->isVisible());
    // The main window hides while the editor is open; the exit check later shows it again.
    QVERIFY(!main_->isVisible());
}

// Groups are given as "name:number" pairs. Three groups and two archive groups give the archive
// list {"", "Other", "Sport"}. The archive rows were written as Sport then Other, so the list is
// sorted by name with an empty entry first.
void TestEpgEditor::opensOnTheMainWindowsGroupAndTheArchiveFollows() {
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Sport:2 Music:3"));
    add("News", "News One", QStringLiteral("n1"), 1);
    add("Sport", "Arena", QStringLiteral("a1"), 2);
    add("Sport", "Boom", QString(), 3);
    add("Music", "Pink", QString(), 4);
    archive("Sport", "Arena", "Arena", "a1");
    archive("Other", "X", "X", "x");
    OPEN_FROM_MENU(QStringLiteral("Sport"));

    QCOMPARE(window_->ComboGroup->currentText(), QStringLiteral("Sport"));
    // Sport holds Arena and Boom, so two rows. The footer below shows the same count as "( 2 )
    // channels".
    QCOMPARE(window_->Data1->RecordCount(), 2);
    QCOMPARE(entries(window_->ComboGroup2),
             (QStringList{QString(), QStringLiteral("Other"), QStringLiteral("Sport")}));
    QCOMPARE(window_->ComboGroup2->currentText(), QStringLiteral("Sport"));
    QCOMPARE(window_->Data2->RecordCount(), 1);
    QCOMPARE(window_->TDBGrid1->columnFooter(2), QStringLiteral("( 2 )  channels"));
    QCOMPARE(window_->TDBGrid2->columnCaption(2), mainText(30));
    // Column 0 is the tick column; it stays hidden until multi-select is used, as `tickCommands`
    // shows.
    QVERIFY(!window_->TDBGrid2->columnVisible(0));

    // A playlist group the archive lacks: the archive side shows its empty entry.
    window_->ComboGroup->setCurrentIndex(2);
    window_->ComboGroup_Click();
    QCOMPARE(window_->ComboGroup2->currentIndex(), 0);
    QCOMPARE(window_->Data2->RecordCount(), 0);

    // Exit shows the main window again.
    click(window_->cmdExit);
    deleteClosedWindows();
    QVERIFY(!window_);
    QVERIFY(main_->isVisible());
}

// With no groups in the playlist, triggering the item raises no request and the main window stays
// visible.
void TestEpgEditor::openerNeedsGroups() {
    main_ = std::make_unique<Glavna>();
    main_->Load();
    main_->show();
    bool asked = false;
    connect(main_.get(), &Glavna::epgEditorRequested, this, [&asked] { asked = true; });
    main_->menuItem(QStringLiteral("mnuEPG_editor"))->trigger();
    QVERIFY(!asked);
    QVERIFY(main_->isVisible());
}

// `cmd_Naz_G` steps back and `cmdNap_G` steps forward. Both stop at the ends: back from index 0
// stays at News, forward from Sport stays at Sport. Each step reloads `Data1` with that group's
// channels.
void TestEpgEditor::groupNavigation() {
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Sport:2"));
    add("News", "News One", QString(), 1);
    add("Sport", "Arena", QString(), 2);
    // A group name the playlist does not hold leaves the first group chosen.
    OPEN_FROM_MENU(QStringLiteral("Missing"));
    QCOMPARE(window_->ComboGroup->currentIndex(), 0);
    click(window_->cmd_Naz_G);
    QCOMPARE(window_->ComboGroup->currentIndex(), 0);
    click(window_->cmdNap_G);
    QCOMPARE(window_->ComboGroup->currentText(), QStringLiteral("Sport"));
    QCOMPARE(window_->Data1->value(0, QStringLiteral("name")).toString(), QStringLiteral("Arena"));
    click(window_->cmdNap_G);
    QCOMPARE(window_->ComboGroup->currentText(), QStringLiteral("Sport"));
    click(window_->cmd_Naz_G);
    QCOMPARE(window_->ComboGroup->currentText(), QStringLiteral("News"));
}

// Hidden is numbered 0, and Film and Pink are not Live. That lets one setup show both exports'
// filters.
void TestEpgEditor::exportsFillTheArchive() {
    playlist_fixture::addGroups(db(), QStringLiteral("Hidden:0 Sport:1 Music:2"));
    add("Hidden", "Secret", QStringLiteral("s"), 1);
    add("Sport", "Arena", QStringLiteral("a1"), 2);
    add("Sport", "Boom", QStringLiteral("ext"), 3);
    add("Sport", "Empty", QString(), 4);
    add("Sport", "Film", QStringLiteral("f"), 5, QStringLiteral("VOD"));
    add("Music", "Pink", QStringLiteral("p"), 6, QStringLiteral("Radio"));
    archive("Sport", "Stale", "Stale", "old");
    archive("Music", "Kept", "Kept", "k");
    OPEN_FROM_MENU(QStringLiteral("Sport"));

    // The chosen group replaces its archive rows with every channel, any kind or id.
    click(window_->cmdExport_Selected);
    QCOMPARE(prompter_.messages.last(), mainText(51));
    QCOMPARE(archiveRows(),
             (QStringList{"Music/Kept/Kept/k", "Sport/Arena/Arena/a1", "Sport/Boom/Boom/ext",
                          "Sport/Empty/Empty/", "Sport/Film/Film/f"}));
    QCOMPARE(window_->ComboGroup2->currentText(), QStringLiteral("Sport"));
    QCOMPARE(window_->Data2->RecordCount(), 4);

    // Export all: only Live channels with an id, of groups numbered above 0.
    click(window_->cmdExport_All_Groups);
    QCOMPARE(archiveRows(), (QStringList{"Sport/Arena/Arena/a1", "Sport/Boom/Boom/ext"}));
    QCOMPARE(entries(window_->ComboGroup2), (QStringList{QString(), QStringLiteral("Sport")}));
    QCOMPARE(window_->Data2->RecordCount(), 2);
}

// Group and channel names differ only in letter case between the playlist and the archive
// ("SPORTS" against "Sports", "sport one" against "Sport One"). The archive group Gone matches
// nothing and is left alone.
void TestEpgEditor::importAllMatchesWithoutRegardToCase() {
    playlist_fixture::addGroups(db(), QStringLiteral("SPORTS:1 News:2"));
    add("SPORTS", "sport one", QStringLiteral("old1"), 1);
    add("SPORTS", "sport one", QStringLiteral("old2"), 2);
    add("SPORTS", "Other", QStringLiteral("o"), 3);
    add("News", "News One", QString(), 4);
    archive("Sports", "Sport One", "Sport One HD", "sp1");
    archive("News", "NEWS ONE", "N1", "n1");
    archive("Gone", "Nobody", "Nobody", "nb");
    OPEN_FROM_MENU(QStringLiteral("News"));
    QCOMPARE(window_->Data2->RecordCount(), 1);
    // The main window's channel grid is read here, before the import, with News One still without
    // an id. The check after closing proves it was refreshed.
    QCOMPARE(main_->Data1->value(0, QStringLiteral("tvgid")).toString(), QString());

    click(window_->cmdImport_All_Groups);
    // The import takes tvgname and tvgid from the archive. Of the two "sport one" rows, only the
    // first by rowid changes: old1 becomes sp1, while old2 keeps its values.
    QCOMPARE(prompter_.messages.last(), mainText(20));
    // Only the first channel of a name takes the values; names stay as they were.
    QCOMPARE(playlistRows(), (QStringList{"sport one/Sport One HD/sp1", "sport one/sport one/old2",
                                          "Other/Other/o", "News One/N1/n1"}));
    // The playlist side returns to its first group.
    QCOMPARE(window_->ComboGroup->currentText(), QStringLiteral("SPORTS"));
    QCOMPARE(window_->Data1->value(0, QStringLiteral("tvgid")).toString(), QStringLiteral("sp1"));
    // Back in the main window, its channel grid (read before the import) shows the new ids.
    window_->close();
    QVERIFY(main_->isVisible());
    QCOMPARE(main_->Data1->value(0, QStringLiteral("name")).toString(), QStringLiteral("News One"));
    QCOMPARE(main_->Data1->value(0, QStringLiteral("tvgid")).toString(), QStringLiteral("n1"));
}

// The playlist group News has no archive rows, so the archive side sits on its empty entry. The
// import then does nothing and says nothing, even though Elsewhere holds a row named News One.
void TestEpgEditor::importAllNeedsArchiveRowsOnTheRight() {
    playlist_fixture::addGroups(db(), QStringLiteral("News:1"));
    add("News", "News One", QStringLiteral("old"), 1);
    archive("Elsewhere", "News One", "N1", "n1");
    OPEN_FROM_MENU(QStringLiteral("News"));
    QCOMPARE(window_->ComboGroup2->currentIndex(), 0);
    click(window_->cmdImport_All_Groups);
    QVERIFY(prompter_.messages.isEmpty());
    QCOMPARE(playlistRows(), QStringList{"News One/News One/old"});
}

// Setup: one archive group with a single row (Old) and one with two rows (Zed), to show both
// outcomes of deleting a row.
void TestEpgEditor::deletes() {
    playlist_fixture::addGroups(db(), QStringLiteral("News:1"));
    add("News", "News One", QString(), 1);
    archive("News", "News One", "N1", "n1");
    archive("Old", "Last", "Last", "l");
    archive("Zed", "Z1", "Z1", "z1");
    archive("Zed", "Z2", "Z2", "z2");
    OPEN_FROM_MENU(QStringLiteral("News"));

    // Deleting the last row of an archive group removes the group from the list; the
    // archive side goes back to the playlist group's name.
    chooseArchiveGroup(QStringLiteral("Old"));
    // The Delete key on the archive grid deletes its current row. Old then has no rows, so it
    // leaves the list and the archive side returns to News.
    QTest::keyClick(window_->TDBGrid2->view(), Qt::Key_Delete);
    QCOMPARE(archiveRows(), (QStringList{"News/News One/N1/n1", "Zed/Z1/Z1/z1", "Zed/Z2/Z2/z2"}));
    QCOMPARE(entries(window_->ComboGroup2),
             (QStringList{QString(), QStringLiteral("News"), QStringLiteral("Zed")}));
    QCOMPARE(window_->ComboGroup2->currentText(), QStringLiteral("News"));

    // One row of a group that keeps rows: the group stays.
    chooseArchiveGroup(QStringLiteral("Zed"));
    window_->mnuDelete_Channel->trigger();
    QCOMPARE(window_->ComboGroup2->currentText(), QStringLiteral("Zed"));
    QCOMPARE(window_->Data2->RecordCount(), 1);

    // Delete group: No keeps it, Yes deletes it.
    prompter_.answers = {false, true};
    click(window_->cmd_Delete_Group);
    // After No, two rows remain: News One and Z2, which is left over from the single-row delete.
    QCOMPARE(archiveRows().size(), 2);
    QCOMPARE(prompter_.questions.last(),
             QStringLiteral(" Are you sure you want to delete the group Zed ?"));
    click(window_->cmd_Delete_Group);
    QCOMPARE(archiveRows(), QStringList{"News/News One/N1/n1"});
    QVERIFY(!entries(window_->ComboGroup2).contains(QStringLiteral("Zed")));

    prompter_.answers = {false, true};
    // Deleting all archive groups also asks first. After Yes the archive is empty and the list
    // holds only its empty entry.
    click(window_->cmdDelete_All_Group);
    QCOMPARE(archiveRows().size(), 1);
    click(window_->cmdDelete_All_Group);
    QVERIFY(archiveRows().isEmpty());
    QCOMPARE(entries(window_->ComboGroup2), QStringList{QString()});
}

// `izberi` is the tick flag. The query joins the names of ticked rows, and `group_concat` over no
// rows gives NULL, which reads as an empty string.
void TestEpgEditor::tickCommands() {
    playlist_fixture::addGroups(db(), QStringLiteral("News:1"));
    add("News", "News One", QString(), 1);
    archive("News", "A", "A", "a");
    archive("News", "B", "B", "b");
    archive("Other", "C", "C", "c");
    OPEN_FROM_MENU(QStringLiteral("News"));
    const auto ticked = [] {
        return store::scalar(db(), QStringLiteral("SELECT group_concat(Name) FROM EPG "
                                                  "WHERE izberi <> 0"))
            .toString();
    };
    // Select all ticks only the rows of the shown archive group, A and B, not Other's C. The
    // command's text then flips to the unselect form and the tick column appears.
    window_->mnuSelect_All_Channels->trigger();
    QCOMPARE(ticked(), QStringLiteral("A,B"));
    QCOMPARE(window_->mnuSelect_All_Channels->text(), QStringLiteral("Unselect All Channels"));
    QVERIFY(window_->TDBGrid2->columnVisible(0));
    window_->mnuSelect_All_Channels->trigger();
    QCOMPARE(ticked(), QString());
    QCOMPARE(window_->mnuSelect_All_Channels->text(), QStringLiteral("Select All Channels"));
    QVERIFY(window_->TDBGrid2->columnVisible(0));
    window_->mnuSelect_All_Channels->trigger();
    // Leaving multi-select clears every tick, restores the command's text and hides the tick
    // column again.
    window_->mnuDisable_Multiselect_mode->trigger();
    QCOMPARE(ticked(), QString());
    QCOMPARE(window_->mnuSelect_All_Channels->text(), QStringLiteral("Select All Channels"));
    QVERIFY(!window_->TDBGrid2->columnVisible(0));
}

// Four cases of writing a playlist channel into the archive through the dialog. With the button,
// an archived name that differs only in case is overwritten with the playlist values, name
// included. With a double-click on the same name, the archived values are kept. With a name not
// yet archived, either way a new row is appended after the existing one.
void TestEpgEditor::exportInTheDialogUpdatesOrAdds_data() {
    QTest::addColumn<bool>("byDoubleClick");
    QTest::addColumn<QString>("archivedName");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("button, other letter case")
        << false << "ARENA SPORT" << QStringList{"Sport/Arena Sport/Arena Sport/a1"};
    QTest::newRow("button, new row")
        << false << "Other"
        << QStringList{"Sport/Other/Archived/arch", "Sport/Arena Sport/Arena Sport/a1"};
    // The double-click finds the archive row of the name and writes its values back.
    QTest::newRow("double-click, same name")
        << true << "Arena Sport" << QStringList{"Sport/Arena Sport/Archived/arch"};
    QTest::newRow("double-click, new row")
        << true << "Other"
        << QStringList{"Sport/Other/Archived/arch", "Sport/Arena Sport/Arena Sport/a1"};
}

void TestEpgEditor::exportInTheDialogUpdatesOrAdds() {
    QFETCH(bool, byDoubleClick);
    QFETCH(QString, archivedName);
    QFETCH(QStringList, expected);
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Sport:2"));
    add("News", "News One", QString(), 1);
    add("Sport", "Arena Sport", QStringLiteral("a1"), 2);
    archive("Sport", archivedName, "Archived", "arch");
    OPEN_FROM_MENU(QStringLiteral("News"));
    // The archive does not hold the group chosen on the left.
    window_->ComboGroup->setCurrentIndex(1);
    window_->ComboGroup_Click();
    choosePlaylistRow(0);
    if (byDoubleClick)
        window_->TDBGrid1_Double_Click();
    else
        click(window_->cmdExport_Selected_Group);
    QVERIFY(dialog());
    QVERIFY(dialog()->isModal());
    // The same dialog is captioned "Export" when opened by double-click and "Import" when opened
    // by the button.
    QCOMPARE(dialog()->cmdSave->Caption(),
             byDoubleClick ? QStringLiteral("Export") : QStringLiteral("Import"));
    click(dialog()->cmdSave);
    deleteClosedWindows();
    QVERIFY(!dialog());
    QCOMPARE(prompter_.messages.last(), kSaved);
    QCOMPARE(archiveRows(), expected);
    QCOMPARE(window_->ComboGroup2->currentText(), QStringLiteral("Sport"));
    // The archive side switches to Sport and shows every row of it, one or two depending on the
    // case.
    QCOMPARE(window_->Data2->RecordCount(), expected.size());
}

// Two ways of bringing an archive row into the playlist. The button uses both current rows. The
// double-click finds the target by the archive row's name.
void TestEpgEditor::importChannelRenamesTheTarget() {
    playlist_fixture::addGroups(db(), QStringLiteral("Sport:1"));
    add("Sport", "Arena", QStringLiteral("a1"), 1);
    add("Sport", "Boom", QStringLiteral("b1"), 2);
    archive("Sport", "Arena 2", "Arena Two", "a2");
    archive("Sport", "Boom", "Boom HD", "bhd");
    OPEN_FROM_MENU(QStringLiteral("Sport"));

    // The button: the current archive row goes into the current playlist row.
    choosePlaylistRow(0);
    QVERIFY(window_->Data2->setAbsolutePosition(0));
    // The button copies archive row 0 ("Arena 2") into playlist row 0 and replaces name, tvgname
    // and tvgid: "Arena/Arena/a1" becomes "Arena 2/Arena Two/a2".
    click(window_->cmdImport_Channel);
    click(dialog()->cmdSave);
    deleteClosedWindows();
    QCOMPARE(prompter_.messages.last(), kSaved);
    QCOMPARE(playlistRows(), (QStringList{"Arena 2/Arena Two/a2", "Boom/Boom/b1"}));
    QCOMPARE(window_->Data1->value(0, QStringLiteral("name")).toString(),
             QStringLiteral("Arena 2"));

    // The double-click: the playlist channel of the archive row's name becomes the target,
    // whatever row was current.
    choosePlaylistRow(0);
    QVERIFY(window_->Data2->setAbsolutePosition(1));
    // Playlist row 0 is current, yet the dialog targets Boom: its label shows 2, Boom's number,
    // not Arena's. Saving changes only tvgname and tvgid, because the name already matches.
    window_->TDBGrid2_Double_Click();
    QCOMPARE(dialog()->Label_OROG[0], QStringLiteral("2"));
    QVERIFY(dialog()->Image1[1]->isVisibleTo(dialog()));
    QVERIFY(!dialog()->Image1[0]->isVisibleTo(dialog()));
    click(dialog()->cmdSave);
    deleteClosedWindows();
    QCOMPARE(playlistRows(), (QStringList{"Arena 2/Arena Two/a2", "Boom/Boom HD/bhd"}));
}

// Two archive rows share the name Arena. The Other row comes first by rowid, yet the dialog picks
// the row of the channel's own group, so tvgid "sport" and tvgname "Sport Arena" are written.
void TestEpgEditor::archiveChoicePrefersTheOwnGroup() {
    playlist_fixture::addGroups(db(), QStringLiteral("Sport:1"));
    add("Sport", "Arena", QStringLiteral("a1"), 1);
    // The same name in another group, written earlier.
    archive("Other", "Arena", "Other Arena", "other");
    archive("Sport", "Arena", "Sport Arena", "sport");
    OPEN_FROM_MENU(QStringLiteral("Sport"));
    choosePlaylistRow(0);
    QVERIFY(window_->Data2->setAbsolutePosition(0));
    window_->TDBGrid2_Double_Click();
    QCOMPARE(dialog()->Label_Arhiv[2], QStringLiteral("sport"));
    click(dialog()->cmdSave);
    deleteClosedWindows();
    QCOMPARE(playlistRows(), QStringList{"Arena/Sport Arena/sport"});
}

// "\uFEFFSport" is not Sport: both grids, the dialog's lists and the import find its own
// rows.
void TestEpgEditor::aGroupStartingWithAByteOrderMarkIsItsOwn() {
    // The marked group gets number 2 and holds only one Boom, number 3. Every lookup must compare
    // exactly, or the Sport rows would leak into the grids, the dialog's labels or the import.
    const QString marked = QStringLiteral(u"\uFEFFSport");
    playlist_fixture::addGroups(db(), QStringLiteral("Sport:1"));
    playlist_fixture::addGroup(db(), marked, 2);
    add("Sport", "Boom", QStringLiteral("b1"), 1);
    add("Sport", "Arena", QStringLiteral("a1"), 2);
    add(marked, "Boom", QStringLiteral("m1"), 3);
    archive("Sport", "Boom", "Sport Boom", "sport");
    archive("Sport", "Arena", "Arena", "arena");
    archive(marked, "Boom", "Boom HD", "bhd");
    OPEN_FROM_MENU(marked);
    QCOMPARE(window_->ComboGroup->currentText(), marked);
    QCOMPARE(window_->Data1->RecordCount(), 1);
    QCOMPARE(window_->Data1->field(QStringLiteral("grupa")).toString(), marked);
    QCOMPARE(window_->Data2->RecordCount(), 1);
    QVERIFY(window_->Data2->setAbsolutePosition(0));
    window_->TDBGrid2_Double_Click();
    QCOMPARE(dialog()->Label_OROG[0], QStringLiteral("3"));
    QCOMPARE(dialog()->Label_Arhiv[2], QStringLiteral("bhd"));
    click(dialog()->cmdSave);
    deleteClosedWindows();
    // Only the third playlist row, the marked group's Boom, takes the archive values; both Sport
    // channels keep theirs.
    QCOMPARE(playlistRows(), (QStringList{"Boom/Boom/b1", "Arena/Arena/a1", "Boom/Boom HD/bhd"}));
}

// The dialog is left both ways, by its Cancel button and by its close box, from both the export
// and the import side.
void TestEpgEditor::cancelAndCloseBoxWriteNothing_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("exportSide");
    QTest::newRow("cancel, export") << false << true;
    QTest::newRow("cancel, import") << false << false;
    QTest::newRow("close box, export") << true << true;
    QTest::newRow("close box, import") << true << false;
}

void TestEpgEditor::cancelAndCloseBoxWriteNothing() {
    QFETCH(bool, closeBox);
    QFETCH(bool, exportSide);
    playlist_fixture::addGroups(db(), QStringLiteral("Sport:1"));
    add("Sport", "Arena", QStringLiteral("a1"), 1);
    add("Sport", "Boom", QStringLiteral("b1"), 2);
    archive("Sport", "Arena", "Arena HD", "ahd");
    OPEN_FROM_MENU(QStringLiteral("Sport"));
    const QStringList playlistBefore = playlistRows();
    const QStringList archiveBefore = archiveRows();
    choosePlaylistRow(1);
    QVERIFY(window_->Data2->setAbsolutePosition(0));
    if (exportSide)
        window_->TDBGrid1_Double_Click();
    else
        window_->TDBGrid2_Double_Click();
    QVERIFY(dialog());
    if (closeBox)
        dialog()->close();
    else
        click(dialog()->cmdCancel);
    deleteClosedWindows();
    QVERIFY(!dialog());
    QCOMPARE(playlistRows(), playlistBefore);
    QCOMPARE(archiveRows(), archiveBefore);
    QVERIFY(prompter_.messages.isEmpty());
    // Leaving the dialog also keeps the playlist's current row where it was, at row 1.
    QCOMPARE(window_->Data1->AbsolutePosition(), 1);
}

// The playlist is emptied while the dialog is open. Saving then reports only the message of key
// 330: `messages` holds exactly that one entry, with no success message after it.
void TestEpgEditor::importWithoutTargetIsNotReportedAsSuccess() {
    playlist_fixture::addGroups(db(), QStringLiteral("Sport:1"));
    add("Sport", "Arena", QStringLiteral("a1"), 1);
    archive("Sport", "Arena", "Arena HD", "ahd");
    OPEN_FROM_MENU(QStringLiteral("Sport"));
    choosePlaylistRow(0);
    QVERIFY(window_->Data2->setAbsolutePosition(0));
    click(window_->cmdImport_Channel);
    // The channel went away while the dialog was open.
    QVERIFY(store::execute(db(), QStringLiteral("DELETE FROM Playlist")));
    click(dialog()->cmdSave);
    deleteClosedWindows();
    QCOMPARE(prompter_.messages, QStringList{mainText(330)});
}

// The archive list's first entry is empty and stands for "no archive row": choosing it,
// by hand or because the opener's name is not in the list, loads nothing, even when the
// archive holds a row without a name. The dialog then writes what the opener handed over.
void TestEpgEditor::emptyArchiveEntryLoadsNothing_data() {
    QTest::addColumn<bool>("exportSide");
    QTest::addColumn<QStringList>("playlist");
    QTest::addColumn<QStringList>("archive");
    const QStringList nameless{"Sport//Nameless/nl", "Other/Boom HD/Boom HD/bhd"};
    QTest::newRow("export, name not archived")
        << true << QStringList{"Arena/Arena/a1"} << nameless + QStringList{"Sport/Arena/Arena/a1"};
    // The archive grid shows another group than the playlist's: its row's name is not in
    // the list, which holds the playlist group's archive rows.
    QTest::newRow("import from another archive group")
        << false << QStringList{"Boom HD/Boom HD/bhd"} << nameless;
}

void TestEpgEditor::emptyArchiveEntryLoadsNothing() {
    QFETCH(bool, exportSide);
    QFETCH(QStringList, playlist);
    QFETCH(QStringList, archive);
    playlist_fixture::addGroups(db(), QStringLiteral("Sport:1"));
    add("Sport", "Arena", QStringLiteral("a1"), 1);
    ::archive("Sport", QString(), "Nameless", "nl");
    ::archive("Other", "Boom HD", "Boom HD", "bhd");
    OPEN_FROM_MENU(QStringLiteral("Sport"));
    choosePlaylistRow(0);
    chooseArchiveGroup(QStringLiteral("Other"));
    QVERIFY(window_->Data2->setAbsolutePosition(0));
    if (exportSide)
        window_->TDBGrid1_Double_Click();
    else
        window_->TDBGrid2_Double_Click();
    QVERIFY(dialog());
    // The nameless Sport row does not count as a match for the empty entry; the dialog stays at
    // index 0 with the values it was handed.
    QCOMPARE(dialog()->ComboArhiv->currentIndex(), 0);
    const QString handedName = dialog()->Label_Arhiv[0];
    QVERIFY(!handedName.isEmpty());
    // The user's own choice of the empty entry changes nothing either.
    dialog()->ComboArhiv->setCurrentIndex(0);
    // `setCurrentIndex` does not emit `activated`, which Qt raises only for a user's choice, so
    // the signal is emitted by hand to run the dialog's handler.
    emit dialog()->ComboArhiv->activated(0);
    QCOMPARE(dialog()->Label_Arhiv[0], handedName);
    click(dialog()->cmdSave);
    deleteClosedWindows();
    QCOMPARE(prompter_.messages.last(), kSaved);
    QCOMPARE(playlistRows(), playlist);
    QCOMPARE(archiveRows(), archive);
}

// Creates the application object and runs every private slot as a test. The moc include is needed
// because `Q_OBJECT` is declared in this .cpp file.
QTEST_MAIN(TestEpgEditor)
#include "test_epg_editor.moc"
