// Every language's captions drawn whole in the main window's small windows: the about
// window, the column window and the four one-record dialogs (add and edit a channel, add
// and edit a group), each opened as its command opens it.
#include "main_window/about.h"
#include "main_window/column_window.h"
#include "support/cut_captions.h"
#include "window_kit/dialogs/channel_dialogs.h"
#include "window_kit/dialogs/group_dialogs.h"
#include "window_kit/prompts/window_prompter.h"

#include <functional>

namespace {

// The window that opened a dialog; the captions need nothing of it.
class SilentCaller : public window_kit::DialogCaller {
public:
    // The callbacks do nothing, so a dialog that reports back to its caller while it is on screen
    // changes no list and no other state of the test.
    void refreshLists() override {}
    void reposition(int, int) override {}
    void reloadAfterRestore() override {}
    void dialogClosed() override {}
};

using MakeWindow = std::function<QWidget*(window_kit::DialogCaller&, window_kit::Prompter&)>;

} // namespace

// Registers the factory type with Qt's meta-type system, so QTest::addColumn can declare it and
// QFETCH can read it back as a data column.
Q_DECLARE_METATYPE(MakeWindow)

class TestSmallWindowLanguages : public QObject {
    Q_OBJECT

private slots:
    // Builds one row for each language file and window pair, so L languages give 6·L rows, each
    // named by the file and the window and holding the file and the factory.
    void captionsShowWhole_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<MakeWindow>("make");
        const QList<QPair<const char*, MakeWindow>> windows{
            {"about", [](auto&, auto&) -> QWidget* { return new About; }},
            {"columns", [](auto&, auto&) -> QWidget* { return new Kolone_prikaz([] {}); }},
            {"add channel",
             [](auto& caller, auto& prompter) -> QWidget* {
                 // Names the group News, which exists because captionsShowWhole adds it before it
                 // calls the factory.
                 return new window_kit::Add_channel(nullptr, caller, prompter,
                                                    Funkcije::Main_Database(),
                                                    QStringLiteral("News"), 0);
             }},
            {"edit channel",
             [](auto& caller, auto& prompter) -> QWidget* {
                 // The row id of channel N1 is looked up only when the factory runs, after the
                 // test body has added that channel.
                 const QSqlDatabase db = Funkcije::Main_Database();
                 return new window_kit::Edit_Channel(
                     nullptr, caller, prompter, db,
                     playlist_fixture::channelRowid(db, QStringLiteral("N1")), 0, 0);
             }},
            {"add group",
             [](auto& caller, auto& prompter) -> QWidget* {
                 return new window_kit::Add_Group(nullptr, caller, prompter,
                                                  Funkcije::Main_Database());
             }},
            {"edit group",
             [](auto& caller, auto& prompter) -> QWidget* {
                 return new window_kit::Edit_Group(nullptr, caller, prompter,
                                                   Funkcije::Main_Database(),
                                                   QStringLiteral("News"), 0);
             }},
        };
        // Languages form the outer loop, so all six windows of one language come one after
        // another.
        for (const auto& row : main_window::Language::rows()) {
            for (const auto& [name, make] : windows)
                QTest::newRow(qPrintable(QString::fromLatin1(row.file) + QLatin1Char(' ') +
                                         QString::fromLatin1(name)))
                    << QString::fromLatin1(row.file) << make;
        }
    }
    void captionsShowWhole() {
        QFETCH(QString, file);
        QFETCH(MakeWindow, make);
        // Each row gets its own program folder, so the group and the channel added below do not
        // pile up from row to row.
        testing_support::TempProgramFolder folder;
        QVERIFY(folder.isValid());
        const QSqlDatabase db = Funkcije::Main_Database();
        playlist_fixture::addGroups(db, QStringLiteral("News:1"));
        playlist_fixture::addChannels(db, QStringLiteral("N1:News:1"));
        // The language is chosen before the factory runs, so the window is built with that
        // language's captions.
        Funkcije::Set_Language_File_Name(file);
        Funkcije::Update_Language_File();
        SilentCaller caller;
        window_kit::ScriptedPrompter prompter;
        std::unique_ptr<QWidget> window(make(caller, prompter));
        // With delete-on-close off, a close during the check cannot delete the window that the
        // unique_ptr still owns and deletes itself.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // The window is shown first so its layout has settled and the widths are real before the
        // captions are measured.
        window->show();
        const QStringList cut = testing_support::cutCaptions(window.get());
        window->hide();
        // On failure, the message lists each cut caption on its own line.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestSmallWindowLanguages)
#include "test_small_window_languages.moc"
