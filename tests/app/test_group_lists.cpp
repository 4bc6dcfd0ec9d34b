// The group lists of the windows the main window opens, as the program wires them: each
// lists every group row in its own order (a Live and a VOD row of one name both, a group
// moved first where its number puts it, names in other scripts as they stand), stands on
// the group it opens on, and a choice made in its opened list is the entry chosen, also
// where two entries read alike. A window or group menu opened after a change of groups
// (made by a command, by another connection or by a restore) lists the groups the store now
// holds, never the list kept from before; one opened after a tick or a one-channel move lists
// them as they were.
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "app/windows.h"
#include "controls/data_source.h"
#include "editing/one_record.h"
#include "editing/session.h"
#include "playback/recording_player.h"
#include "store/database.h"
#include "store/language.h"
#include "store/load_snapshot.h"
#include "store/program_folder_lock.h"
#include "store/sql.h"
#include "window_kit/group_menu.h"
#include "window_kit/prompts/window_prompter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QSqlQuery>
#include <QtTest>

namespace fixture = playlist_fixture;

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// Only a visible window counts, so one that was closed but not yet deleted is not found; null when
// none matches.
QWidget* shownWindow(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && window->isVisible())
            return window;
    }
    return nullptr;
}

QStringList entries(const QComboBox* box) {
    QStringList texts;
    for (int entry = 0; entry < box->count(); ++entry)
        texts << box->itemText(entry);
    return texts;
}

// A failed query yields one entry naming the SQL, so a comparison fails and shows the query
// instead of matching an empty list.
QStringList namesInStore(const QString& sql) {
    QStringList names;
    QSqlQuery query(db());
    if (!query.exec(sql))
        return {QStringLiteral("failed: ") + sql};
    while (query.next())
        names << query.value(0).toString();
    return names;
}

using Step = std::function<void()>;

// QVERIFY2 inside a helper or lambda only returns from that function, so callers check
// QTest::currentTestFailed afterwards before going on.
void ok(const editing::Result& result) {
    QVERIFY2(result.ok, qPrintable(result.error));
}

// -1 when the query fails or finds no row.
qint64 rowidOf(const QString& sql) {
    QSqlQuery query(db());
    return query.exec(sql) && query.next() ? query.value(0).toLongLong() : -1;
}

// By kind, then by number; and by number alone.
const QStringList kByKind = {"İstanbul", "News", "Straße", "Кино", "News"};
// From init's numbers: İstanbul 1, News 2 (Live), Кино 3 (VOD), Straße 4, News 5 (VOD). By number
// that is İstanbul, News, Кино, Straße, News; by kind the Live rows 1, 2, 4 come before the VOD
// rows 3, 5.
const QStringList kByNumber = {"İstanbul", "News", "Кино", "Straße", "News"};

} // namespace

class TestGroupLists : public QObject {
    Q_OBJECT

private:
    // Built in init and reset in cleanup, so each test function starts with a fresh folder, lock
    // and windows.
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    std::unique_ptr<store::ProgramFolderLock> lock_;
    std::unique_ptr<app::Windows> windows_;
    window_kit::ScriptedPrompter prompter_;

    // Valid only between init and cleanup, while windows_ exists.
    Glavna& main() { return windows_->mainWindow(); }

