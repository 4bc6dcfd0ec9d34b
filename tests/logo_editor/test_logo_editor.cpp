// The logo archive editor driven as the user drives it, over a real main window: the first
// opening, the deletes, the backup slot, the import of the ticked groups, the name tools
// and the way back to the main window.
#include "support/file_bytes.h"
#include "support/playlist_fixture.h"
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"
#include "support/write_protection.h"

#include "logo_editor/logo_editor.h"
#include "main_window/glavna.h"
#include "store/database.h"
#include "store/ini_handling.h"
#include "store/language.h"
#include "store/logo_file.h"
#include "store/settings.h"
#include "store/sql.h"

#include <QPointer>
#include <QSqlQuery>
#include <QtTest>

namespace {

// "Grupa:TVGname:Logo" entries separated by ";" into a table of logo.mdb.
void fill(const QString& table, const QString& entries) {
    // The archive stays open for the whole loop, and every entry becomes one row of Grupa, TVGname
    // and Logo. QStringList::value() is used rather than at(), so an entry with fewer than three
    // parts cannot index past its list.
    const store::LogoFile logo;
    QVERIFY(logo.isOpen());
    // SkipEmptyParts lets a list end in ";", as nameTools builds its entries with one after each
    // name, without adding an empty row.
    for (const QString& entry : entries.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        QVERIFY(testing_support::mustExecute(
            logo.database(),
            QStringLiteral("INSERT INTO %1 (Grupa, TVGname, Logo) VALUES (?, ?, ?)").arg(table),
            {parts.value(0), parts.value(1), parts.value(2)}));
    }
}

// The values of one column of a data source, in grid order.
QStringList column(controls::DataSource* source, const QString& field) {
    // Rows are read by index from 0 up to RecordCount(), so an empty source gives an empty list.
    QStringList values;
    for (int row = 0; row < source->RecordCount(); ++row)
        values << source->value(row, field).toString();
    return values;
}

// Windows that delete themselves on closing are only destroyed once DeferredDelete events are
// sent. Sending them here destroys them now, so the QPointer window_ reads null, as the tests
// check after cmdExit and after an import.
void deleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each test gets a fresh temporary program folder from init(). cleanup() tears the windows down
// before the folder goes, so no window outlives the files it opened.
class TestLogoEditor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstOpeningCopiesTheShippedSetOnce();
    void groupRowShowsItsChannelsAndPositionsAreStored();
    void deleteChannelAndGroups();
    void deleteAllAndWithoutPng();
    void shippedSetCommands();
    void backupRoundTripKeepsTicks();
    void importSelectedLogos();
    void importNeedsATickedGroup();
    void nameTools_data();
    void nameTools();
    void toolsOnEmptyGridsDoNothing();
    void writeProtectedArchiveOpensForReading();

private:
    // The program folder holding settings, the main database and logo.mdb. It is reset last in
    // cleanup().
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    // Owned here and created once per test by openFromMenu(). It must outlive the editor, which is
    // built from a reference to it.
    std::unique_ptr<Glavna> main_;
    // The editor is created with new and deletes itself after closing. QPointer turns null once
    // that happens, which is how the tests see that it is gone.
    QPointer<Logo_Editor> window_;
    // It records the messages and errors both windows show, instead of displaying them. Both
    // windows hold a pointer to it. cleanup() resets main_ explicitly, because members are
    // destroyed in reverse order and this one would otherwise go before main_.
    window_kit::ScriptedPrompter prompter_;

    // Starts the main window and opens the editor through the "&Logo" menu.
    void openFromMenu();
    // press() runs the button's command directly, with no mouse event.
    void click(controls::Gumb* button) { button->press(); }
    void chooseGroup(const QString& group);
    void tick(const QString& group);
};

// Every test begins with a new folder and an empty prompter, so messages recorded earlier never
// leak into the next comparison.
void TestLogoEditor::init() {
    folder_ = std::make_unique<testing_support::TempProgramFolder>();
    QVERIFY(folder_->isValid());
    // An empty language file name is set before anything is shown. The literal English messages
    // compared in the tests depend on that starting state.
    Funkcije::Set_Language_File_Name(QString());
    prompter_ = window_kit::ScriptedPrompter();
}

// The editor is closed and its deferred deletion flushed while main_ still exists. Only then are
// the main window and the folder released, in that order.
void TestLogoEditor::cleanup() {
    if (window_)
        window_->close();
    deleteClosedWindows();
    main_.reset();
    folder_.reset();
}

