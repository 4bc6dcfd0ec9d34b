// No command of the main window looks available and then does nothing: the commands whose
// window is not built yet stay disabled through every enabling set, and every command
// that is enabled does something the user can see.
#include "road_support.h"

#include "main_window/unbuilt_commands.h"
#include "store/settings.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QtTest>

using road::settle;

namespace {

// Records every dialog a command asks for, save and open dialogs included.
class RecordingPrompter : public window_kit::ScriptedPrompter {
public:
    QStringList asked;
    QString askSavePath(const window_kit::FileDialog& dialog) override {
        asked << QStringLiteral("save ") + dialog.filter;
        return ScriptedPrompter::askSavePath(dialog);
    }
    QString askOpenPath(const OpenDialog& dialog) override {
        asked << QStringLiteral("open ") + dialog.filter;
        return ScriptedPrompter::askOpenPath(dialog);
    }
    qsizetype interactions() const {
        return asked.size() + questions.size() + messages.size() + errors.size();
    }
};

QSet<QWidget*> visibleWindows() {
    QSet<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !qobject_cast<QMenu*>(widget))
            windows << widget;
    }
    return windows;
}

qint64 storeChanges() {
    return store::scalar(Funkcije::Main_Database(), QStringLiteral("SELECT total_changes()"))
        .toLongLong();
}

// The captions, visibility and enabling of every menu item, the tools buttons shown and the
// grids' tick columns: what a selection mode changes.
QString windowLook(Glavna& w) {
    QString look;
    for (const QString& name : w.menuItemNames()) {
        const QAction* action = w.menuItem(name);
        look += name + action->text() + QString::number(action->isVisible()) +
                QString::number(action->isEnabled());
    }
    for (CommandButton* button : w.findChildren<CommandButton*>())
        look += button->objectName() + QString::number(button->isVisibleTo(&w));
    look += QString::number(w.TDBGrid1->columnVisible(0)) +
            QString::number(w.TDBGrid2->columnVisible(0));
    return look;
}

// What a user can see of a command: a dialog or window, a page opened, the store changed,
// another current group, the menus and buttons changed, or a request for a dialog or
// window that the app opens over the window (tested with those windows themselves).
struct Seen {
    qsizetype interactions;
    QSet<QWidget*> windows;
    qsizetype pages;
    qint64 changes;
    int group;
    int dialogRequests;
    QString look;
};

} // namespace

