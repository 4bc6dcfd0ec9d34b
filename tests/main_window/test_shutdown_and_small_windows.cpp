// Shut-down (close box and Exit), and the progress and about windows.
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "controls/twips.h"
#include "main_window/about.h"
#include "main_window/glavna.h"
#include "main_window/startup.h"
#include "store/database.h"
#include "store/ini_handling.h"
#include "store/load_snapshot.h"
#include "store/program_folder_lock.h"
#include "store/sql.h"
#include "support/file_bytes.h"
#include "support/folder_holder.h"
#include "window_kit/working.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QtTest>

namespace {

// A window of another part of the program that counts its own close handling.
class OtherWindow : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        QWidget::closeEvent(event);
    }
};

constexpr int kStuck = 99;

// Progress windows among the top-level windows: the visible ones, or all that still exist.
QWidgetList progressWindowsLeft(bool visibleOnly = true) {
    QWidgetList found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("Working") &&
            (!visibleOnly || window->isVisible()))
            found << window;
    }
    return found;
}

} // namespace

class TestShutdownAndSmallWindows : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
    }
    void cleanup() { folder_.reset(); }

    void closeBoxCompactsAndWritesSettings() {
        // Rows added and removed leave free pages that compaction gives back.
        playlist_fixture::fillRegular(Funkcije::Main_Database(), 20, 500);
        QVERIFY(store::execute(Funkcije::Main_Database(), QStringLiteral("DELETE FROM Playlist")));
        const qint64 before = QFileInfo(folder_->file(QStringLiteral("data.mdb"))).size();
        OtherWindow other;
        other.show();
        {
            Glavna window;
            window.Load();
            window.show();
            window.resize(1200, 700);
            window.close();
            QVERIFY(window.isShutDown());
            const QString settings = folder_->file(QStringLiteral("Settings.ini"));
            QCOMPARE(INIhandling::Read_Ini(QStringLiteral("Jezik"), QStringLiteral("1"), settings),
                     QStringLiteral("English.lng"));
            const int width =
                INIhandling::Read_Ini(QStringLiteral("width"), QStringLiteral("1"), settings)
                    .toInt();
            QVERIFY(width >= 1200 * 15 * 96 / other.logicalDpiX() - 15);
            QVERIFY(INIhandling::Read_Ini(QStringLiteral("height"), QStringLiteral("1"), settings)
                        .toInt() > 0);
            // The close box ends the program as Exit does: other windows close first.
            QCOMPARE(other.closes, 1);
            window.close(); // a second close changes nothing
        }
        QVERIFY(QFileInfo(folder_->file(QStringLiteral("data.mdb"))).size() < before);
        QVERIFY(!QFile::exists(folder_->file(QStringLiteral("data.mdb.temp"))));
    }

    void exitClosesOtherWindowsFirst() {
        INIhandling::Write_Ini(QStringLiteral("Jezik"), QStringLiteral("1"),
                               QStringLiteral("Nowhere.lng"),
                               folder_->file(QStringLiteral("Settings.ini")));
        OtherWindow hidden; // loaded but hidden
        hidden.show();
        hidden.hide();
        Glavna window;
        window.Load();
        window.show();
        window.menuItem(QStringLiteral("mnuIzhod"))->trigger();
        QCOMPARE(hidden.closes, 1);
        QVERIFY(window.isShutDown());
        QVERIFY(!window.isVisible());
        // A chosen language that is missing is written back as it was.
        QCOMPARE(INIhandling::Read_Ini(QStringLiteral("Jezik"), QStringLiteral("1"),
                                       folder_->file(QStringLiteral("Settings.ini"))),
                 QStringLiteral("Nowhere.lng"));
        QVERIFY(!QFile::exists(folder_->file(QStringLiteral("data.mdb.temp"))));
    }

    void compactionFailureLeavesTheStore() {
        // Free pages: a compaction that ran would change the file.
        playlist_fixture::fillRegular(Funkcije::Main_Database(), 20, 500);
        QVERIFY(store::execute(Funkcije::Main_Database(), QStringLiteral("DELETE FROM Playlist")));
        Glavna window;
        window.Load();
        // The compacted copy cannot be written: its name is taken by a folder with a file.
        const QString temp = folder_->file(QStringLiteral("data.mdb.temp"));
        QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("data.mdb.temp")));
        QFile blocker(temp + QStringLiteral("/keep"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QByteArray before = testing_support::fileBytes(folder_->file("data.mdb"));
        QVERIFY(!before.isEmpty());

        window.Unload();
        QVERIFY(window.isShutDown());
        QCOMPARE(testing_support::fileBytes(folder_->file("data.mdb")), before);
        QVERIFY(QFile::exists(temp + QStringLiteral("/keep")));
        // Shut-down went on after the failure.
        QCOMPARE(INIhandling::Read_Ini(QStringLiteral("Jezik"), QStringLiteral("1"),
                                       folder_->file(QStringLiteral("Settings.ini"))),
                 QStringLiteral("English.lng"));
        QVERIFY(window_kit::Working::instance() == nullptr);
        QVERIFY(window.isEnabled());
        Funkcije::Open_Database();
        QCOMPARE(
            store::scalar(Funkcije::Main_Database(), QStringLiteral("SELECT COUNT(*) FROM Grupa"))
                .toInt(),
            20);
    }

    void progressWindow() {
        Glavna window;
        window.setEnabled(false);
        QPointer<window_kit::Working> working = window_kit::Working::Open();
        QVERIFY(working->isVisible());
        QVERIFY(window_kit::Working::Open() == working); // a second opening only raises it
        QCOMPARE(working->Label1->text(), QStringLiteral("Please wait. Working !"));
        QCOMPARE(working->barTwips(), 135.0);
        working->Timer1_Timer();
        QCOMPARE(working->barTwips(), 165.0);
        QVERIFY(working->Label2->isVisible());
        QCOMPARE(working->Timer1->interval(), 100);
        QVERIFY(working->Timer1->isActive());
        // The bar starts again at the first step that makes it wider than the window less
        // 500 twips, and not before.
        const double limit = controls::pixelsToTwips(working->frameGeometry().width()) - 500;
        double widest = working->barTwips();
        int steps = 0;
        while (steps < 1000) {
            working->Timer1_Timer();
            ++steps;
            if (working->barTwips() == 0)
                break;
            widest = working->barTwips();
            QVERIFY(working->Label2->isVisible());
        }
        QVERIFY(steps < 1000);
        QCOMPARE(working->barTwips(), 0.0);
        QVERIFY(widest <= limit);
        QVERIFY(widest + 30 > limit);
        QVERIFY(!working->Label2->isVisible());
        working->Timer1_Timer();
        QCOMPARE(working->barTwips(), 30.0);
        working->Label1->setText(QStringLiteral("Please wait. I sort programs !"));
        QTest::keyClick(working, Qt::Key_Escape); // no way to cancel
        QVERIFY(working->isVisible());
        working->close(); // as a window manager's close asks
        QVERIFY(working->isVisible());
        QVERIFY(window_kit::Working::instance() == working);

        window_kit::Working::Close();
        QVERIFY(window_kit::Working::instance() == nullptr);
        QVERIFY(window.isEnabled());
        // The window that was on screen is gone, not only forgotten.
        QVERIFY(working.isNull() || !working->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(working.isNull());
        QVERIFY(progressWindowsLeft().isEmpty());
        // The next opening starts from the design state.
        window.setEnabled(false);
        working = window_kit::Working::Open();
        QCOMPARE(working->Label1->text(), QStringLiteral("Please wait. Working !"));
        QCOMPARE(working->barTwips(), 135.0);
        window_kit::Working::Close();
        window_kit::Working::Close(); // closing a closed window does no harm
        QVERIFY(window.isEnabled());
        QVERIFY(!window.isVisible()); // enabled, not shown
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(working.isNull());
    }

    // The commands that show the progress window leave none behind, and the program still
    // ends: a window that refuses to close keeps the application from quitting.
    void programEndsAfterProgressWindows() {
        playlist_fixture::fill(Funkcije::Main_Database(),
                               {{QStringLiteral("News"), QStringLiteral("VOD"), 1}},
                               {{QStringLiteral("News"), QStringLiteral("n1"), 1}});
        window_kit::ScriptedPrompter prompter;
        Glavna window;
        window.setPrompter(&prompter);
        window.Load();
        window.show();
        QVERIFY(store::Backup(Funkcije::Main_Database()));

        window.Restore();
        QVERIFY(progressWindowsLeft().isEmpty());
        window.Popravi_Group_Type();
        QVERIFY(progressWindowsLeft().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(progressWindowsLeft(false).isEmpty());
        QCOMPARE(prompter.messages.size(), 2); // both commands finished

        QTimer::singleShot(0, &window,
                           [&window] { window.menuItem(QStringLiteral("mnuIzhod"))->trigger(); });
        // Should the program not end, this ends the loop with another code.
        QTimer stuck;
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(kStuck); });
        stuck.start(30000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(window.isShutDown());
        QVERIFY(!window.isVisible());
    }

    // A large store takes seconds to compact at exit; until it is done the window stays,
    // with the progress window over it, and the program folder stays locked.
    void exitKeepsTheWindowUntilTheStoreIsCompacted() {
        QSqlDatabase db = Funkcije::Main_Database();
        QVERIFY(store::execute(db, QStringLiteral("INSERT INTO Grupa (grupa, type, broj) VALUES "
                                                  "('G', 'Live', 1)")));
        QVERIFY(store::execute(
            db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 150000) INSERT INTO Playlist (grupa, name, link, broj) "
                               "SELECT 'G', 'Channel ' || i, printf('%.200c', 'x'), i FROM n")));
        QVERIFY(store::execute(db, QStringLiteral("DELETE FROM Playlist WHERE broj % 2 = 0")));
        db = QSqlDatabase();
        const QString data = folder_->file(QStringLiteral("data.mdb"));
        const QString temp = folder_->file(QStringLiteral("data.mdb.temp"));
        const qint64 before = QFileInfo(data).size();

        window_kit::ScriptedPrompter prompter;
        Glavna window;
        window.setPrompter(&prompter);
        store::ProgramFolderLock lock;
        QVERIFY(main_window::startEditor(window, lock));

        int whileCompacting = 0;
        int wrongState = 0;
        QString secondStart;
        QTimer watcher;
        watcher.setInterval(0);
        connect(&watcher, &QTimer::timeout, [&] {
            if (!QFile::exists(temp))
                return;
            ++whileCompacting;
            const window_kit::Working* working = window_kit::Working::instance();
            if (!window.isVisible() || window.isEnabled() || !working || !working->isVisible())
                ++wrongState;
            if (secondStart.isEmpty()) {
                testing_support::FolderHolder second;
                secondStart = second.start(folder_->path());
            }
        });
        watcher.start();
        window.menuItem(QStringLiteral("mnuIzhod"))->trigger();
        watcher.stop();

        QVERIFY(whileCompacting > 0);
        QCOMPARE(wrongState, 0);
        QCOMPARE(secondStart, QStringLiteral("locked-out"));
        // Compacted, and only then gone.
        QVERIFY(QFileInfo(data).size() < before);
        QVERIFY(!QFile::exists(temp));
        QVERIFY(!window.isVisible());
        QVERIFY(progressWindowsLeft().isEmpty());
        QVERIFY(prompter.errors.isEmpty());
    }

    void aboutWindow() {
        About about;
        QCOMPARE(about.Label1_6->text(), QStringLiteral("%1.%2.%3")
                                             .arg(KALVENTO_VERSION_MAJOR)
                                             .arg(KALVENTO_VERSION_MINOR)
                                             .arg(KALVENTO_VERSION_PATCH));
        QCOMPARE(about.Label1_2->text(), QStringLiteral("Version :"));
        QCOMPARE(about.windowTitle(), QStringLiteral(KALVENTO_TITLE));
        QVERIFY(about.isModal());
    }

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

QTEST_MAIN(TestShutdownAndSmallWindows)
#include "test_shutdown_and_small_windows.moc"