// The main window and the signal connection are made only on the first call. A second opening then
// reuses them, instead of adding a second handler that would build two editors.
void TestLogoEditor::openFromMenu() {
    if (!main_) {
        main_ = std::make_unique<Glavna>();
        main_->Load();
        main_->setPrompter(&prompter_);
        main_->show();
        // What the program's window wiring does with the request.
        connect(main_.get(), &Glavna::logoEditorRequested, this, [this] {
            window_ = new Logo_Editor(*main_);
            window_->setPrompter(&prompter_);
            window_->show();
            QVERIFY(window_->Load());
        });
    }
    // Triggering the menu action emits the request synchronously in this thread. So window_ is
    // already set, and the main window hidden, when the checks after trigger() run.
    QAction* opener = main_->menuItem(QStringLiteral("mnuLogo_editor"));
    QVERIFY(opener->isEnabled());
    opener->trigger();
    QVERIFY(window_);
    QVERIFY(!main_->isVisible());
    // Lets the editor run whatever it queued while it was being shown and loaded.
    QCoreApplication::processEvents();
}

void TestLogoEditor::chooseGroup(const QString& group) {
    // The row is found by name in the group grid, and a name that is not there fails with the name
    // in the message.
    const int row = column(window_->Data2, QStringLiteral("Grupa")).indexOf(group);
    QVERIFY2(row >= 0, qPrintable(group));
    // Pending events run first, so a command queued by an earlier row change cannot fire after
    // this one.
    QCoreApplication::processEvents(); // row changes a command left pending
    // Setting the position to the row that is already current would bring no row change. In that
    // case the handler is called directly.
    if (row == window_->Data2->AbsolutePosition())
        window_->TDBGrid2_Row_Change(); // what a click on the current row amounts to
    else
        window_->Data2->setAbsolutePosition(row);
    // This waits until the channel grid's record source is bound to the chosen group, since its
    // first bound value is the group name.
    QTRY_COMPARE(window_->Data1->recordSource().values.value(0).toString(), group);
}

// Column 0 of the group grid is the tick column. The group is made current first, so the toggle
// hits its row.
void TestLogoEditor::tick(const QString& group) {
    chooseGroup(group);
    window_->TDBGrid2_Column_Toggle(0);
}

// The shipped set sits only in Logo_Orginal, so whatever the editor shows was copied from there on
// opening.
void TestLogoEditor::firstOpeningCopiesTheShippedSetOnce() {
    fill(QStringLiteral("Logo_Orginal"),
         QStringLiteral("Sport:Arena:a.png;News:CNN:c.png;Sport:Sky:s.png"));
    openFromMenu();
    // Groups come out once each and sorted, although the shipped rows list Sport first.
    QCOMPARE(column(window_->Data2, QStringLiteral("Grupa")),
             (QStringList{QStringLiteral("News"), QStringLiteral("Sport")}));
    // Straight after opening, the channel grid shows all 3 rows, not only those of one group.
    QCOMPARE(window_->Data1->RecordCount(), 3);
    // The footers count 2 groups and 3 channels.
    QVERIFY(window_->TDBGrid2->columnFooter(1).startsWith(QStringLiteral("( 2 ) ")));
    QVERIFY(window_->TDBGrid1->columnFooter(2).startsWith(QStringLiteral("( 3 ) ")));

    click(window_->cmdExit);
    deleteClosedWindows();
    QVERIFY(!window_);
    QVERIFY(main_->isVisible());
    // The second opening finds the user's archive and copies nothing more.
    openFromMenu();
    // Still 3 after reopening, not 6, so the copy did not run a second time.
    QCOMPARE(window_->Data1->RecordCount(), 3);
    QVERIFY(prompter_.errors.isEmpty());
}

void TestLogoEditor::groupRowShowsItsChannelsAndPositionsAreStored() {
    fill(QStringLiteral("Logo_User"),
         QStringLiteral("Sport:Sky:s.png;News:CNN:c.png;Sport:Arena:a.png"));
    openFromMenu();
    chooseGroup(QStringLiteral("Sport"));
    // Sport's channels come out sorted by name, Arena before Sky, although Sky was inserted first.
    QCOMPARE(column(window_->Data1, QStringLiteral("tvgname")),
             (QStringList{QStringLiteral("Arena"), QStringLiteral("Sky")}));
    window_->Data1->setAbsolutePosition(1);
    // Read_Ini is given "1" as its default, so this first check would pass even without a write.
    // The move back to 0 below is what shows that the position is stored.
    QTRY_COMPARE(INIhandling::Read_Ini(QStringLiteral("PozicijaK"), QStringLiteral("1"),
                                       Funkcije::Settings_File()),
                 QStringLiteral("1"));
    window_->Data1->setAbsolutePosition(0);
    QTRY_COMPARE(INIhandling::Read_Ini(QStringLiteral("PozicijaK"), QStringLiteral("1"),
                                       Funkcije::Settings_File()),
                 QStringLiteral("0"));
}

