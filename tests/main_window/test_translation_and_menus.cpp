// Translation of the main window and the group-name menus.
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "main_window/glavna.h"
#include "store/database.h"
#include "store/ini_handling.h"
#include "window_kit/texts.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// Each test writes the language choice into Settings.ini and only then builds a Glavna on the
// stack, so Load sees the choice.
class TestTranslationAndMenus : public QObject {
    Q_OBJECT
private slots:
    // A new folder for each test keeps the language choice and database of one test out of the
    // next.
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
    }
    void cleanup() { folder_.reset(); }

    // With no language chosen, the designed captions stay. cmdOpen has no tooltip, and
    // cmdChannel_undo2 keeps its designed tooltip with one space on each side while its accessible
    // name is bare.
    void noLanguageKeepsDesignCaptions() {
        chooseLanguage(QString());
        Glavna window;
        window.Load();
        QCOMPARE(window.menuItem(QStringLiteral("mnuFile"))->text(), QStringLiteral("&File"));
        QCOMPARE(window.menuItem(QStringLiteral("mnuAdd_group2"))->text(),
                 QStringLiteral("Add group"));
        QCOMPARE(window.menuItem(QStringLiteral("mnuAddGroup"))->text(),
                 QStringLiteral("Add Group"));
        QCOMPARE(window.cmdEdit_Groups->Caption(), QStringLiteral("Groups"));
        QCOMPARE(window.Frame7->title(), QStringLiteral("channel tools"));
        QVERIFY(window.cmdOpen->toolTip().isEmpty());
        QCOMPARE(window.cmdChannel_undo2->toolTip(), QStringLiteral(" Restore original playlist "));
        QCOMPARE(window.cmdChannel_undo2->accessibleName(),
                 QStringLiteral("Restore original playlist"));
    }

    void languageFileGivesCaptionsAndPaddedTooltips() {
        // File values may be percent-encoded, as the Main/2 entry shows against its expected
        // caption "Playliste öffnen".
        playlist_fixture::writeLanguage(folder_->file(QStringLiteral("Test.lng")),
                                        {{"Main/1", "&Datei"},
                                         {"Main/2", "Playliste %C3%B6ffnen"},
                                         {"Main/11", "Gruppe hinzufügen"},
                                         {"Main/116", "Gruppen"},
                                         {"Main/117", "Kanäle"},
                                         {"Main/81", "Kanal-Editor"},
                                         {"Main/119", "Kanal-Werkzeuge"},
                                         {"Main/30", "Kanalname"},
                                         {"Add_group/4", "Alle Gruppen"},
                                         {"Channel/3", "Abbrechen"},
                                         {"Channel/6", "Wiederherstellen"}});
        chooseLanguage(QStringLiteral("Test.lng"));
        Glavna window;
        window.Load();
        auto text = [&](const char* name) {
            return window.menuItem(QString::fromLatin1(name))->text();
        };
        QCOMPARE(text("mnuFile"), QStringLiteral("&Datei"));
        QCOMPARE(text("mnuOdpriPlaylisto"), QStringLiteral("Playliste öffnen"));
        // Translated tooltips get two spaces on each side, while the accessible name holds the
        // bare text.
        QCOMPARE(window.cmdOpen->toolTip(), QStringLiteral("  Playliste öffnen  "));
        QCOMPARE(window.cmdOpen->accessibleName(), QStringLiteral("Playliste öffnen"));
        QCOMPARE(text("mnuAddGroup"), QStringLiteral("Gruppe hinzufügen"));
        // Two menu items share the key Main/11, and Add_group/4 supplies both a menu item and the
        // cmdEdit_Groups tooltip.
        QCOMPARE(text("mnuAdd_group2"), QStringLiteral("Gruppe hinzufügen"));
        QCOMPARE(text("mnuEdit_all_groups"), QStringLiteral("Alle Gruppen"));
        QCOMPARE(window.cmdEdit_Groups->toolTip(), QStringLiteral("  Alle Gruppen  "));
        QCOMPARE(window.cmdEdit_Groups->Caption(), QStringLiteral("Gruppen"));
        QCOMPARE(window.cmdEdit_Channels->Caption(), QStringLiteral("Kanäle"));
        QCOMPARE(window.cmdEdit_Channels->toolTip(), QStringLiteral("  Kanal-Editor  "));
        QCOMPARE(window.cmdStop_Find->Caption(), QStringLiteral("Abbrechen"));
        QCOMPARE(window.Frame7->title(), QStringLiteral("Kanal-Werkzeuge"));
        QCOMPARE(window.Frame8->title(), QStringLiteral("Wiederherstellen"));
        // Keys the file lacks give empty captions and blank tooltips; the command remains.
        QCOMPARE(text("mnuIzhod"), QString());
        QVERIFY(window.menuItem(QStringLiteral("mnuIzhod"))->isEnabled());
        QCOMPARE(window.cmdSave->toolTip(), QStringLiteral("    "));
        QCOMPARE(window.Frame5->title(), QString());
        // Never translated.
        QCOMPARE(text("mnuExtra"), QStringLiteral("&EPG"));
        QCOMPARE(text("mnuSelect_all2"), QStringLiteral("Select all"));
        QCOMPARE(window.cmdChannel_Explorer->Caption(), QStringLiteral("Explorer"));
        QCOMPARE(window.cmdZac_G->Caption(), QStringLiteral("I<"));
        // The grids were laid out again with the language's texts; the group grid's stay.
        QCOMPARE(window.TDBGrid1->columnCaption(2), QStringLiteral("Kanalname"));
        QCOMPARE(window.TDBGrid1->columnFooter(2), QStringLiteral("( 0 ) Kanäle"));
        QCOMPARE(window.TDBGrid2->columnCaption(1), QStringLiteral("Group name"));

        // A second translation gives the same window.
        window.Prevedi();
        QCOMPARE(text("mnuFile"), QStringLiteral("&Datei"));
        QCOMPARE(window.cmdOpen->toolTip(), QStringLiteral("  Playliste öffnen  "));
    }

    // A chosen language whose file does not ship: the window reads English.lng instead of
    // losing its captions, the Language menu and Exit among them.
    void missingLanguageFileReadsEnglish() {
        // The chosen file does not exist, so English captions are shown, yet languageFileName
        // keeps reporting the chosen name.
        chooseLanguage(QStringLiteral("Nowhere.lng"));
        Glavna window;
        window.Load();
        auto text = [&](const char* name) {
            return window.menuItem(QString::fromLatin1(name))->text();
        };
        QCOMPARE(text("mnuFile"), QStringLiteral("&File"));
        QCOMPARE(text("mnuLanguage"), QStringLiteral("&Language"));
        QCOMPARE(text("mnuSelectLanguage"), QStringLiteral("Select language"));
        QCOMPARE(text("mnuIzhod"), QStringLiteral("Exit"));
        QCOMPARE(window.cmdOpen->toolTip(), QStringLiteral("  Open playlist  "));
        QCOMPARE(window_kit::languageFileName(), QStringLiteral("Nowhere.lng"));
    }

    // Groups are listed by kind and then number: Rock & Roll (Live, 2), Mixed (Live, 3), Zeta
    // (VOD, 1), Mixed (VOD, 4). Mixed appears once for each kind.
    void groupMenus() {
        const QSqlDatabase db = Funkcije::Main_Database();
        playlist_fixture::fill(db,
                               {{QStringLiteral("Zeta"), QStringLiteral("VOD"), 1},
                                {QStringLiteral("Rock & Roll"), QStringLiteral("Live"), 2},
                                {QStringLiteral("Mixed"), QStringLiteral("Live"), 3},
                                {QStringLiteral("Mixed"), QStringLiteral("VOD"), 4}},
                               {});
        Glavna window;
        window.Load();
        const QStringList expected{QStringLiteral("Rock & Roll"), QStringLiteral("Mixed"),
                                   QStringLiteral("Zeta"), QStringLiteral("Mixed")};
        for (int i = 0; i < 4; ++i) {
            // Each of the four group menus holds "..." followed by one item per group. The raw
            // name is kept in data(), while the text doubles "&" so Qt shows it instead of making
            // a shortcut.
            const QList<QAction*> items = window.groupMenuItems(Glavna::GroupArray(i));
            QCOMPARE(items.size(), 5);
            QCOMPARE(items.at(0)->text(), QStringLiteral("..."));
            for (int k = 1; k <= 4; ++k)
                QCOMPARE(items.at(k)->data().toString(), expected.at(k - 1));
            QCOMPARE(items.at(1)->text(), QStringLiteral("Rock && Roll")); // shows one "&"
        }
        QCOMPARE(window.mnuMoveToGroupMenu->actions().size(), 5);

        // Triggering the first group item emits its position among the items (1) and the group's
        // raw name, with a single "&".
        QSignalSpy chosen(&window, &Glavna::groupItemClicked);
        window.groupMenuItems(Glavna::GroupArray::mnuxxxCopy2).at(1)->trigger();
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(1).toInt(), 1);
        QCOMPARE(chosen.at(0).at(2).toString(), QStringLiteral("Rock & Roll"));

        // A rebuild on an empty table leaves "..." alone. (Start-up opened a new connection.)
        playlist_fixture::fill(Funkcije::Main_Database(), {}, {});
        window.Kreiraj_Meni();
        for (int i = 0; i < 4; ++i) {
            const QList<QAction*> items = window.groupMenuItems(Glavna::GroupArray(i));
            QCOMPARE(items.size(), 1);
            QCOMPARE(items.at(0)->text(), QStringLiteral("..."));
        }
    }

    // Qt's own dialogs speak the chosen language where Qt has it, and English again when
    // the language has none or its file is missing.
    void messageBoxButtonsFollowTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("yes");
        QTest::newRow("German") << "Germany.lng"
                                << "&Ja";
        QTest::newRow("Czech") << "Czech.lng"
                               << "&Ano";
        QTest::newRow("no Qt texts") << "Srbski.lng"
                                     << "&Yes";
        QTest::newRow("file missing") << "Nowhere.lng"
                                      << "&Yes";
        QTest::newRow("English") << "English.lng"
                                 << "&Yes";
    }
    void messageBoxButtonsFollowTheLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, yes);
        // Start from another language, so a change back is seen too.
        chooseLanguage(QStringLiteral("French.lng"));
        {
            Glavna first;
            first.Load();
        }
        chooseLanguage(language);
        Glavna window;
        window.Load();
        // QMessageBox builds its standard button texts from the Qt translation installed at that
        // moment.
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), yes);
    }

private:
    // Writes key 1 of the Jezik section straight into the folder's Settings.ini, which is where
    // Load reads the chosen language from.
    void chooseLanguage(const QString& name) {
        INIhandling::Write_Ini(QStringLiteral("Jezik"), QStringLiteral("1"), name,
                               folder_->file(QStringLiteral("Settings.ini")));
    }
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

QTEST_MAIN(TestTranslationAndMenus)
#include "test_translation_and_menus.moc"
