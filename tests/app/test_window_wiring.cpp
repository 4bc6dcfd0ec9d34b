// The program's window wiring (app::Windows) as the editor runs it: every opener of the main
// window opens its window on the main window's group, the player and the slot dialogs open
// over the window that asked, and closing a window gives its opener back refreshed.
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "app/windows.h"
#include "main_window/shared_state.h"
#include "playback/player_window.h"
#include "playback/recording_player.h"
#include "store/database.h"
#include "store/language.h"
#include "store/program_folder_lock.h"
#include "store/sql.h"
#include "window_kit/prompts/window_prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScreen>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace fixture = playlist_fixture;

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// The shown top-level window of that name, if any.
QWidget* shownWindow(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && window->isVisible())
            return window;
    }
    return nullptr;
}

// What a user's click on a main window's command does: its button, else its menu item.
void useCommand(Glavna& main, const QString& name) {
    if (auto* button = main.findChild<controls::Gumb*>(name)) {
        QVERIFY2(button->isEnabled(), qPrintable(name));
        button->press();
        return;
    }
    QAction* item = main.menuItem(name);
    QVERIFY2(item, qPrintable(name));
    // Some of these items are hidden in the menus; a hidden item is triggered from code.
    item->setEnabled(true);
    item->trigger();
}

// The modal dialog a command opens, read and closed as soon as it shows: its name and the
// window it is owned by.
struct ModalSeen {
    QString name;
    QString owner;
    CallerForm caller = CallerForm::Glavna;
};

// Waits (the command may pump events before it opens the dialog) for the first modal
// dialog to show, notes it and closes it.
void closeNextModal(ModalSeen& seen, QObject* context) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, poll, [&seen, poll] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen.name = modal->objectName();
        seen.owner =
            modal->parentWidget() ? modal->parentWidget()->window()->objectName() : QString();
        seen.caller = Caller_Form;
        modal->close();
        poll->deleteLater();
    });
    poll->start(10);
}

// The grids of `window` whose rows start with a record-selector column, by name.
QStringList gridsWithSelectors(QWidget* window) {
    // Laid out as on screen.
    QCoreApplication::processEvents();
    QStringList names;
    for (controls::DataGrid* grid : window->findChildren<controls::DataGrid*>()) {
        if (!grid->isVisibleTo(window))
            continue;
        // What the user sees: the rows start right at the grid's left edge, or after the
        // selector column.
        const bool shown = grid->view()->viewport()->geometry().left() > grid->view()->frameWidth();
        if (shown)
            names << grid->objectName();
        // The setting says what is seen.
        if (shown != grid->recordSelectors())
            names << grid->objectName() + QStringLiteral(" (setting differs)");
    }
    names.sort();
    return names;
}

} // namespace