void TestLogoEditor::deleteChannelAndGroups() {
    fill(QStringLiteral("Logo_User"),
         QStringLiteral("A:a1:a.png;A:a2:a.png;B:b:b.png;C:c:c.png;D:d:d.png;E:e:e.png"));
    openFromMenu();
    // The current channel.
    chooseGroup(QStringLiteral("A"));
    // Within group A the rows sort as a1 then a2, so position 1 is a2. That is the channel that
    // must go.
    window_->Data1->setAbsolutePosition(1);
    click(window_->cmdChannel_delete);
    QCOMPARE(
        store::scalar(window_->logoDatabase(),
                      QStringLiteral("SELECT group_concat(TVGname) FROM Logo_User WHERE Grupa='A'"))
            .toString(),
        QStringLiteral("a1"));
    // No tick: the current group goes with its rows (the popup menu's Delete).
    chooseGroup(QStringLiteral("B"));
    // With no group ticked, the popup's Delete removes B, the current group, together with its
    // channel rows.
    window_->mnuDelete->trigger();
    QCOMPARE(column(window_->Data2, QStringLiteral("Grupa")),
             (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D"),
                          QStringLiteral("E")}));
    // Three ticked groups go, the current one stays; the ticks outlive the mode's end.
    window_->mnuMultiselect_group->trigger();
    QVERIFY(window_->multiselectMode());
    QVERIFY(window_->TDBGrid2->columnVisible(0));
    // The ticks are made while multiselect is on. They are then kept after it is turned off, and
    // they decide the delete instead of the current group D.
    tick(QStringLiteral("A"));
    tick(QStringLiteral("C"));
    tick(QStringLiteral("E"));
    window_->mnuDisable_multiselect->trigger();
    QVERIFY(!window_->multiselectMode());
    chooseGroup(QStringLiteral("D"));
    click(window_->cmdDelete_group);
    QCOMPARE(column(window_->Data2, QStringLiteral("Grupa")), QStringList{QStringLiteral("D")});
    QCOMPARE(store::scalar(window_->logoDatabase(),
                           QStringLiteral("SELECT group_concat(TVGname) FROM Logo_User"))
                 .toString(),
             QStringLiteral("d"));
    QVERIFY(prompter_.errors.isEmpty());
}

