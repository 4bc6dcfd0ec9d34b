// The main window's command buttons: which style each has, and the pictures they show.
#include "support/temp_program_folder.h"

#include "main_window/column_window.h"
#include "main_window/glavna.h"

#include <QtTest>

using controls::Gumb;

namespace {

// findChildren searches the whole tree, so buttons inside nested frames are counted too.
QList<Gumb*> buttonsOf(const QWidget& window) {
    return window.findChildren<Gumb*>();
}

} // namespace

class TestCommandButtons : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
    }
    void cleanup() { folder_.reset(); }

    void onlyTheTopToolbarHasTheToolbarStyle() {
        Glavna window;
        const QSet<QString> toolbar{"cmdNew",  "cmdOpen",          "cmdOpenURL",
                                    "cmdSave", "cmdCheck_Updates", "cmdHome_Page"};
        const QList<Gumb*> buttons = buttonsOf(window);
        // Guards against an empty search, which would let the loop below pass without checking
        // anything.
        QVERIFY(buttons.size() > 20);
        int toolbarButtons = 0;
        for (const Gumb* button : buttons) {
            const QString name = button->objectName();
            const bool onToolbar = toolbar.contains(name);
            // The count is checked after the loop, so a toolbar name missing from the window fails
            // even though every found button matched.
            toolbarButtons += onToolbar;
            // The six toolbar buttons must report type 6 and every other button type 4.
            QVERIFY2(button->ButtonType() == (onToolbar ? 6 : 4), qPrintable(name));
            // The picture of the backup slot's Save alone casts a shadow.
            QVERIFY2(button->SpecialEffect() == (name == QLatin1String("cmdSave2") ? 3 : 0),
                     qPrintable(name));
        }
        QCOMPARE(toolbarButtons, 6);
        // The picture-only buttons of the frames below are framed buttons too.
        for (const Gumb* button : {window.cmdGroup_UP, window.cmdChannel_new, window.cmdMerge,
                                   window.cmdChannel_undo2, window.cmdSave2, window.cmdLast_undo}) {
            QVERIFY(button->Caption().isEmpty());
            QVERIFY(!button->PictureNormal().isNull());
        }

        // The test never saves, so the relayout callback does nothing.
        Kolone_prikaz columns([] {});
        for (const Gumb* button : buttonsOf(columns))
            QVERIFY2(button->ButtonType() == 4, qPrintable(button->objectName()));
    }

    void everyPictureButtonShowsAVectorPicture() {
        Glavna window;
        Kolone_prikaz columns([] {});
        int pictureButtons = 0;
        for (const QWidget* holder :
             {static_cast<QWidget*>(&window), static_cast<QWidget*>(&columns)}) {
            for (const Gumb* button : buttonsOf(*holder)) {
                // A button with an empty caption counts as a picture button. Each must draw a
                // vector picture and carry an accessible name, or a screen reader would have
                // nothing to say for it.
                if (!button->Caption().isEmpty())
                    continue;
                ++pictureButtons;
                const controls::ButtonPicture picture = button->PictureNormal();
                QVERIFY2(picture.isVector(), qPrintable(button->objectName()));
                QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
            }
        }
        // The exact count catches picture buttons that are added or lost, not only wrong ones.
        QCOMPARE(pictureButtons, 22 + 12); // the main window's, the column window's
    }

    void differentCommandsShowDifferentPictures() {
        // Buttons of one command in the group and the channel frame share a picture; no
        // two commands do (a blank page for both New playlist and Add channel said neither).
        const QList<QPair<const char*, const char*>> commands{
            {"cmdNew", "new playlist"},      {"cmdOpen", "open"},
            {"cmdOpenURL", "open address"},  {"cmdSave", "save"},
            {"cmdCheck_Updates", "updates"}, {"cmdHome_Page", "home page"},
            {"cmdGroup_UP", "up"},           {"cmdChannel_up", "up"},
            {"cmdGroup_down", "down"},       {"cmdChannel_down", "down"},
            {"cmdDelete_group", "delete"},   {"cmdChannel_delete", "delete"},
            {"cmdEdit_group", "edit"},       {"cmdChannel_edit", "edit"},
            {"cmdNew_group", "add group"},   {"cmdChannel_new", "add channel"},
            {"cmdChannel_find", "search"},   {"cmdPlay", "play"},
            {"cmdMerge", "merge"},           {"cmdChannel_undo2", "restore original"},
            {"cmdSave2", "save to slot"},    {"cmdLast_undo", "restore slot"},
        };
        Glavna window;
        // Every pair is compared, including a button with itself. Pictures must be equal exactly
        // when the command strings are, so cmdGroup_UP and cmdChannel_up share "up" while no two
        // different commands match.
        for (const auto& [name, command] : commands) {
            const Gumb* button = window.findChild<Gumb*>(QString::fromLatin1(name));
            QVERIFY2(button != nullptr, name);
            for (const auto& [otherName, otherCommand] : commands) {
                const Gumb* other = window.findChild<Gumb*>(QString::fromLatin1(otherName));
                const bool same = button->PictureNormal() == other->PictureNormal();
                QVERIFY2(same == (qstrcmp(command, otherCommand) == 0),
                         qPrintable(QStringLiteral("%1, %2").arg(name, otherName)));
            }
        }
    }

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

QTEST_MAIN(TestCommandButtons)
#include "test_command_buttons.moc"
