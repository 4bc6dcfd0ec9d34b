// The main window's own small commands, driven from its menus and buttons: the group kind
// repair, the language and column windows, the about window, the web pages and the four
// group navigation buttons.
#include "support/playlist_fixture.h"
#include "support/shown_window.h"
#include "support/temp_program_folder.h"

#include "main_window/about.h"
#include "main_window/column_window.h"
#include "main_window/glavna.h"
#include "main_window/language_window.h"
#include "store/database.h"
#include "store/group_kind_repair.h"
#include "store/language.h"
#include "store/settings.h"
#include "store/sql.h"
#include "store/transaction.h"
#include "support/file_bytes.h"
#include "support/sql_fixture.h"
#include "window_kit/texts.h"
#include "window_kit/working.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

namespace {

using testing_support::fileBytes;

// A group row of `kind` with `live` channels of kind Live and `vod` of kind VOD.
void addGroup(const QString& name, const QString& kind, int number, int live, int vod) {
    // Every insert of the group and its channels runs in one transaction, which is committed only
    // after the last channel row.
    const QSqlDatabase db = Funkcije::Main_Database();
    store::Transaction transaction(db);
    testing_support::mustExecute(
        db, QStringLiteral("INSERT INTO Grupa(izberi,grupa,type,broj) VALUES(0,?,?,?)"),
        {name, kind, number});
    // New channels get broj values that follow on from the current row count. With an empty
    // Playlist and live + vod = 3, they get 1, 2 and 3; with 41 rows already there, they get 42,
    // 43 and 44.
    const qint64 before =
        store::scalar(db, QStringLiteral("SELECT COUNT(*) FROM Playlist")).toLongLong();
    // The first `live` channels are Live and the rest are VOD. With live = 11 and vod = 30,
    // indexes 0 to 10 are Live and 11 to 40 are VOD, named "Mixed 0" to "Mixed 40".
    for (int i = 0; i < live + vod; ++i) {
        testing_support::mustExecute(
            db,
            QStringLiteral("INSERT INTO Playlist(izberi,grupa,name,tvgid,link,broj,type)"
                           " VALUES(0,?,?,'ext','http://x/',?,?)"),
            {name, QStringLiteral("%1 %2").arg(name).arg(i), before + i + 1,
             i < live ? QStringLiteral("Live") : QStringLiteral("VOD")});
    }
    testing_support::mustCommit(transaction);
}

// Reads the stored kind straight from Grupa, so the checks see what the repair wrote rather than
// what a grid shows.
QString kindOf(const QString& group) {
    return store::scalar(Funkcije::Main_Database(),
                         QStringLiteral("SELECT type FROM Grupa WHERE grupa=?"), {group})
        .toString();
}

// The tests treat a null result as "no language window is shown", as the checks after each close
// rely on.
main_window::Language* openLanguageWindow() {
    return testing_support::shownWindow<main_window::Language>();
}

// Windows closed with deferred deletion are only destroyed when posted DeferredDelete events run.
// Tests call this before checking that a window is gone, because no event loop runs between steps.
void deleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// QtTest runs init before each private slot and cleanup after it, so every test gets its own
// program folder and its own main window.
class TestToolsCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void groupKindRepairFromTheMenu();
    void groupKindRepairThatFailsSaysSo();
    void languageChoiceRetranslates();
    void languageWindowClosedWritesNothing();
    void languageWithoutItsFileReadsEnglish();
    void columnWindowCancelAndSave();
    void aboutWindow();
    void webPages_data();
    void webPages();
    void navigation_data();
    void navigation();

private:
    // Holds the database, settings and language files for one test. It is replaced in init and
    // removed in cleanup, after the window.
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    // Created only by openWindow, so a test can fill the database or settings first and the window
    // loads them.
    std::unique_ptr<Glavna> window_;
    // Collects the messages and errors the window reports instead of showing dialogs. Tests
    // compare its lists directly.
    window_kit::ScriptedPrompter prompter_;
    // Pages the window asked to open, recorded by the opener that openWindow installs.
    QList<QUrl> opened_;

    void openWindow();
};