void TestLogoEditor::deleteAllAndWithoutPng() {
    fill(QStringLiteral("Logo_User"),
         QStringLiteral("G:a:logos/y.PNG;G:b:png/y.jpg;G:c:y.jpg;H:d:d.gif"));
    openFromMenu();
    // The expected rows show that a row survives when "png" appears anywhere in its Logo, in any
    // case. b survives through its folder name "png/", while c (.jpg) and d (.gif) go.
    click(window_->cmdBrisi_Brez_logotipa);
    QCOMPARE(prompter_.messages, QStringList{QStringLiteral("Finished !")});
    QCOMPARE(column(window_->Data1, QStringLiteral("tvgname")),
             (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    click(window_->cmdDelete_all_logos);
    QCOMPARE(window_->Data1->RecordCount(), 0);
    QCOMPARE(window_->Data2->RecordCount(), 0);
    // With both grids empty, the group menu is no longer offered.
    QVERIFY(!window_->groupMenuAvailable());
}

void TestLogoEditor::shippedSetCommands() {
    fill(QStringLiteral("Logo_User"), QStringLiteral("Mine:M:m.png"));
    openFromMenu();
    // Nothing shipped: both commands say so and keep the archive.
    click(window_->cmdChannel_undo2);
    window_->mnuImport_orginal_logo->trigger();
    const QString nothingShipped = Language::Text(QStringLiteral("Main"), 321);
    QCOMPARE(prompter_.messages, (QStringList{nothingShipped, nothingShipped}));
    QCOMPARE(window_->Data1->RecordCount(), 1);

    fill(QStringLiteral("Logo_Orginal"), QStringLiteral("Shipped:S:s.png"));
    prompter_.messages.clear();
    // The import of the shipped set adds to the user archive silently: Mine stays and Shipped
    // joins it, 2 rows.
    window_->mnuImport_orginal_logo->trigger();
    QVERIFY(prompter_.messages.isEmpty());
    QCOMPARE(window_->Data1->RecordCount(), 2);
    // The restore replaces the user archive with the shipped set, so only the one shipped row and
    // group remain.
    click(window_->cmdChannel_undo2);
    QCOMPARE(prompter_.messages, QStringList{QStringLiteral("Copy successfully restored !")});
    QCOMPARE(column(window_->Data2, QStringLiteral("Grupa")),
             QStringList{QStringLiteral("Shipped")});
    QCOMPARE(window_->Data1->RecordCount(), 1);
}

void TestLogoEditor::backupRoundTripKeepsTicks() {
    fill(QStringLiteral("Logo_User"), QStringLiteral("A:a:a.png;B:b:b.png"));
    openFromMenu();
    // An empty slot says so and changes nothing.
    click(window_->cmdLast_undo);
    QCOMPARE(prompter_.messages, QStringList{Language::Text(QStringLiteral("Main"), 322)});
    QCOMPARE(window_->Data1->RecordCount(), 2);

    window_->mnuMultiselect_group->trigger();
    tick(QStringLiteral("B"));
    prompter_.messages.clear();
    // The backup is taken while B is ticked. Everything is then deleted, so the restore alone must
    // bring back both the rows and the tick.
    click(window_->cmdSave2);
    click(window_->cmdDelete_all_logos);
    QCOMPARE(window_->Data2->RecordCount(), 0);
    click(window_->cmdLast_undo);
    QCOMPARE(prompter_.messages, (QStringList{QStringLiteral("Copy successfully made!"),
                                              QStringLiteral("Copy successfully restored !")}));
    // izberi is the tick column: A stays 0 and B comes back as 1.
    QCOMPARE(column(window_->Data2, QStringLiteral("izberi")),
             (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    QCOMPARE(window_->Data1->RecordCount(), 2);
}

void TestLogoEditor::importSelectedLogos() {
    // The playlist gets group P with three channels numbered 1 to 3, all of them already carrying
    // old.png.
    playlist_fixture::addGroups(Funkcije::Main_Database(), QStringLiteral("P:1"));
    int number = 0;
    for (const char* name : {"HBO 2", "HBO", "Kanal \"5\" 50%"}) {
        playlist_fixture::Channel channel;
        channel.grupa = QStringLiteral("P");
        channel.name = QString::fromUtf8(name);
        channel.tvgname = QString::fromUtf8(name);
        channel.logo = QStringLiteral("old.png");
        channel.broj = ++number;
        playlist_fixture::addChannel(Funkcije::Main_Database(), channel);
    }
    fill(QStringLiteral("Logo_User"),
         QStringLiteral("Movies:HBO:h1.png;Movies:HBO 2:h2.png;Other:kanal \"5\" 50%:k.png;"
                        "Unticked:HBO:never.png"));
    openFromMenu();
    window_->mnuMultiselect_group->trigger();
    tick(QStringLiteral("Movies"));
    tick(QStringLiteral("Other"));
    click(window_->cmdImport_Logo);
    // The count is of archive rows applied: two from Movies and one from Other.
    QCOMPARE(prompter_.messages, QStringList{QStringLiteral("3 Logos added successfully")});
    // Both HBO rows land on the first channel whose tvg-name begins with HBO.
    QSqlQuery logos = testing_support::mustRun(
        Funkcije::Main_Database(), QStringLiteral("SELECT logo FROM Playlist ORDER BY rowid"));
    QStringList after;
    while (logos.next())
        after << logos.value(0).toString();
    // Unlike the windowless import, this one replaces a logo that is already set. The first
    // channel keeps the later h2.png, HBO keeps old.png, and the third channel matches despite the
    // case, quotes and percent sign.
    QCOMPARE(after, (QStringList{QStringLiteral("h2.png"), QStringLiteral("old.png"),
                                 QStringLiteral("k.png")}));
    // A finished import closes the editor and shows the main window again.
    deleteClosedWindows();
    QVERIFY(!window_);
    QVERIFY(main_->isVisible());
}

void TestLogoEditor::importNeedsATickedGroup() {
    fill(QStringLiteral("Logo_User"), QStringLiteral("G:a:a.png"));
    openFromMenu();
    // With nothing ticked, the import only shows a message and the editor stays open.
    click(window_->cmdImport_Logo);
    QCOMPARE(prompter_.messages,
             QStringList{QStringLiteral("Please select group for import logos !")});
    QVERIFY(window_);
    QVERIFY(window_->isVisible());
}

void TestLogoEditor::nameTools_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replaceBy");
    QTest::addColumn<QString>("names");  // tvg-names before, "|" separated
    QTest::addColumn<QString>("after");  // tvg-names after, by group then name
    QTest::addColumn<QString>("groups"); // group names after

    // The four names alternate between the groups "4k uhd" and "super rtv sport" in nameTools.
    const QString names = QStringLiteral("hbo 2 hd|BBC NEWS|super rtv sport|Češká tv");
    // The expected names show that words of up to three letters are uppercased and longer ones get
    // only a capital first letter, so "NEWS" becomes "News" and "Češká" keeps its case. Group
    // names stay as they were.
    QTest::newRow("capitalize text") << "cmdCapitalize_channels"
                                     << ""
                                     << "" << names << "BBC News|HBO 2 HD|Super RTV Sport|Češká TV"
                                     << "4k uhd|super rtv sport";
    QTest::newRow("uppercase text") << "cmdUppercase_channels"
                                    << ""
                                    << "" << names << "BBC NEWS|HBO 2 HD|SUPER RTV SPORT|ČEŠKÁ TV"
                                    << "4k uhd|super rtv sport";
    // The group tools leave the channel names alone. Their capitalizing gives every word a capital
    // first letter and lowercases the rest, so "rtv" becomes "Rtv".
    QTest::newRow("capitalize groups")
        << "cmdCapitalize_text"
        << ""
        << "" << names << "BBC NEWS|hbo 2 hd|super rtv sport|Češká tv"
        << "4K Uhd|Super Rtv Sport";
    QTest::newRow("uppercase groups") << "cmdUpper_case_group"
                                      << ""
                                      << "" << names << "BBC NEWS|hbo 2 hd|super rtv sport|Češká tv"
                                      << "4K UHD|SUPER RTV SPORT";
    // "%" and "_" are matched as plain characters, not as SQL wildcards, so "ab" is left alone.
    // Every occurrence is replaced, so "a%_%_" turns into two copies of the quote pair. The quotes
    // in the replacement are stored as they stand.
    QTest::newRow("find and replace, literal and exact case") << "cmdZamijeniIme"
                                                              << "%_"
                                                              << "'\""
                                                              << "a%_b|A%_B|ab|a%_%_"
                                                              << "A'\"B|a'\"'\"|a'\"b|ab"
                                                              << "4k uhd|super rtv sport";
}

void TestLogoEditor::nameTools() {
    QFETCH(QString, tool);
    QFETCH(QString, find);
    QFETCH(QString, replaceBy);
    QFETCH(QString, names);
    QFETCH(QString, after);
    QFETCH(QString, groups);
    // The names alternate between two groups, so no tool is limited to the group shown.
    const QStringList list = names.split(QLatin1Char('|'));
    QString entries;
    for (int at = 0; at < list.size(); ++at)
        entries += (at % 2 ? QStringLiteral("super rtv sport:") : QStringLiteral("4k uhd:")) +
                   list[at] + QStringLiteral(":l.png;");
    fill(QStringLiteral("Logo_User"), entries);
    openFromMenu();
    chooseGroup(QStringLiteral("4k uhd"));
    window_->txtIme1->setText(find);
    window_->txtIme2->setText(replaceBy);
    click(window_->findChild<controls::Gumb*>(tool));
    // Each tool ends with exactly one text 20 and no error, and the window must end enabled.
    QCOMPARE(prompter_.messages, QStringList{Language::Text(QStringLiteral("Main"), 20)});
    QVERIFY(prompter_.errors.isEmpty());
    QVERIFY(window_->isEnabled());
    const QSqlDatabase logo = window_->logoDatabase();
    // The names are sorted by binary order, so a name starting with "Č" comes after every ASCII
    // one.
    QCOMPARE(store::scalar(logo, QStringLiteral("SELECT group_concat(TVGname, '|') FROM "
                                                "(SELECT TVGname FROM Logo_User ORDER BY TVGname "
                                                "COLLATE BINARY)"))
                 .toString(),
             after);
    QCOMPARE(column(window_->Data2, QStringLiteral("Grupa")).join(QLatin1Char('|')), groups);
    // A group and its rows keep equal names.
    QCOMPARE(store::scalar(logo, QStringLiteral("SELECT group_concat(Grupa, '|') FROM (SELECT "
                                                "DISTINCT Grupa COLLATE BINARY AS Grupa FROM "
                                                "Logo_User ORDER BY 1)"))
                 .toString(),
             groups);
    // Only the find-and-replace tool must leave its "text" box empty afterwards.
    QVERIFY(window_->txtIme1->text().isEmpty() || tool != QStringLiteral("cmdZamijeniIme"));
}

void TestLogoEditor::toolsOnEmptyGridsDoNothing() {
    openFromMenu();
    // None of the four case tools shows a message on empty grids, which the empty message list
    // checked below covers too.
    for (const char* tool : {"cmdCapitalize_channels", "cmdUppercase_channels",
                             "cmdCapitalize_text", "cmdUpper_case_group"})
        click(window_->findChild<controls::Gumb*>(QString::fromLatin1(tool)));
    // An empty "text" box does nothing and keeps "change to".
    window_->txtIme2->setText(QStringLiteral("kept"));
    click(window_->cmdZamijeniIme);
    QVERIFY(prompter_.messages.isEmpty());
    QCOMPARE(window_->txtIme2->text(), QStringLiteral("kept"));
    // With a text it runs although the grid is empty.
    window_->txtIme1->setText(QStringLiteral("x"));
    click(window_->cmdZamijeniIme);
    QCOMPARE(prompter_.messages, QStringList{Language::Text(QStringLiteral("Main"), 20)});
    QVERIFY(window_->txtIme1->text().isEmpty());
    QVERIFY(window_->txtIme2->text().isEmpty());
}

// The main window's imports read a write-protected logo.mdb; the editor shows it too, with
// every command that would write it disabled.
void TestLogoEditor::writeProtectedArchiveOpensForReading() {
    // This is written while logo.mdb can still be written.
    fill(QStringLiteral("Logo_User"), QStringLiteral("Sport:Sky:s.png;News:CNN:c.png"));
    {
        // Logo_Grupa is filled here as well, and the group grid below is expected to list exactly
        // these two groups. The block closes the file before it is protected.
        const store::LogoFile file;
        for (const char* group : {"News", "Sport"})
            QVERIFY(testing_support::mustExecute(
                file.database(),
                QStringLiteral("INSERT INTO Logo_Grupa (izberi, Grupa) VALUES (0, ?)"),
                {QString::fromLatin1(group)}));
    }
    const QString logo = folder_->file(QStringLiteral("logo.mdb"));
    // The file's bytes are saved before protection, so the final comparison shows that opening,
    // ticking and exiting wrote nothing.
    const QByteArray before = testing_support::fileBytes(logo);
    testing_support::WriteProtection protection(logo);
    // The test is skipped where the protection could not be applied, since an open that succeeded
    // could then prove nothing.
    if (!protection.active())
        QSKIP("this user can write any file, and files cannot be made immutable here");
    openFromMenu();
    QCOMPARE(prompter_.errors, QStringList());
    QCOMPARE(column(window_->Data2, QStringLiteral("Grupa")),
             (QStringList{QStringLiteral("News"), QStringLiteral("Sport")}));
    QCOMPARE(window_->Data1->RecordCount(), 2);
    for (controls::Gumb* writer :
         {window_->cmdChannel_undo2, window_->cmdSave2, window_->cmdLast_undo,
          window_->cmdDelete_group, window_->cmdDelete_all_logos, window_->cmdBrisi_Brez_logotipa,
          window_->cmdChannel_delete, window_->cmdCapitalize_text, window_->cmdUpper_case_group,
          window_->cmdCapitalize_channels, window_->cmdUppercase_channels, window_->cmdZamijeniIme})
        QVERIFY2(!writer->isEnabled(), qPrintable(writer->objectName()));
    QVERIFY(!window_->mnuMultiselect_group->isEnabled());
    QVERIFY(!window_->mnuImport_orginal_logo->isEnabled());
    QVERIFY(window_->cmdExit->isEnabled());
    // A tick still goes through without an error. The byte comparison at the end shows it reached
    // no file.
    tick(QStringLiteral("Sport"));
    QCOMPARE(prompter_.errors, QStringList());
    click(window_->cmdExit);
    deleteClosedWindows();
    QVERIFY(main_->isVisible());
    QCOMPARE(testing_support::fileBytes(logo), before);
}

QTEST_MAIN(TestLogoEditor)
#include "test_logo_editor.moc"