class TestWindowWiring : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    std::unique_ptr<store::ProgramFolderLock> lock_;
    std::unique_ptr<app::Windows> windows_;
    window_kit::ScriptedPrompter prompter_;

    Glavna& main() { return windows_->mainWindow(); }

    // The main window's group grid on `group`, as a click on its row leaves it.
    void showGroup(const QString& group) {
        controls::DataSource* groups = main().Data2;
        for (int row = 0; row < groups->RecordCount(); ++row) {
            if (groups->value(row, QStringLiteral("grupa")).toString() == group)
                groups->setAbsolutePosition(row);
        }
        QCoreApplication::processEvents();
        QCOMPARE(groups->field(QStringLiteral("grupa")).toString(), group);
    }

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
        // A played-with store: "Sport" moved first, "Kids" holds names in other scripts.
        fixture::addGroups(db(), QStringLiteral("Sport:1 News:2 Kids:3"));
        fixture::addPlayableChannel(db(), QStringLiteral("Sport"), QStringLiteral("S1"), 5);
        fixture::addPlayableChannel(db(), QStringLiteral("News"), QStringLiteral("N1"), 1);
        fixture::addPlayableChannel(db(), QStringLiteral("News"), QStringLiteral("N2"), 2);
        fixture::addPlayableChannel(db(), QStringLiteral("Kids"), QStringLiteral("İstanbul"), 3);
        fixture::addPlayableChannel(db(), QStringLiteral("Kids"), QStringLiteral("Сказка"), 4);
        fixture::recountGroups(db());
        prompter_ = window_kit::ScriptedPrompter();
        windows_ = std::make_unique<app::Windows>(
            [] { return std::make_unique<playback::RecordingPlayer>(); });
        main().setPrompter(&prompter_);
        lock_ = std::make_unique<store::ProgramFolderLock>();
        QVERIFY(windows_->start(*lock_));
        QVERIFY(main().isVisible());
    }
    void cleanup() {
        if (windows_)
            closeEveryOtherWindow();
        windows_.reset();
        lock_.reset();
        folder_.reset();
    }

    // Each command of the main window opens its own window, over the group the main window
    // shows where the window works on one group; a tool window hides the main window.
    void commandOpensItsWindow_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("groupList"); // "" when the window shows no one group
        QTest::addColumn<bool>("mainHidden");
        // The grids that show a record-selector column (the EPG code window's has none).
        QTest::addColumn<QStringList>("selectors");
        const QStringList one{"TDBGrid1"};
        const QStringList two{"TDBGrid1", "TDBGrid2"};
        QTest::newRow("channel editor") << "cmdEdit_Channels"
                                        << "Editor_Channels"
                                        << "ComboGroup" << true << one;
        QTest::newRow("group editor") << "cmdEdit_Groups"
                                      << "Editor_Groups"
                                      << "" << true << one;
        QTest::newRow("explorer") << "cmdChannel_Explorer"
                                  << "Channel_Explorer"
                                  << "" << true << two;
        QTest::newRow("search") << "cmdChannel_find"
                                << "Poisci_Kanal"
                                << "" << true << one;
        QTest::newRow("merge") << "cmdMerge"
                               << "Merge_Playlist"
                               << "" << true << two;
        QTest::newRow("EPG code window") << "mnuAdd_epg_url"
                                         << "EPG_Code"
                                         << "ComboGroup" << true << QStringList();
        QTest::newRow("EPG archive editor") << "mnuEPG_editor"
                                            << "EPG_Editor"
                                            << "ComboGroup" << true << two;
        QTest::newRow("logo editor") << "mnuLogo_editor"
                                     << "Logo_Editor"
                                     << "" << true << two;
        QTest::newRow("link check") << "mnuCheck_broken_channels"
                                    << "Check_Validate"
                                    << "" << false << one;
    }
    void commandOpensItsWindow() {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QString, groupList);
        QFETCH(bool, mainHidden);
        QFETCH(QStringList, selectors);
        QCOMPARE(gridsWithSelectors(&main()), QStringList({"TDBGrid1", "TDBGrid2"}));
        showGroup(QStringLiteral("Kids"));
        useCommand(main(), command);
        QWidget* opened = shownWindow(window);
        QVERIFY2(opened, qPrintable(window + QStringLiteral(" did not open")));
        QCOMPARE(main().isVisible(), !mainHidden);
        QCOMPARE(gridsWithSelectors(opened), selectors);
        // Where a desktop user expects it: in the middle of the screen.
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(free.size(), QSize(1920, 1080));
        // (A window frame may add a few pixels.)
        const QPoint offCentre = opened->frameGeometry().center() - free.center();
        QVERIFY2(
            qAbs(offCentre.x()) <= 8 && qAbs(offCentre.y()) <= 8,
            qPrintable(
                QStringLiteral("%1,%2 from the centre").arg(offCentre.x()).arg(offCentre.y())));
        if (!groupList.isEmpty()) {
            auto* list = opened->findChild<QComboBox*>(groupList);
            QVERIFY(list);
            QCOMPARE(list->currentText(), QStringLiteral("Kids"));
        }
        // A second request brings the open window forward instead of a second one.
        if (window != QLatin1String("Check_Validate")) {
            useCommand(main(), command);
            int count = 0;
            for (QWidget* each : QApplication::topLevelWidgets())
                count += each->objectName() == window && each->isVisible();
            QCOMPARE(count, 1);
        }
        opened->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(main().isVisible());
    }

    // The player opens on the chosen channel over the window that asked, hides it, and
    // gives it back when it closes; a delete in it reaches the main window's grid.
    void playerOpensOverItsOpener() {
        showGroup(QStringLiteral("Kids"));
        QVERIFY(main().Data1->setAbsolutePosition(1));
        useCommand(main(), QStringLiteral("cmdPlay"));
        auto* player = qobject_cast<playback::Player*>(shownWindow(QStringLiteral("Player")));
        QVERIFY(player);
        QVERIFY(!main().isVisible());
        QCOMPARE(player->Data1->field(QStringLiteral("name")).toString(), QStringLiteral("Сказка"));
        // The player's list starts at its left edge: no record-selector column.
        QCOMPARE(gridsWithSelectors(player), QStringList());
        const auto& media = static_cast<const playback::RecordingPlayer&>(player->media());
        QTRY_VERIFY2(media.added().endsWith(QStringLiteral("http://x/Сказка")),
                     qPrintable(media.calls.join(u',')));

        player->cmdChannel_delete_Click();
        QCOMPARE(main().Data1->RecordCount(), 1);
        player->close();
        QVERIFY(main().isVisible());
    }

    void playerFromTheChannelEditorReturnsToIt() {
        showGroup(QStringLiteral("News"));
        useCommand(main(), QStringLiteral("cmdEdit_Channels"));
        auto* editor =
            qobject_cast<Editor_Channels*>(shownWindow(QStringLiteral("Editor_Channels")));
        QVERIFY(editor);
        QVERIFY(editor->Data1->setAbsolutePosition(1));
        editor->cmdPlay->press();
        auto* player = qobject_cast<playback::Player*>(shownWindow(QStringLiteral("Player")));
        QVERIFY(player);
        QVERIFY(!editor->isVisible());
        QCOMPARE(player->Data1->field(QStringLiteral("name")).toString(), QStringLiteral("N2"));
        QCOMPARE(Caller_Form, CallerForm::Editor_Channels);
        // A delete in the player: the editor lists one channel fewer when it comes back,
        // and the group's count follows.
        player->cmdChannel_delete_Click();
        player->close();
        QVERIFY(editor->isVisible());
        QVERIFY(!main().isVisible());
        QCOMPARE(editor->Data1->RecordCount(), 1);
        QCOMPARE(editor->Data1->value(0, QStringLiteral("name")).toString(), QStringLiteral("N1"));
        QCOMPARE(store::scalar(db(), QStringLiteral("SELECT count FROM Grupa WHERE grupa='News'"))
                     .toInt(),
                 1);
    }

    // The slot dialogs open modal over the window whose button asked, with that window as
    // their caller.
    void slotDialogsOpenOverTheirOpener_data() {
        QTest::addColumn<QString>("opener"); // "" for the main window
        QTest::addColumn<int>("caller");
        QTest::newRow("main window") << "" << int(CallerForm::Glavna);
        QTest::newRow("channel editor") << "cmdEdit_Channels" << int(CallerForm::Editor_Channels);
        QTest::newRow("group editor") << "cmdEdit_Groups" << int(CallerForm::Editor_Groups);
        QTest::newRow("explorer") << "cmdChannel_Explorer" << int(CallerForm::Channel_Explorer);
        QTest::newRow("search") << "cmdChannel_find" << int(CallerForm::Poisci_Kanal);
        QTest::newRow("EPG code window") << "mnuAdd_epg_url" << int(CallerForm::EPG_Code);
        // The merge window leaves the caller on the main window, which a restore reloads.
        QTest::newRow("merge") << "cmdMerge" << int(CallerForm::Glavna);
    }
    void slotDialogsOpenOverTheirOpener() {
        QFETCH(QString, opener);
        QFETCH(int, caller);
        QWidget* window = &main();
        if (!opener.isEmpty()) {
            useCommand(main(), opener);
            for (QWidget* each : QApplication::topLevelWidgets()) {
                if (each != &main() && each->isVisible())
                    window = each;
            }
            QVERIFY(window != &main());
        }
        const QString saveButton =
            window == &main() ? QStringLiteral("cmdSave2") : QStringLiteral("cmdSave");
        auto* save = window->findChild<controls::Gumb*>(saveButton);
        QVERIFY(save);
        // Whatever another window left there: the opener names itself again.
        if (caller != int(CallerForm::Glavna))
            Caller_Form = CallerForm::Glavna;
        ModalSeen seen;
        closeNextModal(seen, this);
        save->press();
        QCOMPARE(seen.name, QStringLiteral("Backup_Save"));
        QCOMPARE(seen.owner, window->objectName());
        QCOMPARE(int(seen.caller), caller);
    }

    // Closing a tool window shows the main window with what changed meanwhile: the channel
    // editor its channel grid, the group editor its group grid and group menus too.
    void closingRefreshesTheMainWindow_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("groupsToo");
        QTest::newRow("channel editor") << "cmdEdit_Channels"
                                        << "Editor_Channels" << false;
        QTest::newRow("group editor") << "cmdEdit_Groups"
                                      << "Editor_Groups" << true;
    }
    void closingRefreshesTheMainWindow() {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(bool, groupsToo);
        showGroup(QStringLiteral("News"));
        useCommand(main(), command);
        QWidget* opened = shownWindow(window);
        QVERIFY(opened);
        // What a command of the window would have stored.
        fixture::addGroups(db(), QStringLiteral("Ωmega:4"));
        fixture::addPlayableChannel(db(), QStringLiteral("News"), QStringLiteral("N3"), 6);
        fixture::addPlayableChannel(db(), QStringLiteral("Sport"), QStringLiteral("S2"), 7);
        fixture::recountGroups(db());
        opened->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(main().isVisible());
        // The channel grid lists the shown group as the store now holds it (a group grid
        // read again may stand on its first group).
        const QString shown = main().Data2->field(QStringLiteral("grupa")).toString();
        QSqlQuery count(db());
        count.prepare(QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE grupa=?"));
        count.addBindValue(shown);
        QVERIFY(count.exec() && count.next());
        QVERIFY2(count.value(0).toInt() >= 2, qPrintable(shown));
        QCOMPARE(main().Data1->RecordCount(), count.value(0).toInt());
        if (groupsToo) {
            QCOMPARE(main().Data2->RecordCount(), 4);
            QStringList targets;
            for (const QAction* item : main().groupMenuItems(Glavna::GroupArray::mnuxxx))
                targets << item->data().toString();
            QVERIFY2(targets.contains(QStringLiteral("Ωmega")), qPrintable(targets.join(u',')));
        }
    }
};

// A screen as large as a desktop's, so that every window fits on it and where it opens
// shows.
int main(int argc, char* argv[]) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920,
                     "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
        return 1;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowWiring test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_window_wiring.moc"