// Clearing the language file name keeps a language chosen by an earlier test from carrying into
// this one. The prompter and page list are reset for the same reason.
void TestToolsCommands::init() {
    folder_ = std::make_unique<testing_support::TempProgramFolder>();
    QVERIFY(folder_->isValid());
    Funkcije::Set_Language_File_Name(QString());
    prompter_ = window_kit::ScriptedPrompter();
    opened_.clear();
}

// The prompter and URL opener are attached after Load, so they record only what the commands
// triggered by the test produce.
void TestToolsCommands::openWindow() {
    window_ = std::make_unique<Glavna>();
    window_->Load();
    window_->setPrompter(&prompter_);
    // Returning true reports each page as opened, so the window continues as it would after a
    // successful open.
    window_->setUrlOpener([this](const QUrl& url) {
        opened_ << url;
        return true;
    });
    window_->show();
}

// The window is destroyed and pending deletions are flushed before the folder goes. This way no
// window or child window outlives the files it was loaded from.
void TestToolsCommands::cleanup() {
    window_.reset();
    deleteClosedWindows();
    folder_.reset();
}

// The four groups are set up with 11 and 9 live channels among 30 VOD, and 30 live among 10 and 9
// VOD. The expected kinds below are the repair's answer for each of these mixes.
void TestToolsCommands::groupKindRepairFromTheMenu() {
    addGroup(QStringLiteral("Mixed"), QStringLiteral("Live"), 1, 11, 30);
    addGroup(QStringLiteral("Films"), QStringLiteral("Live"), 2, 9, 30);
    addGroup(QStringLiteral("Even"), QStringLiteral("VOD"), 3, 30, 10);
    addGroup(QStringLiteral("News"), QStringLiteral("VOD"), 4, 30, 9);
    openWindow();
    window_->menuItem(QStringLiteral("mnuFix_group_type_error"))->trigger();

    // Expected results: Mixed goes from Live to Live/VOD, Films from Live to VOD, Even stays VOD,
    // and News goes from VOD to Live.
    QCOMPARE(kindOf(QStringLiteral("Mixed")), QStringLiteral("Live/VOD"));
    QCOMPARE(kindOf(QStringLiteral("Films")), QStringLiteral("VOD"));
    QCOMPARE(kindOf(QStringLiteral("Even")), QStringLiteral("VOD"));
    QCOMPARE(kindOf(QStringLiteral("News")), QStringLiteral("Live"));
    QCOMPARE(prompter_.messages, QStringList{QStringLiteral("Group type error fixed !")});
    QVERIFY(prompter_.errors.isEmpty());
    // The group grid shows the groups by kind, then by number.
    QStringList shown;
    // Sorted by kind and then number, the order is News (Live, 4), Mixed (Live/VOD, 1), Films
    // (VOD, 2), Even (VOD, 3). Live sorts before Live/VOD, which sorts before VOD.
    for (int row = 0; row < window_->Data2->RecordCount(); ++row)
        shown << window_->Data2->value(row, QStringLiteral("grupa")).toString();
    QCOMPARE(shown, (QStringList{"News", "Mixed", "Films", "Even"}));
    // After the command, no working indicator is left and both the window and the Groups menu
    // accept input again.
    QVERIFY(window_kit::Working::instance() == nullptr);
    QVERIFY(window_->isEnabled());
    QVERIFY(window_->mnuGroups->menuAction()->isEnabled());

    // Nothing left to change: the message comes once more, once.
    window_->menuItem(QStringLiteral("mnuFix_group_type_error"))->trigger();
    // A second run finds every kind already correct, yet it still reports success, bringing the
    // total to exactly two messages.
    QCOMPARE(prompter_.messages.size(), 2);
}

