// The main window's "&EPG" and "&Logo" menus, driven from their items: the guards, the
// progress window, the messages, and what a missing logo archive does to each command.
#include "road_support.h"
#include "support/playlist_fixture.h"
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include "main_window/glavna.h"
#include "store/database.h"
#include "store/language.h"
#include "store/logo_file.h"
#include "store/sql.h"
#include "window_kit/texts.h"
#include "window_kit/working.h"

#include <QFile>
#include <QtTest>

#include <memory>

using playlist_fixture::Channel;

namespace {

// Looks up the [Main] text the window itself shows for a key, so every check compares against the
// language in use rather than fixed wording.
QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

// Fixtures and checks all go through this connection, so they see the same Playlist, Grupa and
// SS_Epg rows the window reads and writes.
QSqlDatabase mainDb() {
    return Funkcije::Main_Database();
}

// Two groups of Live channels with tvg-ids and logos, and a VOD group.
void fillPlaylist() {
    const QSqlDatabase db = mainDb();
    // Three groups numbered 1 to 3, the third marked VOD, matching the group names the channels
    // below use.
    playlist_fixture::addGroups(db, QStringLiteral("Sport:1 News:2 Films:3:VOD"));
    // Each channel's tvg-name is its name and its tvg-id is the lowercased name plus ".id": "CNN"
    // gets "cnn.id". The import checks later compare against exactly these values.
    auto add = [&](const char* group, const char* name, const char* logo, qint64 broj,
                   const char* type = "Live") {
        Channel channel;
        channel.grupa = QString::fromUtf8(group);
        channel.name = QString::fromUtf8(name);
        channel.tvgname = QString::fromUtf8(name);
        channel.tvgid = QString::fromUtf8(name).toLower() + QStringLiteral(".id");
        channel.logo = QString::fromUtf8(logo);
        channel.link = QStringLiteral("http://x/") + QString::fromUtf8(name);
        channel.broj = broj;
        channel.type = QString::fromUtf8(type);
        playlist_fixture::addChannel(db, channel);
    };
    add("Sport", "Arena", "arena.png", 1);
    // Eurosport has no logo. Together with the VOD film, this is why the logo export test counts
    // two .png values in the archive, although three channels here carry one.
    add("Sport", "Eurosport", "", 2);
    add("News", "CNN", "cnn.png", 3);
    add("Films", "Film", "film.png", 4, "VOD");
}

// Runs a statement on the logo archive before the window opens it. QVERIFY2 only returns from this
// helper, so a failed open still lets the calling test go on, with the failure recorded.
void fillLogoFile(const QString& sql, const QVariantList& values) {
    const store::LogoFile logo;
    QVERIFY2(logo.isOpen(), qPrintable(logo.error()));
    testing_support::mustExecute(logo.database(), sql, values);
}

// Reads the tvg-id the main database holds for a channel by name. The import test uses it to see
// which channels the shipped list changed.
QString tvgidOf(const QString& channel) {
    return store::scalar(mainDb(), QStringLiteral("SELECT tvgid FROM Playlist WHERE name = ?"),
                         {channel})
        .toString();
}

QString logoOf(const QString& channel) {
    return store::scalar(mainDb(), QStringLiteral("SELECT logo FROM Playlist WHERE name = ?"),
                         {channel})
        .toString();
}

// A command that ran has given the window back and closed the progress window.
bool windowGivenBack(Glavna& window) {
    // Four conditions must all hold: the window is enabled again, no Working progress window
    // exists, and both the "&EPG" and "&Logo" menu actions are enabled. A command that leaves any
    // one of them disabled fails here.
    return window.isEnabled() && window_kit::Working::instance() == nullptr &&
           window.mnuExtra->menuAction()->isEnabled() && window.mnuLogo->menuAction()->isEnabled();
}

} // namespace

// Each test gets a fresh program folder in init() and builds the window only through open(), after
// its fixtures are written, so the window reads the data the test prepared.
class TestEpgLogoCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void itemsAreBuilt_data();
    void itemsAreBuilt();
    void emptyPlaylistGuards_data();
    void emptyPlaylistGuards();
    void saveArchiveThenImportShippedIds();
    void unreadableLogoFile_data();
    void unreadableLogoFile();
    void epgListExportAsksForTheTextFileOnly();
    void emptyShippedListSaysSo_data();
    void emptyShippedListSaysSo();
    void addressRefusedThenStoredThenSavedAndReopened();
    void logoExportThenImport();
    void logoExportAnsweredNo();

