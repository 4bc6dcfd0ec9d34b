// The group lists of the windows the main window opens, as the program wires them: each
// lists every group row in its own order (a Live and a VOD row of one name both, a group
// moved first where its number puts it, names in other scripts as they stand), stands on
// the group it opens on, and a choice made in its opened list is the entry chosen, also
// where two entries read alike.
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "app/windows.h"
#include "controls/data_source.h"
#include "playback/recording_player.h"
#include "store/database.h"
#include "store/language.h"
#include "store/program_folder_lock.h"
#include "window_kit/prompts/window_prompter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QtTest>

namespace fixture = playlist_fixture;

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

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

// By kind, then by number; and by number alone.
const QStringList kByKind = {"İstanbul", "News", "Straße", "Кино", "News"};
const QStringList kByNumber = {"İstanbul", "News", "Кино", "Straße", "News"};

} // namespace

class TestGroupLists : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    std::unique_ptr<store::ProgramFolderLock> lock_;
    std::unique_ptr<app::Windows> windows_;
    window_kit::ScriptedPrompter prompter_;

    Glavna& main() { return windows_->mainWindow(); }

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
        fixture::addGroup(db(), QStringLiteral("İstanbul"), 1);
        fixture::addGroup(db(), QStringLiteral("News"), 5, QStringLiteral("VOD"));
        fixture::addPlayableChannel(db(), QStringLiteral("İstanbul"), QStringLiteral("I1"), 1);
        fixture::addPlayableChannel(db(), QStringLiteral("News"), QStringLiteral("N1"), 2);
        fixture::addPlayableChannel(db(), QStringLiteral("Кино"), QStringLiteral("K1"), 3, false,
                                    QStringLiteral("VOD"));
        fixture::addPlayableChannel(db(), QStringLiteral("Straße"), QStringLiteral("S1"), 4);
        fixture::addPlayableChannel(db(), QStringLiteral("News"), QStringLiteral("F1"), 5, false,
                                    QStringLiteral("VOD"));
        fixture::recountGroups(db());
        prompter_ = window_kit::ScriptedPrompter();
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
        for (int row = 0; row < groups->RecordCount(); ++row) {
            if (groups->value(row, QStringLiteral("grupa")).toString() == QStringLiteral("Straße"))
                groups->setAbsolutePosition(row);
        }
        QCoreApplication::processEvents();
        QCOMPARE(main().Data1->field(QStringLiteral("name")).toString(), QStringLiteral("S1"));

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
        QTest::keyClick(view, Qt::Key_Home);
        for (int step = 0; step < target; ++step)
            QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex().row(), target);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_COMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), target);
        QCOMPARE(box->currentIndex(), target);
        QCOMPARE(box->currentText(), expected.at(target));
    }

    // The grids of group rows show them in the lists' order too.
    void groupGridsByKindThenNumber() {
        QStringList shown;
        for (int row = 0; row < main().Data2->RecordCount(); ++row)
            shown << main().Data2->value(row, QStringLiteral("grupa")).toString();
        QCOMPARE(shown, kByKind);

        main().findChild<controls::Gumb*>(QStringLiteral("cmdEdit_Groups"))->press();
        QWidget* opened = shownWindow(QStringLiteral("Editor_Groups"));
        QVERIFY(opened);
        QStringList kinds;
        shown.clear();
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
        QCOMPARE(kinds, QStringList({"Live", "Live", "Live", "VOD", "VOD"}));
    }
};

QTEST_MAIN(TestGroupLists)
#include "test_group_lists.moc"