// The trigger aborts every UPDATE on Grupa, so the repair cannot write. The test expects News to
// keep VOD, no success message and exactly one error.
void TestToolsCommands::groupKindRepairThatFailsSaysSo() {
    addGroup(QStringLiteral("News"), QStringLiteral("VOD"), 1, 30, 9);
    QVERIFY(store::execute(Funkcije::Main_Database(),
                           QStringLiteral("CREATE TRIGGER kinds_locked BEFORE UPDATE ON Grupa "
                                          "BEGIN SELECT RAISE(ABORT, 'kinds are locked'); END")));
    openWindow();
    window_->menuItem(QStringLiteral("mnuFix_group_type_error"))->trigger();
    QCOMPARE(kindOf(QStringLiteral("News")), QStringLiteral("VOD"));
    QVERIFY(prompter_.messages.isEmpty()); // never reported as done
    QCOMPARE(prompter_.errors.size(), 1);
    QVERIFY(prompter_.errors.first().startsWith(Language::Text(QStringLiteral("Main"), 180)));
    // Guards the startsWith check above, because an empty prefix would match any error text.
    QVERIFY(!Language::Text(QStringLiteral("Main"), 180).isEmpty());
    QVERIFY(window_->isEnabled());
    QVERIFY(window_kit::Working::instance() == nullptr);
}

// The German file defines only three keys, enough to see a menu title, a menu item and a message
// change after the choice.
void TestToolsCommands::languageChoiceRetranslates() {
    playlist_fixture::writeLanguage(
        folder_->file(QStringLiteral("Germany.lng")),
        {{QStringLiteral("Main/1"), QStringLiteral("&Datei")},
         {QStringLiteral("Main/23"), QStringLiteral("Sprache")},
         {QStringLiteral("Main/60"), QStringLiteral("Zuerst speichern?")}});
    openWindow();
    QCOMPARE(window_->mnuFile->title(), QStringLiteral("&File"));
    window_->menuItem(QStringLiteral("mnuSelectLanguage"))->trigger();
    main_window::Language* chooser = openLanguageWindow();
    QVERIFY(chooser);
    // While the chooser is open, the main window is hidden and the chooser has no parent, so it
    // stands as its own top-level window.
    QVERIFY(!window_->isVisible()); // the chooser stands in for the main window
    QVERIFY(!chooser->parentWidget());

    // Button index 1 of cmdSelect is the Germany choice, and index 0 is English (used further
    // down).
    QTest::mouseClick(chooser->cmdSelect.value(1), Qt::LeftButton); // Germany
    deleteClosedWindows();
    QVERIFY(!openLanguageWindow());
    // The choice is stored by file name, and the open window is retranslated without being
    // rebuilt.
    QCOMPARE(Settings::Language_Name(), QStringLiteral("Germany.lng"));
    QVERIFY(window_->isVisible());
    QCOMPARE(window_->mnuFile->title(), QStringLiteral("&Datei"));
    QCOMPARE(window_->menuItem(QStringLiteral("mnuSelectLanguage"))->text(),
             QStringLiteral("Sprache"));
    // Messages read afterwards come from the new file too.
    QCOMPARE(Language::Text(QStringLiteral("Main"), 60), QStringLiteral("Zuerst speichern?"));
}

// The settings bytes are captured before the chooser opens, so any write caused by opening or
// closing it would show as a difference.
void TestToolsCommands::languageWindowClosedWritesNothing() {
    openWindow();
    const QByteArray settings = fileBytes(Funkcije::Settings_File());
    const QString caption = window_->mnuFile->title();
    window_->menuItem(QStringLiteral("mnuSelectLanguage"))->trigger();
    main_window::Language* chooser = openLanguageWindow();
    QVERIFY(chooser);
    // A second opening while it is open brings the same window forward.
    window_->menuItem(QStringLiteral("mnuSelectLanguage"))->trigger();
    // The second trigger returns the very same window object instead of opening a second chooser.
    QCOMPARE(openLanguageWindow(), chooser);
    chooser->close();
    deleteClosedWindows();
    QVERIFY(!openLanguageWindow());
    QCOMPARE(fileBytes(Funkcije::Settings_File()), settings);
    QVERIFY(window_->isVisible());
    QCOMPARE(window_->mnuFile->title(), caption);
}