private:
    // Created anew in init() and reset in cleanup() after window_, so the window is gone before
    // its folder is removed.
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    // Holds the main window, glavna, and the scripted prompter that stands in for every dialog and
    // message box the commands raise.
    std::unique_ptr<road::Window> window_;

    void open() {
        window_ = std::make_unique<road::Window>();
        // Showing the window and settling lets it finish its start-up events before a test
        // triggers any command.
        window_->glavna.show();
        road::settle();
    }
    // Tests queue answers, texts and savePaths here before a command runs, and read back the
    // questions, messages and errors the command produced.
    window_kit::ScriptedPrompter& prompter() { return window_->prompter; }
    void trigger(const char* item) {
        // Finds the menu item by its object name and fires it. The settle that follows lets the
        // command, its progress window and its refresh all finish before the assertions run.
        window_->glavna.menuItem(QString::fromLatin1(item))->trigger();
        road::settle();
    }
};

void TestEpgLogoCommands::init() {
    // A new folder per test, so the databases and the logo archive start from the same state every
    // time.
    folder_ = std::make_unique<testing_support::TempProgramFolder>();
    QVERIFY(folder_->isValid());
    // Every test starts from the same empty language file name; mainText then resolves keys the
    // same way the window does.
    Funkcije::Set_Language_File_Name(QString());
}

void TestEpgLogoCommands::cleanup() {
    // The window goes first, since it still uses the folder's files.
    window_.reset();
    folder_.reset();
}

// Eight EPG and logo items, each expected enabled in a freshly opened window over an empty
// playlist.
void TestEpgLogoCommands::itemsAreBuilt_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("built");
    for (const char* item :
         {"mnuSSEpgUrl", "mnuExport_EPG_Channels_adress", "mnuImport_EPG_channels_settings",
          "mnuSave_EPG_settings_to_archive", "mnuImport_Logos_From_Archive",
          "mnuExport_logos_to_archive", "mnuAdd_epg_url", "mnuLogo_editor"})
        QTest::newRow(item) << QString::fromLatin1(item) << true;
}

void TestEpgLogoCommands::itemsAreBuilt() {
    QFETCH(QString, item);
    QFETCH(bool, built);
    open();
    QCOMPARE(window_->glavna.menuItem(item)->isEnabled(), built);
}

// Each row names a command, the [Main] key of the question it asks and the key of the message it
// shows, with 0 meaning none.
void TestEpgLogoCommands::emptyPlaylistGuards_data() {
    // [Main] keys of what each command asks and shows; 0: nothing.
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("questionKey");
    QTest::addColumn<int>("messageKey");
    QTest::newRow("address") << "mnuSSEpgUrl" << 0 << 0;
    QTest::newRow("EPG list export") << "mnuExport_EPG_Channels_adress" << 0 << 0;
    QTest::newRow("EPG import") << "mnuImport_EPG_channels_settings" << 0 << 0;
    QTest::newRow("EPG archive save") << "mnuSave_EPG_settings_to_archive" << 0 << 0;
    // The logo export asks first and then finds nothing to do.
    QTest::newRow("logo export") << "mnuExport_logos_to_archive" << 137 << 0;
    // The logo import has no guard: it finds nothing and says so.
    QTest::newRow("logo import") << "mnuImport_Logos_From_Archive" << 0 << 135;
}

// The prompter is armed with a Yes, a text and a save path, so any command that got past its guard
// would use them. The checks prove none was used: no text file, no SS_Epg or EPG rows, and the
// archived row still present exactly once.
void TestEpgLogoCommands::emptyPlaylistGuards() {
    QFETCH(QString, item);
    QFETCH(int, questionKey);
    QFETCH(int, messageKey);
    // This archived logo row shows that neither logo command clears the archive when the playlist
    // is empty.
    fillLogoFile(QStringLiteral("INSERT INTO Logo_User (Grupa, TVGname, Logo) VALUES "
                                "('G', 'A', 'a.png')"),
                 {});
    open();
    // The Yes answers the logo export's question, which is asked before the export finds there is
    // nothing to do.
    prompter().answers << true;
    prompter().texts << QStringLiteral("http://epg/");
    prompter().savePaths << folder_->file(QStringLiteral("list.txt"));
    trigger(qPrintable(item));
    // Texts of the language the window reads.
    const QStringList questions =
        questionKey == 0 ? QStringList() : QStringList{mainText(questionKey)};
    // Messages carry a count before the text. An import that changed nothing shows "0 " followed
    // by the key-135 text, the same shape as "1 " in logoExportThenImport.
    const QStringList messages =
        messageKey == 0 ? QStringList() : QStringList{QStringLiteral("0 ") + mainText(messageKey)};
    QCOMPARE(prompter().questions, questions);
    QCOMPARE(prompter().messages, messages);
    QVERIFY(prompter().errors.isEmpty());
    QVERIFY(!QFile::exists(folder_->file(QStringLiteral("list.txt"))));
    QCOMPARE(road::rows("SS_Epg"), 0);
    QCOMPARE(road::rows("EPG"), 0);
    // A new LogoFile is opened after the command, so the dump reads what is on disk now.
    const store::LogoFile logo;
    QCOMPARE(testing_support::tableDump(logo.database(), QStringLiteral("Logo_User"))
                 .count(QStringLiteral("a.png")),
             1);
    QVERIFY(windowGivenBack(window_->glavna));
}

