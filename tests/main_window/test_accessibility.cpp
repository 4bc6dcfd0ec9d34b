// What a screen reader hears of the main window and of the language window, read through
// the accessibility interfaces the window system's bridge reads: each of the 24 language
// buttons is named by its language, a button with a caption by the caption it shows (its
// tooltip describes it), and every tick cell of both grids is a box that is ticked or not.
#include "road_support.h"
#include "support/grid_clicks.h"
#include "support/playlist_fixture.h"
#include "support/shown_window.h"

#include "main_window/language_window.h"
#include "store/language.h"
#include "store/settings.h"

#include <QAccessible>
#include <QApplication>
#include <QSet>
#include <QTableView>
#include <QtTest>

namespace {

QString spoken(QObject* object, QAccessible::Text kind = QAccessible::Name) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(kind) : QStringLiteral("<no interface>");
}

main_window::Language* openLanguageWindow() {
    return testing_support::shownWindow<main_window::Language>();
}

// "name:ticked" or "name:not ticked" for every row of a grid, as its tick cells tell it;
// "name:no box" for a cell that does not read as a check box (role and state: the window
// system's bridge sends no "checkable", so an unticked box is told by its role alone).
QString heardTicks(controls::DataGrid* grid, controls::DataSource* source, const char* field) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid->view());
    if (!table || !table->tableInterface())
        return QStringLiteral("<no table>");
    QStringList heard;
    for (int row = 0; row < source->RecordCount(); ++row) {
        QAccessibleInterface* cell = table->tableInterface()->cellAt(row, 0);
        const QString name = source->value(row, QString::fromLatin1(field)).toString();
        if (!cell || cell->role() != QAccessible::CheckBox || !cell->state().checkable)
            heard << name + QStringLiteral(":no box");
        else
            heard << name + (cell->state().checked ? QStringLiteral(":ticked")
                                                   : QStringLiteral(":not ticked"));
    }
    return heard.join(QLatin1Char(' '));
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        Funkcije::Set_Language_File_Name(QString());
        Funkcije::Update_Language_File();
    }
    void cleanup() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        folder_.reset();
    }

    // Opened from the main window's menu: 24 buttons that all show "Select", each named
    // with the language of its row, so a screen reader can tell them apart.
    void languageButtonsAreNamedByTheirLanguage() {
        road::Window window;
        window.glavna.show();
        window.glavna.menuItem(QStringLiteral("mnuSelectLanguage"))->trigger();
        main_window::Language* chooser = openLanguageWindow();
        QVERIFY(chooser);
        QSet<QString> names;
        for (const main_window::Language::Row& row : main_window::Language::rows()) {
            controls::Gumb* button = chooser->cmdSelect.value(row.button);
            QVERIFY(button);
            QCOMPARE(button->Caption(), QStringLiteral("Select"));
            QCOMPARE(spoken(button), QStringLiteral("Select ") + QString::fromLatin1(row.name));
            names << spoken(button);
        }
        QCOMPARE(names.size(), 24);
        chooser->close();
    }

    // A button that shows a caption is named by it, in every language; its tooltip, which
    // says more, is its description. A picture button is named by its tooltip.
    void captionedButtonsAreNamedAsShown_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("expected"); // name | description per button
        QTest::newRow("English") << QStringLiteral("English.lng")
                                 << QStringList{"Groups|Edit all groups",
                                                "Channels|Edit all channels",
                                                "Explorer|Channel explorer", "|Open playlist"};
        QTest::newRow("German") << QStringLiteral("Test.lng")
                                << QStringList{"Gruppen|Alle Gruppen", "Kanäle|Kanal-Editor",
                                               "Explorer|Kanal-Explorer", "|Playliste öffnen"};
    }
    void captionedButtonsAreNamedAsShown() {
        QFETCH(QString, language);
        QFETCH(QStringList, expected);
        playlist_fixture::writeLanguage(folder_->file(QStringLiteral("Test.lng")),
                                        {{"Main/2", "Playliste %C3%B6ffnen"},
                                         {"Main/116", "Gruppen"},
                                         {"Main/117", "Kanäle"},
                                         {"Main/81", "Kanal-Editor"},
                                         {"Main/159", "Kanal-Explorer"},
                                         {"Add_group/4", "Alle Gruppen"}});
        QVERIFY(QFile::exists(folder_->file(language)));
        Settings::Write_Language_Name(language); // what start-up reads
        road::Window window;
        QStringList heard;
        for (controls::Gumb* button : {window.glavna.cmdEdit_Groups, window.glavna.cmdEdit_Channels,
                                       window.glavna.cmdChannel_Explorer, window.glavna.cmdOpen}) {
            const QString name = spoken(button);
            // A picture button: its name is its tooltip, said once.
            if (button->Caption().isEmpty())
                heard << QLatin1Char('|') + name;
            else
                heard << name + QLatin1Char('|') + spoken(button, QAccessible::Description);
        }
        QCOMPARE(heard, expected);
    }

    // Both grids are named by what their footers count, in the language shown: the table a
    // screen reader walks and the grid around it. A language file without those texts
    // leaves the design's words.
    void gridsAreNamedByWhatTheyCount_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts"); // key=value lines of [Main]
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("channels");
        QTest::newRow("English") << QStringLiteral("English.lng") << QStringList()
                                 << QStringLiteral("Groups") << QStringLiteral("Channels");
        QTest::newRow("German") << QStringLiteral("Test.lng")
                                << QStringList{"116=Gruppen", "117=Kanäle"}
                                << QStringLiteral("Gruppen") << QStringLiteral("Kanäle");
        QTest::newRow("Turkish, padded")
            << QStringLiteral("Test.lng") << QStringList{"116= Gruplar ", "117=Kanallar İ"}
            << QStringLiteral("Gruplar") << QStringLiteral("Kanallar İ");
        QTest::newRow("texts missing") << QStringLiteral("Test.lng") << QStringList{"2=Öffnen"}
                                       << QStringLiteral("Groups") << QStringLiteral("Channels");
    }
    void gridsAreNamedByWhatTheyCount() {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        QFETCH(QString, groups);
        QFETCH(QString, channels);
        QMap<QString, QString> entries;
        for (const QString& text : texts)
            entries.insert(QStringLiteral("Main/") + text.section(u'=', 0, 0),
                           text.section(u'=', 1));
        if (!entries.isEmpty())
            playlist_fixture::writeLanguage(folder_->file(QStringLiteral("Test.lng")), entries);
        Settings::Write_Language_Name(language);
        playlist_fixture::fillRegular(Funkcije::Main_Database(), 2, 2);
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        road::settle();
        QCOMPARE(spoken(w.TDBGrid2->view()), groups);
        QCOMPARE(spoken(w.TDBGrid2), groups);
        QCOMPARE(spoken(w.TDBGrid1->view()), channels);
        QCOMPARE(spoken(w.TDBGrid1), channels);
        QCOMPARE(QAccessible::queryAccessibleInterface(w.TDBGrid1->view())->role(),
                 QAccessible::Table);
    }

    // Both grids in their tick modes: every tick cell reads as a box, ticked or not, and
    // says which.
    void tickCellsReadAsBoxesTickedOrNot() {
        playlist_fixture::fillRegular(Funkcije::Main_Database(), 3, 3);
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.menuItem(QStringLiteral("mnuMultiselect_delete_groups"))->trigger();
        road::settle();
        QVERIFY(w.TDBGrid2->columnVisible(0));
        // The click on a group's box also makes it the group shown.
        QVERIFY(grid_clicks::clickTickBox(w.TDBGrid2, 2));
        w.menuItem(QStringLiteral("mnuMultiselect_delete_channels"))->trigger();
        road::settle();
        QVERIFY(w.TDBGrid1->columnVisible(0));
        QVERIFY(grid_clicks::clickTickBox(w.TDBGrid1, 0));

        QCOMPARE(heardTicks(w.TDBGrid2, w.Data2, "grupa"),
                 QStringLiteral("Group 1:not ticked Group 2:not ticked Group 3:ticked"));
        QCOMPARE(heardTicks(w.TDBGrid1, w.Data1, "name"),
                 QStringLiteral("Group 3 ch 1:ticked Group 3 ch 2:not ticked "
                                "Group 3 ch 3:not ticked"));
        // Beside the boxes, a channel's name reads as the plain cell it is.
        QAccessibleInterface* channels = QAccessible::queryAccessibleInterface(w.TDBGrid1->view());
        const int nameColumn = w.Data1->model()->columns().indexOf(QStringLiteral("name"));
        QAccessibleInterface* name = channels->tableInterface()->cellAt(1, nameColumn);
        QVERIFY(name);
        QCOMPARE(name->role(), QAccessible::Cell);
        QCOMPARE(name->text(QAccessible::Name), QStringLiteral("Group 3 ch 2"));
    }

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
