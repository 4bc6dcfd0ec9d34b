// The EPG code window driven as the user drives it, over a real main window: opening on
// the main window's group, the country options, the web pages, the tvg-id commands and
// their failures, the restores and the way back to the main window.
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "epg/tvg_id_pages.h"
#include "epg_code_window/epg_code.h"
#include "main_window/glavna.h"
#include "main_window/shared_state.h"
#include "store/database.h"
#include "store/group_counts.h"
#include "store/language.h"
#include "store/load_snapshot.h"
#include "store/settings.h"
#include "store/sql.h"
#include "window_kit/texts.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>

namespace {

using playlist_fixture::Channel;

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// The tvg-name is always set equal to the name, so the window's columns and the search box start
// from the channel name.
void add(const QString& group, const QString& name, const QVariant& tvgid, qint64 broj) {
    Channel channel;
    channel.grupa = group;
    channel.name = name;
    channel.tvgname = name;
    channel.tvgid = tvgid;
    channel.broj = broj;
    playlist_fixture::addChannel(db(), channel);
}

// Three groups; the third one, "Sport", holds channels with and without tvg-ids.
void fillPlaylist() {
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Music:2 Sport:3"));
    add("News", "News One", QStringLiteral("news1.uk"), 1);
    add("Music", "Pink Music", QStringLiteral("ext"), 2);
    add("Sport", "Sport Klub 1 HD srb", QString(), 3);
    add("Sport", "Arena HD", QStringLiteral("arena.rs"), 4);
    add("Sport", "Boom", QStringLiteral("ext"), 5);
    // Counted as a load counts them: a restore counts what it restores.
    QVERIFY(store::Zapisi_Stevilo_Grupa(db()));
    // The snapshot is taken after the counts, so the load snapshot that Gumb1 and the main
    // window's restore return to holds this exact playlist.
    QVERIFY(store::Backup(db()));
}

// Reads key `key` of the "Main" section of the current language texts; no language file is chosen
// in init.
QString mainText(int key) {
    return Language::Text(QStringLiteral("Main"), key);
}

// Returns an empty string both for a Null tvg-id and for a name that matches no channel.
QString tvgIdOf(const QString& name) {
    return store::scalar(db(), QStringLiteral("SELECT tvgid FROM Playlist WHERE name=?"), {name})
        .toString();
}

// Delivers pending deferred deletions, so a window that deleted itself on close is really
// destroyed. The QPointer window_ then reads null, which lets tests assert that the window is
// gone.
void deleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Drives the EPG code window over a real Glavna, with a temporary program folder per test. One
// ScriptedPrompter records messages, questions and errors and supplies answers, and a URL opener
// collects addresses into opened_ instead of starting a browser.
class TestEpgCodeWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnTheMainWindowsGroup();
    void addEpgUrlNeedsGroups();
    void groupNavigation();
    void oneCountryOptionAtATime();
    void hiddenCodeClosesTheWindow();
    void searchTextAndWebPages_data();
    void searchTextAndWebPages();
    void generateThroughTheWindow();
    void generateFailureIsReportedAndChangesNothing();
    void clearThenMainRestoreBringsEveryIdBack();
    void restoreLoadSnapshotInTheWindow();
    void backupButtons();

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    std::unique_ptr<Glavna> main_;
    // A QPointer, so it turns null once the window is deleted instead of dangling.
    QPointer<EPG_Code> window_;
    // The main window and the EPG window get the same prompter, so texts shown by either land in
    // the same lists.
    window_kit::ScriptedPrompter prompter_;
    QList<QUrl> opened_;