// Saving first copies the playlist into the EPG list. The import then takes tvg-ids from the list
// that was seeded into the logo archive.
void TestEpgLogoCommands::saveArchiveThenImportShippedIds() {
    fillPlaylist();
    fillLogoFile(QStringLiteral("INSERT INTO EPG (Grupa, Name, TVGname, tvgid) VALUES "
                                "('World', 'ARENA HD', 'Arena', 'arena.shipped')"),
                 {});
    open();
    trigger("mnuSave_EPG_settings_to_archive");
    QCOMPARE(prompter().messages, QStringList{mainText(51)});
    // Three EPG rows, as many as the Live channels; the VOD film is not among them.
    QCOMPARE(road::rows("EPG"), 3);
    QVERIFY(windowGivenBack(window_->glavna));

    trigger("mnuImport_EPG_channels_settings");
    QCOMPARE(prompter().messages, (QStringList{mainText(51), mainText(20)}));
    // Arena is matched through its tvg-name and takes "arena.shipped". CNN has no shipped row and
    // keeps "cnn.id".
    QCOMPARE(tvgidOf(QStringLiteral("Arena")), QStringLiteral("arena.shipped"));
    QCOMPARE(tvgidOf(QStringLiteral("CNN")), QStringLiteral("cnn.id"));
    // The channel grid was read again.
    Glavna& window = window_->glavna;
    bool shown = false;
    // The scan goes through Data1, the channel grid's source, so it proves the grid was read again
    // and not only that the database changed.
    for (int row = 0; row < window.Data1->RecordCount(); ++row)
        shown = shown || window.Data1->value(row, QStringLiteral("tvgid")).toString() ==
                             QStringLiteral("arena.shipped");
    QVERIFY(shown);
    QVERIFY(windowGivenBack(window));

    // A second import in the same run, with the grids' statements open meanwhile.
    testing_support::mustExecute(
        mainDb(), QStringLiteral("UPDATE Playlist SET tvgid = 'x' WHERE name = 'Arena'"));
    trigger("mnuImport_EPG_channels_settings");
    QCOMPARE(tvgidOf(QStringLiteral("Arena")), QStringLiteral("arena.shipped"));
    // Three messages: the save, the first import and the second import.
    QCOMPARE(prompter().messages.size(), 3);
    QVERIFY(prompter().errors.isEmpty());
}

// Four commands times two states of the archive: eight rows.
void TestEpgLogoCommands::unreadableLogoFile_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("removed"); // else overwritten with text
    for (const bool removed : {true, false}) {
        const char* how = removed ? "missing" : "not a database";
        QTest::addRow("EPG import, %s", how) << "mnuImport_EPG_channels_settings" << removed;
        QTest::addRow("EPG list export, %s", how) << "mnuExport_EPG_Channels_adress" << removed;
        QTest::addRow("logo export, %s", how) << "mnuExport_logos_to_archive" << removed;
        QTest::addRow("logo import, %s", how) << "mnuImport_Logos_From_Archive" << removed;
    }
}