    // Sending the posted DeferredDelete events destroys windows whose close scheduled their
    // deletion, so they no longer appear among the top-level widgets.
    void closeEveryOtherWindow() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != &main() && window->isVisible())
                window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        Funkcije::Set_Language_File_Name(QString());
        // An edited playlist: "İstanbul" moved first though added last, "News" a live and
        // a film group.
        fixture::addGroup(db(), QStringLiteral("News"), 2);
        fixture::addGroup(db(), QStringLiteral("Кино"), 3, QStringLiteral("VOD"));
        fixture::addGroup(db(), QStringLiteral("Straße"), 4);
        // Added fourth but numbered 1, so orders by number, then rowid, put it first while
        // insertion order would put it fourth.
        fixture::addGroup(db(), QStringLiteral("İstanbul"), 1);
        // A second "News" row of the other kind, so two entries of every list read alike.
        fixture::addGroup(db(), QStringLiteral("News"), 5, QStringLiteral("VOD"));
        fixture::addPlayableChannel(db(), QStringLiteral("İstanbul"), QStringLiteral("I1"), 1);
        fixture::addPlayableChannel(db(), QStringLiteral("News"), QStringLiteral("N1"), 2);
        fixture::addPlayableChannel(db(), QStringLiteral("Кино"), QStringLiteral("K1"), 3, false,
                                    QStringLiteral("VOD"));
        fixture::addPlayableChannel(db(), QStringLiteral("Straße"), QStringLiteral("S1"), 4);
        // F1 belongs to the VOD "News" row, so the two rows of one name hold different channels.
        fixture::addPlayableChannel(db(), QStringLiteral("News"), QStringLiteral("F1"), 5, false,
                                    QStringLiteral("VOD"));
        // Brings the groups' counts in line with the channels just added before any window reads
        // them.
        fixture::recountGroups(db());
        prompter_ = window_kit::ScriptedPrompter();
        // Every player the windows create is a RecordingPlayer.
        windows_ = std::make_unique<app::Windows>(
            [] { return std::make_unique<playback::RecordingPlayer>(); });
        main().setPrompter(&prompter_);
        lock_ = std::make_unique<store::ProgramFolderLock>();
        QVERIFY(windows_->start(*lock_));
    }
    void cleanup() {
        if (windows_)
            closeEveryOtherWindow();
        windows_.reset();
        lock_.reset();
        folder_.reset();
    }

    // "current" is where "Straße", the main window's group, stands in the list. With "All" first
    // it moves from 2 to 3; kByNumber puts it at 3; the group editor and the explorer stand on
    // their first entry.
    void listsShowEveryGroupRow_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("current");
        // The entry the user then chooses: the film group "News", last, not the live group
        // of that name before it; in the channel editor, whose lists keep in step by name
        // (its grid shows the channels of a name), the film group "Кино".
        QTest::addColumn<int>("target");
        QTest::newRow("channel editor") << "cmdEdit_Channels"
                                        << "Editor_Channels"
                                        << "ComboGroup" << kByKind << 2 << 3;
        QTest::newRow("channel editor, find list")
            << "cmdEdit_Channels"
            << "Editor_Channels"
            << "Combo_Group_Find" << QStringList{"All"} + kByKind << 3 << 4;
        QTest::newRow("group editor") << "cmdEdit_Groups"
                                      << "Editor_Groups"
                                      << "Combo_Grupa" << QStringList{""} + kByKind << 0 << 5;
        QTest::newRow("explorer, left") << "cmdChannel_Explorer"
                                        << "Channel_Explorer"
                                        << "ComboGroup" << kByKind << 0 << 4;
        QTest::newRow("explorer, right") << "cmdChannel_Explorer"
                                         << "Channel_Explorer"
                                         << "ComboGroup2" << kByKind << 0 << 4;
        QTest::newRow("EPG code window") << "mnuAdd_epg_url"
                                         << "EPG_Code"
                                         << "ComboGroup" << kByNumber << 3 << 4;
        QTest::newRow("EPG archive editor") << "mnuEPG_editor"
                                            << "EPG_Editor"
                                            << "ComboGroup" << kByNumber << 3 << 4;
        QTest::newRow("Edit channel") << "cmdChannel_edit"
                                      << "Edit_Channel"
                                      << "ComboGroup" << kByNumber << 3 << 4;
        QTest::newRow("link check") << "mnuCheck_broken_channels"
                                    << "Check_Validate"
                                    << "ComboGroup" << kByKind << 0 << 4;
        QTest::newRow("player") << "cmdPlay"
                                << "Player"
                                << "ComboGroup" << kByNumber << 3 << 4;
    }
    void listsShowEveryGroupRow() {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QString, list);
        QFETCH(QStringList, expected);
        QFETCH(int, current);
        QFETCH(int, target);
        // The main window on "Straße" and its channel, as a click on them leaves it.
        controls::DataSource* groups = main().Data2;
        // The last matching row wins; with no match the grid keeps its row and the check below
        // fails.
        for (int row = 0; row < groups->RecordCount(); ++row) {
            if (groups->value(row, QStringLiteral("grupa")).toString() == QStringLiteral("Straße"))
                groups->setAbsolutePosition(row);
        }
        // Lets the channel grid follow the group row before its channel is read.
        QCoreApplication::processEvents();
        QCOMPARE(main().Data1->field(QStringLiteral("name")).toString(), QStringLiteral("S1"));

        // A command is either a button or, failing that, a menu item of the main window.
        if (auto* button = main().findChild<controls::Gumb*>(command)) {
            button->press();
        } else {
            QAction* item = main().menuItem(command);
            QVERIFY(item);
            item->trigger();
        }
        QWidget* opened = shownWindow(window);
        QVERIFY2(opened, qPrintable(window));
        auto* box = opened->findChild<QComboBox*>(list);
        QVERIFY(box);
        QCOMPARE(entries(box), expected);
        QCOMPARE(box->currentIndex(), current);
        QCOMPARE(box->currentText(), expected.at(current));

        // The user opens the list and goes to the entry by the keys.
        QSignalSpy chosen(box, &QComboBox::activated);
        box->showPopup();
        QAbstractItemView* view = box->view();
        QTRY_VERIFY(view->isVisible());
        // Home goes to row 0, then one Down per step, so the row reached proves which of two
        // alike-reading entries is chosen.
        QTest::keyClick(view, Qt::Key_Home);
        for (int step = 0; step < target; ++step)
            QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex().row(), target);
        QTest::keyClick(view, Qt::Key_Return);
        // activated carries the chosen index, which must be the target and not the first entry of
        // the same text.
        QTRY_COMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), target);
        QCOMPARE(box->currentIndex(), target);
        QCOMPARE(box->currentText(), expected.at(target));
    }

    // Opens the window (none: the main window) and reads the list: a box's entries, or the
    // groups a menu offers.
    QStringList listShown(const QString& command, const QString& window, const QString& list) {
        QWidget* opened = &main();
        if (!command.isEmpty()) {
            // When neither a button nor a menu item has that name, nothing opens and shownWindow
            // decides.
            if (auto* button = main().findChild<controls::Gumb*>(command))
                button->press();
            else if (QAction* item = main().menuItem(command))
                item->trigger();
            opened = shownWindow(window);
        }
        // Returning a line that names the window makes the comparison fail with a readable list
        // instead of crashing.
        if (!opened)
            return {QStringLiteral("not opened: ") + window};
        if (auto* box = opened->findChild<QComboBox*>(list))
            return entries(box);
        // A menu's groups are read from the GroupMenu it holds, not from its action texts.
        auto* menu = opened->findChild<QMenu*>(list);
        auto* groups = menu ? menu->findChild<window_kit::GroupMenu*>() : nullptr;
        if (!groups)
            return {QStringLiteral("no list: ") + list};
        return groups->listedGroups();
    }

    void listsFollowAChangeOfGroups_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("order");   // how the store lists the groups
        QTest::addColumn<bool>("blankFirst"); // an empty entry for no group before them
        QTest::addColumn<Step>("prepare");    // before the list is first shown
        QTest::addColumn<Step>("change");

        // The rowid tiebreak keeps two groups of one number in the order they were added.
        const QString byKind = QStringLiteral("SELECT grupa FROM Grupa ORDER BY type, broj, rowid");
        const QString byNumber = QStringLiteral("SELECT grupa FROM Grupa ORDER BY broj, rowid");
        struct Shown {
            const char* name;
            QString command, window, list, order;
            bool blankFirst = false;
        };
        // Seven lists, each crossed with seven changes below, give 49 rows.
        const QList<Shown> lists = {
            {"channel editor", "cmdEdit_Channels", "Editor_Channels", "ComboGroup", byKind},
            {"explorer", "cmdChannel_Explorer", "Channel_Explorer", "ComboGroup", byKind},
            {"explorer's copy menu", "cmdChannel_Explorer", "Channel_Explorer", "mnuCopy_to_group",
             byNumber},
            {"group editor", "cmdEdit_Groups", "Editor_Groups", "Combo_Grupa", byKind, true},
            {"search window's move menu", "cmdChannel_find", "Poisci_Kanal", "mnuMoveToGroup",
             byNumber},
            {"EPG archive editor", "mnuEPG_editor", "EPG_Editor", "ComboGroup", byNumber},
            {"main window's move menu", "", "", "mnuMoveToGroupMenu", byKind},
        };
        const Step nothing = [] {};
        struct Change {
            const char* name;
            Step prepare, change;
        };
        const QList<Change> changes = {
            {"renamed", nothing,
             [] {
                 ok(editing::renameGroup(db(), QStringLiteral("Straße"),
                                         QStringLiteral("İSTANBUL \u0414\u0440\u0443\u0433")));
             }},
            {"added", nothing,
             [] {
                 ok(editing::addGroup(db(), QStringLiteral("\ufeffНово"), QStringLiteral("VOD")));
             }},
            {"deleted", nothing,
             [] {
                 ok(editing::Session(db()).deleteGroups(
                     {rowidOf(QStringLiteral("SELECT rowid FROM Grupa WHERE grupa = 'Кино'"))}));
             }},
            {"renamed by another connection", nothing,
             [] {
                 {
                     // The handle lives in a block so no copy of the connection is in use when it
                     // is closed by name.
                     QSqlDatabase other =
                         store::openConnection(Funkcije::Database_Path(), QStringLiteral("other"));
                     QVERIFY(store::execute(other,
                                            QStringLiteral("UPDATE Grupa SET grupa = 'Elsewhere' "
                                                           "WHERE grupa = 'İstanbul'")));
                 }
                 store::closeConnection(QStringLiteral("other"));
             }},
            {"restored from the load snapshot",
             [] {
                 // The group "Later" is added after the backup, so the first list shows it and the
                 // restore then changes the groups.
                 QVERIFY(store::Backup(db()));
                 ok(editing::addGroup(db(), QStringLiteral("Later"), QStringLiteral("Live")));
             },
             [] { ok(editing::Session(db()).restoreLoadSnapshot()); }},
            {"a channel ticked", nothing,
             [] {
                 // A tick changes no group row, so the list must be the same before and after.
                 QVERIFY(store::execute(db(), QStringLiteral("UPDATE Playlist SET izberi = 1 "
                                                             "WHERE name = 'N1'")));
             }},
            {"a channel moved", nothing,
             [] {
                 // Moving one channel into an existing group changes no group row either.
                 ok(editing::Session(db()).moveChannelsToGroup(
                     {rowidOf(QStringLiteral("SELECT rowid FROM Playlist WHERE name = 'S1'"))},
                     QStringLiteral("Кино")));
             }},
        };
        for (const Shown& shown : lists) {
            for (const Change& change : changes) {
                QTest::addRow("%s, %s", shown.name, change.name)
                    << shown.command << shown.window << shown.list << shown.order
                    << shown.blankFirst << change.prepare << change.change;
            }
        }
    }
    void listsFollowAChangeOfGroups() {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QString, list);
        QFETCH(QString, order);
        QFETCH(bool, blankFirst);
        QFETCH(Step, prepare);
        QFETCH(Step, change);

        // Runs before the first read so the list shown first already holds what the prepare step
        // stored.
        prepare();
        if (QTest::currentTestFailed())
            return;
        // Menus are built from the store after prepare, as they would be after a command.
        main().rebuildGroupMenus();
        const QStringList blank = blankFirst ? QStringList{QString()} : QStringList();
        const QStringList before = listShown(command, window, list);
        QCOMPARE(before, blank + namesInStore(order));
        // Closing the window makes the next listShown open it again; the main window is shown
        // because tool windows hide it.
        closeEveryOtherWindow();
        main().show();

        change();
        if (QTest::currentTestFailed())
            return;
        // What every command that changes groups does at its end.
        main().rebuildGroupMenus();
        // Expected list is read from the store after the change, so a window holding its earlier
        // list fails.
        const QStringList after = blank + namesInStore(order);
        QCOMPARE(listShown(command, window, list), after);
    }

    // The grids of group rows show them in the lists' order too.
    void groupGridsByKindThenNumber() {
        QStringList shown;
        for (int row = 0; row < main().Data2->RecordCount(); ++row)
            shown << main().Data2->value(row, QStringLiteral("grupa")).toString();
        // The main window's group grid shows the rows in kByKind's order.
        QCOMPARE(shown, kByKind);

        main().findChild<controls::Gumb*>(QStringLiteral("cmdEdit_Groups"))->press();
        QWidget* opened = shownWindow(QStringLiteral("Editor_Groups"));
        QVERIFY(opened);
        QStringList kinds;
        shown.clear();
        // The first data source with as many rows as there are groups is taken as the editor's
        // group grid; the others are skipped.
        for (auto* source : opened->findChildren<controls::DataSource*>()) {
            if (source->RecordCount() != kByKind.size())
                continue;
            for (int row = 0; row < source->RecordCount(); ++row) {
                shown << source->value(row, QStringLiteral("grupa")).toString();
                kinds << source->value(row, QStringLiteral("type")).toString();
            }
            break;
        }
        QCOMPARE(shown, kByKind);
        // Live rows come before VOD rows, matching the type-first order.
        QCOMPARE(kinds, QStringList({"Live", "Live", "Live", "VOD", "VOD"}));
    }
};

QTEST_MAIN(TestGroupLists)
#include "test_group_lists.moc"