// A language whose file is missing reads as English: the menus keep their captions, the
// way back to the language window among them.
void TestToolsCommands::languageWithoutItsFileReadsEnglish() {
    // The removal must succeed, which also proves the temporary folder held Czech.lng to begin
    // with.
    QVERIFY(QFile::remove(folder_->file(QStringLiteral("Czech.lng"))));
    openWindow();
    const QString file = window_->mnuFile->title();
    QVERIFY(!file.isEmpty());
    window_->menuItem(QStringLiteral("mnuSelectLanguage"))->trigger();
    main_window::Language* chooser = openLanguageWindow();
    QVERIFY(chooser);
    // Index 9 is the Czech choice. Its setting is stored even though the file is gone.
    QTest::mouseClick(chooser->cmdSelect.value(9), Qt::LeftButton); // Czech
    deleteClosedWindows();
    QCOMPARE(Settings::Language_Name(), QStringLiteral("Czech.lng"));
    QVERIFY(window_->isVisible());
    // The captions stay as before and equal what Language::Text returns for their keys. The
    // non-empty checks make sure the fallback is not empty text.
    QCOMPARE(window_->mnuFile->title(), file);
    QCOMPARE(window_->menuItem(QStringLiteral("mnuSelectLanguage"))->text(),
             Language::Text(QStringLiteral("Main"), 23));
    QCOMPARE(window_->menuItem(QStringLiteral("mnuIzhod"))->text(),
             Language::Text(QStringLiteral("Main"), 29));
    QVERIFY(!window_->menuItem(QStringLiteral("mnuIzhod"))->text().isEmpty());
    // The chooser opens again and English can be chosen.
    window_->menuItem(QStringLiteral("mnuSelectLanguage"))->trigger();
    chooser = openLanguageWindow();
    QVERIFY(chooser);
    // After falling back, the chooser still opens from its menu item, and picking English keeps
    // the caption non-empty.
    QTest::mouseClick(chooser->cmdSelect.value(0), Qt::LeftButton); // English
    deleteClosedWindows();
    QCOMPARE(window_->menuItem(QStringLiteral("mnuSelectLanguage"))->text(),
             Language::Text(QStringLiteral("Main"), 23));
    QVERIFY(!window_->menuItem(QStringLiteral("mnuSelectLanguage"))->text().isEmpty());
}

void TestToolsCommands::columnWindowCancelAndSave() {
    playlist_fixture::fillRegular(Funkcije::Main_Database(), 2, 3);
    openWindow();
    // The test ties window controls to grid columns and settings. Check[2] drives grid column 4
    // and setting Prikaz 3, while txtSirina[0] drives the name column 2 and setting Sirina 1.
    constexpr int kTvgIdColumn = 4;
    constexpr int kNameColumn = 2;
    QVERIFY(window_->TDBGrid1->columnVisible(kTvgIdColumn));
    const int nameWidth = window_->TDBGrid1->columnWidthTwips(kNameColumn);
    // The settings bytes are taken before the column window opens, so Cancel can be shown to write
    // nothing.
    const QByteArray settings = fileBytes(Funkcije::Settings_File());

    window_->menuItem(QStringLiteral("mnuSelect_rows"))->trigger();
    auto* columns = window_->findChild<Kolone_prikaz*>();
    QVERIFY(columns);
    QVERIFY(columns->isVisible());
    // The column window is a modal child of the main window, which is why findChild finds it.
    QVERIFY(columns->isModal());
    QCOMPARE(columns->parentWidget(), window_.get());
    columns->Check[2]->setChecked(false);
    columns->txtSirina[0]->setText(QStringLiteral("4000"));
    // Cancel leaves the settings file unchanged, column 4 shown and the name column's width as it
    // was, even though a box was unticked and a width typed.
    QTest::mouseClick(columns->cmdCancel, Qt::LeftButton);
    deleteClosedWindows();
    QVERIFY(!window_->findChild<Kolone_prikaz*>());
    QCOMPARE(fileBytes(Funkcije::Settings_File()), settings);
    QVERIFY(window_->TDBGrid1->columnVisible(kTvgIdColumn));
    QCOMPARE(window_->TDBGrid1->columnWidthTwips(kNameColumn), nameWidth);

    // Opened again, it reads the settings afresh; Save applies the choice to the grid.
    window_->menuItem(QStringLiteral("mnuSelect_rows"))->trigger();
    columns = window_->findChild<Kolone_prikaz*>();
    QVERIFY(columns);
    // After the cancelled edit, the box is ticked again, showing that the window reloads the
    // stored choice each time it opens.
    QVERIFY(columns->Check[2]->isChecked());
    columns->Check[2]->setChecked(false);
    columns->txtSirina[0]->setText(QStringLiteral("4000"));
    QTest::mouseClick(columns->cmdSave, Qt::LeftButton);
    deleteClosedWindows();
    QVERIFY(!window_->findChild<Kolone_prikaz*>());
    // Save stores "0" for Prikaz 3 and "4000" for Sirina 1, then hides column 4 and resizes the
    // name column.
    QCOMPARE(Settings::Read(QStringLiteral("Prikaz"), 3), QStringLiteral("0"));
    QCOMPARE(Settings::Read(QStringLiteral("Sirina"), 1), QStringLiteral("4000"));
    QVERIFY(!window_->TDBGrid1->columnVisible(kTvgIdColumn));
    // The width may differ from 4000 by up to 15 twips, which is one pixel at 96 dots per inch
    // (1440 twips per inch divided by 96).
    QVERIFY(qAbs(window_->TDBGrid1->columnWidthTwips(kNameColumn) - 4000) <= 15);
}

