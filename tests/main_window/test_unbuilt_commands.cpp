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

// What a user can see of a command: a dialog or window, a page opened, the store changed,
// another current group.
struct Seen {
    qsizetype interactions;
    QSet<QWidget*> windows;
    qsizetype pages;
    qint64 changes;
    int group;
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
        for (const char* name : {"mnuMove_Channel_to_top", "mnuMultiselect_delete_groups"}) {
            QSignalSpy fired(w.menuItem(QString::fromLatin1(name)), &QAction::triggered);
            w.menuItem(QString::fromLatin1(name))->trigger();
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
            // A group in the middle, so that every group button can move.
            QVERIFY(road::selectGroup(w, QStringLiteral("Sport")));
            prompter = RecordingPrompter();

            const Seen before{prompter.interactions(), visibleWindows(), pages.size(),
                              storeChanges(), w.Data2->AbsolutePosition()};
            // Tool windows and slot dialogs are made by the program's window wiring, not by
            // the main window: asking for one is what the main window alone shows.
            int windowsAsked = 0;
            for (auto request : {&Glavna::epgCodeRequested, &Glavna::slotSaveRequested,
                                 &Glavna::slotRestoreRequested})
                connect(&w, request, this, [&windowsAsked] { ++windowsAsked; });
            if (QAction* action = w.menuItem(name))
                action->trigger();
            else
                emit w.button(name)->Click();
            settle();
            const Seen after{prompter.interactions(), visibleWindows(), pages.size(),
                             storeChanges(), w.Data2->AbsolutePosition()};
            const bool seen = after.interactions > before.interactions ||
                              !(after.windows - before.windows).isEmpty() ||
                              after.pages > before.pages || after.changes > before.changes ||
                              after.group != before.group || windowsAsked > 0;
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