class TestUnbuiltCommands : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        // A web site, so that the home and update pages are commands too.
        QVERIFY(Settings::Write(QStringLiteral("Web"), 1, QStringLiteral("https://site.test/")));
    }
    void cleanup() { folder_.reset(); }

    void unbuiltCommandsStayDisabled() {
        if (main_window::unbuiltCommands().isEmpty())
            QSKIP("every command of the main window is built");
        road::Window window;
        Glavna& w = window.glavna;
        road::openFromMenu(window, road::fixture(QStringLiteral("road.m3u")));
        QVERIFY(w.Data1->RecordCount() > 0);
        auto check = [&](const char* when) {
            for (const QString& name : main_window::unbuiltCommands()) {
                const QString where = name + QStringLiteral(" after ") + QLatin1String(when);
                if (QAction* action = w.menuItem(name))
                    QVERIFY2(!action->isEnabled(), qPrintable(where));
                else if (CommandButton* button = w.button(name))
                    QVERIFY2(!button->isEnabled(), qPrintable(where));
                else
                    QFAIL(qPrintable(name + QStringLiteral(" is no command of the window")));
            }
        };
        check("start-up");
        // Every enabling set turns its items on; the unbuilt ones stay off.
        w.Isklopi_Funkcije(1);
        w.Isklopi_Funkcije_Delete(1);
        w.Isklopi_Funkcije_Delete_Grupa(1);
        check("the enabling sets");
        w.Isklopi_Sve();
        w.Uklopi_Sve();
        w.Prevedi();
        check("a lock and a translation");
        // A disabled item does not fire.
        for (const QString& name : main_window::unbuiltCommands()) {
            QAction* action = w.menuItem(name);
            if (!action)
                continue;
            QSignalSpy fired(action, &QAction::triggered);
            action->trigger();
            QCOMPARE(fired.size(), 0);
        }
        // The built commands are there.
        for (const char* name : {"mnuOdpriPlaylisto", "mnuFix_group_type_error",
                                 "mnuConvert_samsung", "mnuSelect_rows", "mnuHomePage"})
            QVERIFY2(w.menuItem(QString::fromLatin1(name))->isEnabled(), name);
        for (CommandButton* button : {w.cmdOpen, w.cmdSave, w.cmdZac_G, w.cmdChannel_undo2})
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    }

    void everyEnabledCommandDoesSomething() {
        QStringList items;
        QStringList buttons;
        {
            road::Window window;
            for (const QString& name : window.glavna.menuItemNames()) {
                QAction* action = window.glavna.menuItem(name);
                // Submenus open menus; Exit ends the program (its own tests).
                if (!action->menu() && !action->isSeparator() && action->isVisible() &&
                    action->isEnabled() && name != QLatin1String("mnuIzhod"))
                    items << name;
            }
            for (CommandButton* button : window.glavna.findChildren<CommandButton*>()) {
                if (button->isEnabled() && button->isVisibleTo(&window.glavna))
                    buttons << button->objectName();
            }
        }
        QVERIFY(items.contains(QStringLiteral("mnuCheckUpdates")));
        QVERIFY(buttons.contains(QStringLiteral("cmdHome_Page")));
        for (const QString& name : items + buttons) {
            RecordingPrompter prompter;
            QList<QUrl> pages;
            Glavna w;
            w.setPrompter(&prompter);
            w.Load();
            w.setUrlOpener([&](const QUrl& url) {
                pages << url;
                return true;
            });
            prompter.openPaths << road::fixture(QStringLiteral("road.m3u"));
            w.menuItem(QStringLiteral("mnuOdpriPlaylisto"))->trigger();
            settle();
            // A group in the middle and a channel in the middle of it, so that every move
            // can move.
            QVERIFY(store::execute(Funkcije::Main_Database(),
                                   QStringLiteral("INSERT INTO Playlist(grupa, name, type, broj) "
                                                  "VALUES('Sport', 'Sport Three', 'Live', 100)")));
            QVERIFY(road::selectGroup(w, QStringLiteral("Sport")));
            QVERIFY(w.Data1->setAbsolutePosition(1));
            settle();
            // A ticked channel and a ticked group, for the commands that clear ticks.
            QVERIFY(store::execute(
                Funkcije::Main_Database(),
                QStringLiteral("UPDATE Playlist SET izberi=1 WHERE rowid=(SELECT MIN(rowid) "
                               "FROM Playlist WHERE grupa='Sport')")));
            QVERIFY(
                store::execute(Funkcije::Main_Database(),
                               QStringLiteral("UPDATE Grupa SET izberi=1 WHERE grupa='Sport'")));
            prompter = RecordingPrompter();
            // Windows of other libraries are asked for by a signal the app connects.
            int dialogRequests = 0;
            auto countRequest = [&dialogRequests] { ++dialogRequests; };
            QObject::connect(&w, &Glavna::slotSaveRequested, &w, countRequest);
            QObject::connect(&w, &Glavna::slotRestoreRequested, &w, countRequest);
            QObject::connect(&w, &Glavna::playChannelRequested, &w, countRequest);
            QObject::connect(&w, &Glavna::linkCheckRequested, &w, countRequest);
            QObject::connect(&w, &Glavna::epgCodeRequested, &w, countRequest);
            QObject::connect(&w, &Glavna::mergeRequested, &w, countRequest);
            QObject::connect(&w, &Glavna::logoEditorRequested, &w, countRequest);
            QObject::connect(&w, &Glavna::channelExplorerRequested, &w, countRequest);
            QObject::connect(&w, &Glavna::channelEditorRequested, &w, countRequest);
            QObject::connect(&w, &Glavna::epgEditorRequested, &w, countRequest);
            QObject::connect(&w, &Glavna::groupEditorRequested, &w, countRequest);
            QObject::connect(&w, &Glavna::channelSearchRequested, &w, countRequest);

            const Seen before{
                prompter.interactions(),     visibleWindows(), pages.size(), storeChanges(),
                w.Data2->AbsolutePosition(), dialogRequests,   windowLook(w)};
            if (QAction* action = w.menuItem(name))
                action->trigger();
            else
                emit w.button(name)->Click();
            settle();
            const Seen after{
                prompter.interactions(),     visibleWindows(), pages.size(), storeChanges(),
                w.Data2->AbsolutePosition(), dialogRequests,   windowLook(w)};
            const bool seen =
                after.interactions > before.interactions ||
                !(after.windows - before.windows).isEmpty() || after.pages > before.pages ||
                after.changes > before.changes || after.group != before.group ||
                after.dialogRequests > before.dialogRequests || after.look != before.look;
            QVERIFY2(seen, qPrintable(name + QStringLiteral(" does nothing")));

            for (QWidget* opened : after.windows - before.windows) {
                opened->close();
                opened->hide();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

QTEST_MAIN(TestUnbuiltCommands)
#include "test_unbuilt_commands.moc"