// The About window is a modal child whose label shows the same version text the web queries use.
// Closing it destroys it.
void TestToolsCommands::aboutWindow() {
    openWindow();
    window_->menuItem(QStringLiteral("mnuAbout"))->trigger();
    auto* about = window_->findChild<About*>();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QVERIFY(about->isModal());
    QCOMPARE(about->Label1_6->text(), window_kit::versionText());
    about->close();
    deleteClosedWindows();
    QVERIFY(!window_->findChild<About*>());
}

// Each row gives the stored site and the home and update pages expected from it. An empty
// expectation means the commands are disabled.
void TestToolsCommands::webPages_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("update");

    // The update page carries the program and version as a query, while the home page has no
    // query.
    const QString query = QStringLiteral("?soft=orvenna,") + window_kit::versionText();
    QTest::newRow("no site") << QString() << QString() << QString();
    QTest::newRow("site with a folder")
        << QStringLiteral("https://example.org/kal/")
        << QStringLiteral("https://example.org/kal/orvenna.aspx")
        << QStringLiteral("https://example.org/kal/software.aspx") + query;
    QTest::newRow("site without a slash")
        << QStringLiteral("http://example.org") << QStringLiteral("http://example.org/orvenna.aspx")
        << QStringLiteral("http://example.org/software.aspx") + query;
    // A file address is not taken as a web site, so it behaves like having no site at all.
    QTest::newRow("not a web address") << QStringLiteral("file:///home") << QString() << QString();
}

void TestToolsCommands::webPages() {
    QFETCH(QString, site);
    QFETCH(QString, home);
    QFETCH(QString, update);
    QVERIFY(Settings::Write(QStringLiteral("Web"), 1, site));
    openWindow();

    // Each page is opened twice, once from the button and once from the menu item, so the expected
    // lists hold the URL twice.
    QList<QUrl> homes, updates;
    if (!home.isEmpty())
        homes = {QUrl(home), QUrl(home)};
    if (!update.isEmpty())
        updates = {QUrl(update), QUrl(update)};

    // Without a site to open the commands are disabled, not silent.
    const bool siteSet = !home.isEmpty();
    QCOMPARE(window_->cmdHome_Page->isEnabled(), siteSet);
    QCOMPARE(window_->cmdCheck_Updates->isEnabled(), siteSet);
    QCOMPARE(window_->menuItem(QStringLiteral("mnuHomePage"))->isEnabled(), siteSet);
    QCOMPARE(window_->menuItem(QStringLiteral("mnuCheckUpdates"))->isEnabled(), siteSet);
    QTest::mouseClick(window_->cmdHome_Page, Qt::LeftButton);
    window_->menuItem(QStringLiteral("mnuHomePage"))->trigger();
    QCOMPARE(opened_, homes);
    opened_.clear();
    QTest::mouseClick(window_->cmdCheck_Updates, Qt::LeftButton);
    window_->menuItem(QStringLiteral("mnuCheckUpdates"))->trigger();
    QCOMPARE(opened_, updates);
    // Neither an enabled nor a disabled command shows a message or an error.
    QVERIFY(prompter_.messages.isEmpty() && prompter_.errors.isEmpty());

    // A site set while the program runs is seen when the Help menu opens.
    if (!siteSet) {
        // The setting is written after the window has loaded. Only the aboutToShow of the Help
        // menu makes the window read it again and enable the commands.
        QVERIFY(Settings::Write(QStringLiteral("Web"), 1, QStringLiteral("https://later.test/")));
        emit window_->mnuHelp->aboutToShow();
        QVERIFY(window_->cmdHome_Page->isEnabled());
        QVERIFY(window_->menuItem(QStringLiteral("mnuCheckUpdates"))->isEnabled());
        window_->menuItem(QStringLiteral("mnuHomePage"))->trigger();
        // No second slash is added when the site already ends in one.
        QCOMPARE(opened_, QList<QUrl>{QUrl(QStringLiteral("https://later.test/orvenna.aspx"))});
    }
}