void TestEpgLogoCommands::unreadableLogoFile() {
    QFETCH(QString, item);
    QFETCH(bool, removed);
    fillPlaylist();
    const QString logoPath = folder_->file(QStringLiteral("logo.mdb"));
    // The program folder comes with a logo.mdb, so the remove must succeed. The not-a-database
    // case then writes 4096 bytes of 'x' in its place.
    QVERIFY(QFile::remove(logoPath));
    if (!removed)
        QVERIFY(playlist_fixture::writeFile(logoPath, QByteArray(4096, 'x')));
    // The playlist dump is taken before the command and compared after it, proving the command
    // changed nothing, not even part of the playlist.
    const QString before = playlist_fixture::dump(mainDb());
    open();
    // Yes and a save path are queued so a command that went past the broken archive would write
    // list.txt. The file's absence shows each command stops first.
    prompter().answers << true;
    prompter().savePaths << folder_->file(QStringLiteral("list.txt"));
    trigger(qPrintable(item));
    // Exactly one error: it begins with the key-250 text and names logo.mdb.
    QCOMPARE(prompter().errors.size(), 1);
    QVERIFY2(prompter().errors.first().startsWith(mainText(250)),
             qPrintable(prompter().errors.first()));
    QVERIFY(prompter().errors.first().contains(QStringLiteral("logo.mdb")));
    QVERIFY(prompter().messages.isEmpty());
    QVERIFY(!QFile::exists(folder_->file(QStringLiteral("list.txt"))));
    QCOMPARE(playlist_fixture::dump(mainDb()), before);
    QVERIFY(windowGivenBack(window_->glavna));
    // A missing file stays missing: nothing creates it.
    QCOMPARE(QFile::exists(logoPath), !removed);
}

// The save dialog returns sport.m3u, but the export writes sport.txt beside it, leaving the
// playlist of that name unchanged.
void TestEpgLogoCommands::epgListExportAsksForTheTextFileOnly() {
    fillPlaylist();
    fillLogoFile(QStringLiteral("INSERT INTO EPG (Grupa, Name, TVGname, tvgid) VALUES "
                                "('World', 'Arena', 'arena', 'arena.id')"),
                 {});
    const QString playlistPath = folder_->file(QStringLiteral("sport.m3u"));
    const QString textPath = folder_->file(QStringLiteral("sport.txt"));
    QVERIFY(playlist_fixture::writeFile(playlistPath, "#EXTM3U\r\n"));
    open();

    // No text file yet: nothing to ask, the playlist of that name is left alone.
    prompter().savePaths << playlistPath;
    trigger("mnuExport_EPG_Channels_adress");
    QVERIFY(prompter().questions.isEmpty());
    // One line per row of the shipped list: the group in brackets, then the name, tvgname and
    // tvgid fields joined by " ---- ", ending in CRLF. "World" exists only in the seeded row, so
    // the line comes from the list and not from the playlist.
    const QByteArray line =
        "[World] ---- [name=Arena] ---- [tvgname=arena] ---- [tvgid=arena.id]\r\n";
    QCOMPARE(playlist_fixture::readFile(textPath), line);
    QCOMPARE(playlist_fixture::readFile(playlistPath), QByteArray("#EXTM3U\r\n"));
    QCOMPARE(prompter().messages, QStringList{mainText(47)});

    // Now it exists: No keeps it, Yes replaces it.
    QVERIFY(playlist_fixture::writeFile(textPath, "mine"));
    prompter().savePaths << playlistPath;
    prompter().answers << false;
    trigger("mnuExport_EPG_Channels_adress");
    QCOMPARE(prompter().questions, QStringList{mainText(19)});
    QCOMPARE(playlist_fixture::readFile(textPath), QByteArray("mine"));
    prompter().savePaths << playlistPath;
    prompter().answers << true;
    trigger("mnuExport_EPG_Channels_adress");
    QCOMPARE(playlist_fixture::readFile(textPath), line);
    // One key-47 message for each export that wrote. The declined one shows none.
    QCOMPARE(prompter().messages, (QStringList{mainText(47), mainText(47)}));
    QVERIFY(prompter().errors.isEmpty());
}

// The editor ships the EPG list empty: the commands that read it say so, change no
// channel, write no file and ask for none, instead of reporting work done.
void TestEpgLogoCommands::emptyShippedListSaysSo_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("messageKey");
    // Each command has its own message key: 258 for the import, 259 for the text export.
    QTest::newRow("import") << "mnuImport_EPG_channels_settings" << 258;
    QTest::newRow("text export") << "mnuExport_EPG_Channels_adress" << 259;
}

// No row is seeded into the archive's EPG list, so both commands meet an empty list.
void TestEpgLogoCommands::emptyShippedListSaysSo() {
    QFETCH(QString, item);
    QFETCH(int, messageKey);
    fillPlaylist();
    const QString before = playlist_fixture::dump(mainDb());
    open();
    prompter().savePaths << folder_->file(QStringLiteral("list.txt"));
    trigger(qPrintable(item));
    QCOMPARE(prompter().messages, QStringList{mainText(messageKey)});
    // The key must resolve to non-empty text, so the comparison above cannot pass on two empty
    // strings.
    QVERIFY(!mainText(messageKey).isEmpty());
    QVERIFY(prompter().errors.isEmpty());
    // The queued save path is still there, which shows the text export never opened its save
    // dialog.
    QCOMPARE(prompter().savePaths.size(), 1);
    QVERIFY(!QFile::exists(folder_->file(QStringLiteral("list.txt"))));
    // The playlist dump is unchanged, so the import set no tvg-id.
    QCOMPARE(playlist_fixture::dump(mainDb()), before);
    QVERIFY(windowGivenBack(window_->glavna));
}