    // Starts the main window with its group grid on `group` and opens the EPG window
    // through the "&EPG" menu.
    void openFromMenu(const QString& group = QStringLiteral("Sport"));
    // Calls press() directly, without a mouse event, so the button's size and position do not
    // matter.
    void click(controls::Gumb* button) { button->press(); }
    // A click on the option's round mark.
    void choose(int option) {
        // Option1 maps option numbers to their buttons; the click lands 6 pixels in and halfway
        // down, on the round mark.
        QRadioButton* button = window_->Option1.value(option);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
};

// Choosing an empty language file name keeps the design captions and English texts. Resetting the
// prompter and opened_ stops answers and logs from leaking between tests.
void TestEpgCodeWindow::init() {
    folder_ = std::make_unique<testing_support::TempProgramFolder>();
    QVERIFY(folder_->isValid());
    Funkcije::Set_Language_File_Name(QString());
    prompter_ = window_kit::ScriptedPrompter();
    opened_.clear();
}

// Windows are closed and deleted first, then the main window, and the temporary folder goes last.
void TestEpgCodeWindow::cleanup() {
    if (window_)
        window_->close();
    deleteClosedWindows();
    main_.reset();
    folder_.reset();
}

// Load must come before the group row is chosen, so that Data2 holds the groups.
void TestEpgCodeWindow::openFromMenu(const QString& group) {
    main_ = std::make_unique<Glavna>();
    main_->Load();
    main_->setPrompter(&prompter_);
    main_->show();
    // The loop does not stop at the first match, so the last row with that group wins; the
    // fixtures' group names are unique.
    for (int row = 0; row < main_->Data2->RecordCount(); ++row) {
        if (main_->Data2->value(row, QStringLiteral("grupa")).toString() == group)
            main_->Data2->setAbsolutePosition(row);
    }
    // What the program's window wiring does with the request.
    connect(main_.get(), &Glavna::epgCodeRequested, this, [this] {
        window_ = new EPG_Code(*main_);
        window_->setPrompter(&prompter_);
        window_->setUrlOpener([this](const QUrl& url) {
            opened_ << url;
            // Returning true reports the page as opened, so the window shows no error for it.
            return true;
        });
        window_->Load();
        window_->show();
    });
    main_->menuItem(QStringLiteral("mnuAdd_epg_url"))->trigger();
    QVERIFY(window_);
    QVERIFY(window_->isVisible());
    QVERIFY(!main_->isVisible());
    // Lets events queued by the load and the first row change run before the test looks at the
    // window.
    QCoreApplication::processEvents();
}

void TestEpgCodeWindow::opensOnTheMainWindowsGroup() {
    fillPlaylist();
    openFromMenu(QStringLiteral("Sport"));
    // The window takes the group from the main window's group grid position; the combo lists all
    // three groups.
    QCOMPARE(window_->ComboGroup->currentText(), QStringLiteral("Sport"));
    QCOMPARE(window_->ComboGroup->count(), 3);
    // Only Sport's three channels show, and the lowest broj, 3, comes first.
    QCOMPARE(window_->Data1->RecordCount(), 3);
    QCOMPARE(window_->Data1->value(0, QStringLiteral("name")).toString(),
             QStringLiteral("Sport Klub 1 HD srb"));
    // Only the tvg-name and the tvg-id show; the captions come from English.lng.
    QVERIFY(window_->TDBGrid1->columnVisible(2));
    QVERIFY(window_->TDBGrid1->columnVisible(3));
    QVERIFY(!window_->TDBGrid1->columnVisible(1));
    QCOMPARE(window_->TDBGrid1->columnCaption(2), mainText(31));
    // No language chosen: the design captions stay.
    QCOMPARE(window_->cmdClear->Caption(), QStringLiteral("Clear EPG"));
    QCOMPARE(window_->Label10[0]->text(), QStringLiteral("select group"));

    // Exit shows the main window again.
    click(window_->cmdExit);
    deleteClosedWindows();
    QVERIFY(!window_);
    QVERIFY(main_->isVisible());
    QCOMPARE(Caller_Form, CallerForm::Glavna);
}

// Without a playlist there are no groups, so the menu asks for no EPG window. Caller_Form is set
// to EPG_Code first, which shows that the menu sets it back to Glavna.
void TestEpgCodeWindow::addEpgUrlNeedsGroups() {
    main_ = std::make_unique<Glavna>();
    main_->Load();
    main_->show();
    bool asked = false;
    connect(main_.get(), &Glavna::epgCodeRequested, this, [&asked] { asked = true; });
    Caller_Form = CallerForm::EPG_Code;
    main_->menuItem(QStringLiteral("mnuAdd_epg_url"))->trigger();
    QVERIFY(!asked);
    QVERIFY(main_->isVisible());
    QCOMPARE(Caller_Form, CallerForm::Glavna);
}

// cmd_Naz_G steps to the previous group and cmdNap_G to the next; at either end of the list they
// change nothing. Each step reloads Data1: Music has 1 channel and Sport has 3.
void TestEpgCodeWindow::groupNavigation() {
    fillPlaylist();
    openFromMenu(QStringLiteral("News"));
    QCOMPARE(window_->ComboGroup->currentIndex(), 0);
    click(window_->cmd_Naz_G); // first entry: nothing
    QCOMPARE(window_->ComboGroup->currentIndex(), 0);
    click(window_->cmdNap_G);
    QCOMPARE(window_->ComboGroup->currentText(), QStringLiteral("Music"));
    QCOMPARE(window_->Data1->RecordCount(), 1);
    click(window_->cmdNap_G);
    click(window_->cmdNap_G); // last entry: nothing
    QCOMPARE(window_->ComboGroup->currentText(), QStringLiteral("Sport"));
    QCOMPARE(window_->Data1->RecordCount(), 3);

    // A typed name: previous does nothing, and the grid stays on the group chosen before.
    window_->ComboGroup->setEditText(QStringLiteral("Typed"));
    click(window_->cmd_Naz_G);
    QCOMPARE(window_->ComboGroup->currentText(), QStringLiteral("Typed"));
    QCOMPARE(window_->Data1->RecordCount(), 3);
}

void TestEpgCodeWindow::oneCountryOptionAtATime() {
    fillPlaylist();
    openFromMenu();
    // There are 25 options and their numbers have gaps: 14 is missing while 27 exists.
    QCOMPARE(window_->Option1.size(), 25);
    QVERIFY(!window_->Option1.contains(14));
    // Choosing an option writes its code into txtEPG, and the options behave as one exclusive set
    // even across frames, so only the last choice stays checked.
    choose(27); // BIH, Ex-YU frame
    QCOMPARE(window_->txtEPG->text(), QStringLiteral("ba"));
    choose(0); // Netherland, first column
    QCOMPARE(window_->txtEPG->text(), QStringLiteral("nl"));
    QStringList chosen;
    for (auto it = window_->Option1.cbegin(); it != window_->Option1.cend(); ++it) {
        if (it.value()->isChecked())
            chosen << it.value()->text();
    }
    QCOMPARE(chosen, QStringList{QStringLiteral("Netherland ( nl )")});
    choose(10);
    QCOMPARE(window_->txtEPG->text(), QStringLiteral("uk"));
    QVERIFY(!window_->Option1.value(0)->isChecked());
}

// Typed into the code box, the key sequence " 5827 " shows a message only once it is complete,
// then closes the window without touching the playlist.
void TestEpgCodeWindow::hiddenCodeClosesTheWindow() {
    fillPlaylist();
    openFromMenu();
    const QString before = playlist_fixture::dump(db());
    QTest::keyClicks(window_->txtEPG, QStringLiteral(" 582"));
    QVERIFY(prompter_.messages.isEmpty());
    QTest::keyClicks(window_->txtEPG, QStringLiteral("7 "));
    QCOMPARE(prompter_.messages,
             QStringList{QStringLiteral("Easy mod for Ex-Yu channels is enable !")});
    deleteClosedWindows();
    QVERIFY(!window_);
    QVERIFY(main_->isVisible());
    QCOMPARE(playlist_fixture::dump(db()), before);
}

// Only the first row holds web pages, so only it enables the buttons. Its search address carries
// the cleaned text as the term query item, with the blank written as "+" and "&" as "%26".
void TestEpgCodeWindow::searchTextAndWebPages_data() {
    QTest::addColumn<QString>("searchPage");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("searchOpened");
    QTest::addColumn<QString>("codeOpened");
    QTest::newRow("pages set") << "https://guide.example/available-channels"
                               << "https://guide.example/codes/"
                               << "https://guide.example/available-channels?term=Pink+Music%26Co"
                               << "https://guide.example/codes/";
    QTest::newRow("unset") << ""
                           << ""
                           << ""
                           << "";
    QTest::newRow("not a web address") << "javascript:alert(1)"
                                       << "file:///etc/passwd"
                                       << ""
                                       << "";
}

void TestEpgCodeWindow::searchTextAndWebPages() {
    QFETCH(QString, searchPage);
    QFETCH(QString, codePage);
    QFETCH(QString, searchOpened);
    QFETCH(QString, codeOpened);
    fillPlaylist();
    // Key 1 of the pages section holds the search page, and key 2 holds the page of codes.
    QVERIFY(Settings::Write(QString::fromLatin1(epg::kPagesSection), 1, searchPage));
    QVERIFY(Settings::Write(QString::fromLatin1(epg::kPagesSection), 2, codePage));
    openFromMenu();
    // The row change fills the search box with the cleaned name.
    QTRY_COMPARE(window_->txtEPG_online->text(), QStringLiteral("Sport Klub 1"));
    QVERIFY(window_->Frame3[1]->title().contains(searchPage));
    // A button whose page is not set (or is no web address) would open nothing: disabled.
    QCOMPARE(window_->cmdOnline->isEnabled(), !searchOpened.isEmpty());
    QCOMPARE(window_->cmdSIPTV->isEnabled(), !codeOpened.isEmpty());

    window_->txtEPG_online->setText(QStringLiteral("Pink Music&Co HD"));
    click(window_->cmdOnline);
    // Go cleans the search text first; a disabled Go does nothing at all.
    QCOMPARE(window_->txtEPG_online->text(), searchOpened.isEmpty()
                                                 ? QStringLiteral("Pink Music&Co HD")
                                                 : QStringLiteral("Pink Music&Co"));
    // A disabled button adds nothing to opened_, so the expected list skips empty addresses and
    // keeps the click order, search first.
    click(window_->cmdSIPTV);
    QStringList opened;
    for (const QUrl& url : std::as_const(opened_))
        opened << url.toString(QUrl::FullyEncoded);
    QStringList expected;
    for (const QString& url : {searchOpened, codeOpened}) {
        if (!url.isEmpty())
            expected << url;
    }
    QCOMPARE(opened, expected);
    QVERIFY(prompter_.messages.isEmpty());
}

void TestEpgCodeWindow::generateThroughTheWindow() {
    fillPlaylist();
    openFromMenu(QStringLiteral("News"));
    // Generate works on the chosen group; the main window then shows that group.
    window_->Postavi_Poziciju_Group(QStringLiteral("Sport"));
    // With an empty code Generate does nothing and says nothing.
    click(window_->cmdOK); // no code: nothing, no message
    QVERIFY(prompter_.messages.isEmpty());
    window_->txtEPG->setText(QStringLiteral("UK"));
    // The code "UK" is lowered to "uk". In the ids, "HD" is cut but "srb" stays, unlike the
    // search-text cleaning. Arena's real id stays, Boom's "ext" is replaced, and News is not
    // touched.
    click(window_->cmdOK);
    QCOMPARE(prompter_.messages, QStringList{Language::Text(QStringLiteral("EPG"), 12)});
    QCOMPARE(tvgIdOf("Sport Klub 1 HD srb"), QStringLiteral("sportklub1srb.uk"));
    QCOMPARE(tvgIdOf("Arena HD"), QStringLiteral("arena.rs"));
    QCOMPARE(tvgIdOf("Boom"), QStringLiteral("boom.uk"));
    QCOMPARE(tvgIdOf("News One"), QStringLiteral("news1.uk"));
    // The window's grid is reloaded after the command, so row 2 shows Boom's new id.
    QCOMPARE(window_->Data1->value(2, QStringLiteral("tvgid")).toString(),
             QStringLiteral("boom.uk"));
    // The main window's channel grid now shows the group Generate worked on.
    QCOMPARE(main_->Data1->RecordCount(), 3);
    QCOMPARE(main_->Data1->value(0, QStringLiteral("grupa")).toString(), QStringLiteral("Sport"));
    QVERIFY(window_->isEnabled());
}

void TestEpgCodeWindow::generateFailureIsReportedAndChangesNothing() {
    fillPlaylist();
    openFromMenu();
    // The trigger aborts any update of Boom, so Generate fails part way through the group.
    QVERIFY(playlist_fixture::run(
        db(), QStringLiteral("CREATE TRIGGER boom_locked BEFORE UPDATE ON Playlist "
                             "WHEN OLD.name = 'Boom' "
                             "BEGIN SELECT RAISE(ABORT, 'Boom is locked'); END")));
    const QString before = playlist_fixture::dump(db());
    window_->txtEPG->setText(QStringLiteral("uk"));
    click(window_->cmdOK);
    // The whole playlist is as before, and only the error is shown: it starts with Main text 280
    // and carries the database's message.
    QCOMPARE(playlist_fixture::dump(db()), before);
    QVERIFY(prompter_.messages.isEmpty()); // never reported as done
    QCOMPARE(prompter_.errors.size(), 1);
    QVERIFY(!mainText(280).isEmpty());
    QVERIFY(prompter_.errors.first().startsWith(mainText(280)));
    QVERIFY(prompter_.errors.first().contains(QStringLiteral("Boom is locked")));
    QVERIFY(window_->isEnabled());
}

void TestEpgCodeWindow::clearThenMainRestoreBringsEveryIdBack() {
    fillPlaylist();
    // Edited after the load: Clear keeps this state in the snapshot.
    QVERIFY(store::execute(db(), QStringLiteral("UPDATE Playlist SET tvgid='boom.hr' "
                                                "WHERE name='Boom'")));
    const QString beforeClear = playlist_fixture::dump(db());
    openFromMenu();

    // The first answer declines; the question joins EPG text 10, the group name and EPG text 11,
    // and nothing changes.
    prompter_.answers = {false};
    click(window_->cmdClear);
    QCOMPARE(playlist_fixture::dump(db()), beforeClear);
    QCOMPARE(prompter_.questions,
             QStringList{Language::Text(QStringLiteral("EPG"), 10) + QStringLiteral("Sport") +
                         Language::Text(QStringLiteral("EPG"), 11)});

    // Confirmed, Clear sets every Sport id to "ext" and leaves News as it was.
    prompter_.answers = {true};
    click(window_->cmdClear);
    QCOMPARE(prompter_.messages, QStringList{Language::Text(QStringLiteral("EPG"), 12)});
    for (const char* name : {"Sport Klub 1 HD srb", "Arena HD", "Boom"})
        QCOMPARE(tvgIdOf(QString::fromLatin1(name)), QStringLiteral("ext"));
    QCOMPARE(tvgIdOf("News One"), QStringLiteral("news1.uk"));
    QCOMPARE(window_->Data1->value(1, QStringLiteral("tvgid")).toString(), QStringLiteral("ext"));

    click(window_->cmdExit);
    deleteClosedWindows();
    QVERIFY(main_->isVisible());
    prompter_.messages.clear();
    // The main window's restore brings back the snapshot Clear retook, including the edit made
    // after the load. Comparing whole dumps shows that no channel comes back twice.
    main_->button(QStringLiteral("cmdChannel_undo2"))->press();
    QCOMPARE(prompter_.messages, QStringList{mainText(64)});
    QCOMPARE(playlist_fixture::dump(db()), beforeClear); // each channel once
}

// News is deleted after the load, and the combo is refilled and set to Sport by hand to match.
// Gumb1 then restores the load snapshot in full and refills both windows' lists, keeping the
// window on Sport.
void TestEpgCodeWindow::restoreLoadSnapshotInTheWindow() {
    fillPlaylist();
    openFromMenu();
    const QString loaded = playlist_fixture::dump(db());
    QVERIFY(store::execute(db(), QStringLiteral("DELETE FROM Playlist WHERE grupa='News'")));
    QVERIFY(store::execute(db(), QStringLiteral("DELETE FROM Grupa WHERE grupa='News'")));
    window_->Napuni_Kombo_Group();
    window_->Postavi_Poziciju_Group(QStringLiteral("Sport"));
    QCOMPARE(window_->ComboGroup->count(), 2);

    click(window_->Gumb1);
    QCOMPARE(prompter_.messages, QStringList{mainText(64)});
    QCOMPARE(playlist_fixture::dump(db()), loaded);
    // Every list follows: this window's groups (still on its group) and the main window's.
    QCOMPARE(window_->ComboGroup->count(), 3);
    QCOMPARE(window_->ComboGroup->currentText(), QStringLiteral("Sport"));
    QCOMPARE(main_->Data2->RecordCount(), 3);

    // An empty snapshot says so and changes nothing.
    QVERIFY(store::execute(db(), QStringLiteral("DELETE FROM Playlist_backup")));
    QVERIFY(store::execute(db(), QStringLiteral("DELETE FROM Grupa_backup")));
    click(window_->Gumb1);
    QCOMPARE(prompter_.messages.last(), mainText(21));
    QCOMPARE(playlist_fixture::dump(db()), loaded);
}

void TestEpgCodeWindow::backupButtons() {
    fillPlaylist();
    openFromMenu();
    int restores = 0;
    int saves = 0;
    // The two signals are counted to see when the window hands restore and save over to the
    // dialogs.
    connect(window_, &EPG_Code::slotRestoreRequested, this, [&restores] { ++restores; });
    connect(window_, &EPG_Code::slotSaveRequested, this, [&saves] { ++saves; });

    // With every backup slot empty, cmdLast_undo shows Main text 21 and emits nothing.
    click(window_->cmdLast_undo); // every slot empty
    QCOMPARE(prompter_.messages, QStringList{mainText(21)});
    QCOMPARE(restores, 0);

    // Slot 1 empty, slot 2 filled: the dialog opens.
    QVERIFY(store::execute(db(), QStringLiteral("INSERT INTO Grupa_backup3 SELECT * FROM Grupa")));
    click(window_->cmdLast_undo);
    QCOMPARE(restores, 1);
    click(window_->cmdSave);
    QCOMPARE(saves, 1);

    // What the restore dialog calls back after a slot replaced the playlist.
    QVERIFY(store::execute(db(), QStringLiteral("DELETE FROM Grupa WHERE grupa='News'")));
    // Rereads the groups after the News group is deleted: the combo holds two groups and is
    // expected on Music, and the main window's group grid also drops to two.
    window_->reloadAfterRestore();
    QCOMPARE(window_->ComboGroup->count(), 2);
    QCOMPARE(window_->ComboGroup->currentText(), QStringLiteral("Music"));
    QCOMPARE(main_->Data2->RecordCount(), 2);
}

// QTEST_MAIN creates the QApplication that the windows need.
QTEST_MAIN(TestEpgCodeWindow)
#include "test_epg_code_window.moc"