void TestToolsCommands::navigation_data() {
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected");

    // For every button, with no groups the position stays at -1, and with one group it stays at 0.
    for (const char* button : {"cmdZac_G", "cmd_Naz_G", "cmdNap_G", "cmdKonec_G"}) {
        // addRow fills the %s with the button name, so every generated row has its own name.
        QTest::addRow("no groups, %s does nothing", button) << 0 << -1 << button << -1;
        QTest::addRow("one group, %s does nothing", button) << 1 << 0 << button << 0;
    }
    // With four groups (rows 0 to 3), each move stops at the ends. For example, previous on row 0
    // stays at 0, and next on row 3 stays at 3.
    QTest::newRow("first from the middle") << 4 << 2 << "cmdZac_G" << 0;
    QTest::newRow("first on the first") << 4 << 0 << "cmdZac_G" << 0;
    QTest::newRow("previous from the middle") << 4 << 2 << "cmd_Naz_G" << 1;
    QTest::newRow("previous on the first") << 4 << 0 << "cmd_Naz_G" << 0;
    QTest::newRow("next from the middle") << 4 << 2 << "cmdNap_G" << 3;
    QTest::newRow("next on the last") << 4 << 3 << "cmdNap_G" << 3;
    QTest::newRow("last from the first") << 4 << 0 << "cmdKonec_G" << 3;
    QTest::newRow("last on the last") << 4 << 3 << "cmdKonec_G" << 3;
}

void TestToolsCommands::navigation() {
    QFETCH(int, groups);
    QFETCH(int, start);
    QFETCH(QString, button);
    QFETCH(int, expected);
    // The expected channel count at the end ties the second argument to the rows the channel grid
    // shows for a single group: 2 + groups.
    playlist_fixture::fillRegular(Funkcije::Main_Database(), groups, 2 + groups);
    openWindow();
    // A start of -1 leaves the position untouched, which is the case with no groups, where there
    // is no row to select.
    if (start >= 0)
        QVERIFY(window_->Data2->setAbsolutePosition(start));
    // Lets the window handle the position change before the click, so the click starts from the
    // chosen row.
    QCoreApplication::processEvents();

    // The button is looked up by its object name from the data row.
    QTest::mouseClick(window_->button(button), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(window_->Data2->AbsolutePosition(), expected);
    if (expected < 0)
        return;
    // The channel grid follows the group grid's new row.
    const QString group = window_->Data2->value(expected, QStringLiteral("grupa")).toString();
    // QTRY_COMPARE processes events and retries until the channel grid shows the newly selected
    // group.
    QTRY_COMPARE(window_->Data1->value(0, QStringLiteral("grupa")).toString(), group);
    QCOMPARE(window_->Data1->RecordCount(), 2 + groups);
}

// QTEST_MAIN supplies main with a QApplication. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestToolsCommands)
#include "test_tools_commands.moc"