// Three texts in turn: one holding a double quote and a tvg-shift attribute, which is refused with
// key 251; an empty one, which cancels; and a valid address with ?, = and &.
void TestEpgLogoCommands::addressRefusedThenStoredThenSavedAndReopened() {
    fillPlaylist();
    open();
    const QString address = QStringLiteral("http://epg.example/guide.xml.gz?a=1&b=2");
    prompter().texts << QStringLiteral("http://x/\" tvg-shift=\"1") << QString() << address;
    trigger("mnuSSEpgUrl");
    QCOMPARE(prompter().errors, QStringList{mainText(251)});
    QCOMPARE(road::rows("SS_Epg"), 0);
    trigger("mnuSSEpgUrl"); // cancelled
    QCOMPARE(road::rows("SS_Epg"), 0);
    trigger("mnuSSEpgUrl");
    // Each of the three triggers asks the key-59 question once, including the refused and the
    // cancelled ones.
    QCOMPARE(prompter().questions, QStringList(3, mainText(59)));
    QCOMPARE(road::rows("SS_Epg"), 1);

    const QString path = folder_->file(QStringLiteral("saved.m3u"));
    prompter().savePaths << path;
    trigger("mnuSave_playlist");
    // The address goes unchanged between the quotes of x-tvg-url on the first line, followed by
    // CRLF.
    QVERIFY(playlist_fixture::readFile(path).startsWith("#EXTM3U x-tvg-url=\"" + address.toUtf8() +
                                                        "\"\r\n"));
    // Opening the saved file again (without saving first) keeps its guide address.
    prompter().answers << false;
    road::openFromMenu(*window_, path);
    QCOMPARE(store::scalar(mainDb(), QStringLiteral("SELECT ssepgurl FROM SS_Epg")).toString(),
             address);
    // Four rows, the channels fillPlaylist added, read back from the saved file.
    QCOMPARE(road::rows("Playlist"), 4);
}

void TestEpgLogoCommands::logoExportThenImport() {
    fillPlaylist();
    open();
    // Yes to the key-137 question. The export then reports with key 136.
    prompter().answers << true;
    trigger("mnuExport_logos_to_archive");
    QCOMPARE(prompter().questions, QStringList{mainText(137)});
    QCOMPARE(prompter().messages, QStringList{mainText(136)});
    QVERIFY(windowGivenBack(window_->glavna));
    {
        const store::LogoFile logo;
        QCOMPARE(testing_support::tableDumps(logo.database(), {QStringLiteral("Logo_User")})
                     .join(QString())
                     .count(QStringLiteral(".png")),
                 2);
        // Another channel whose tvg-name begins with an archived one.
        testing_support::mustExecute(
            mainDb(), QStringLiteral("UPDATE Playlist SET tvgname = 'CNN International', "
                                     "logo = '[]' WHERE name = 'Eurosport'"));
    }
    trigger("mnuImport_Logos_From_Archive");
    QCOMPARE(logoOf(QStringLiteral("Eurosport")), QStringLiteral("cnn.png"));
    QCOMPARE(prompter().messages.last(), QStringLiteral("1 ") + mainText(135));
    QVERIFY(windowGivenBack(window_->glavna));
    QVERIFY(prompter().errors.isEmpty());
}

void TestEpgLogoCommands::logoExportAnsweredNo() {
    fillPlaylist();
    // The "k.png" row must survive an export that is declined.
    fillLogoFile(QStringLiteral("INSERT INTO Logo_User (Grupa, TVGname, Logo) VALUES "
                                "('Kept', 'K', 'k.png')"),
                 {});
    open();
    // No answer is queued for the question. The expectations that follow are those of a declined
    // export: the question asked, no message, and the archived row kept.
    trigger("mnuExport_logos_to_archive");
    QCOMPARE(prompter().questions, QStringList{mainText(137)});
    QVERIFY(prompter().messages.isEmpty());
    const store::LogoFile logo;
    QCOMPARE(testing_support::tableDump(logo.database(), QStringLiteral("Logo_User"))
                 .count(QStringLiteral("k.png")),
             1);
}

// QTEST_MAIN creates the QApplication the windows need before the slots run.
QTEST_MAIN(TestEpgLogoCommands)
#include "test_epg_logo_commands.moc"
